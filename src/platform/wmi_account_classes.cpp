// Providers of user accounts (the password database) and environment variables.
#include <pwd.h>
#include <unistd.h>

#include <algorithm>

#include "platform/wmi_sources.h"

// The process environment as a null-terminated array of "NAME=value" strings, walked by
// environment().
extern char** environ;

namespace orbek::wmisrc {

namespace {

// The system's service accounts (below this user number) count as system accounts, as most
// distributions count them.
constexpr uid_t kFirstPersonUid = 1000;

// Builds one row per entry of the password database, walked between setpwent and endpwent; Domain
// and Caption come from hostName().
std::vector<WmiRow> userAccounts() {
    std::vector<WmiRow> rows;
    const std::string domain = hostName();
    ::setpwent();
    while (passwd* pw = ::getpwent()) {
        const std::string name = pw->pw_name ? pw->pw_name : "";
        std::string gecos = pw->pw_gecos ? pw->pw_gecos : "";
        // The GECOS field is comma-separated with the full name first: "Admin,Room 4,," gives
        // "Admin"; with no comma, find gives npos and the whole field is kept.
        gecos = gecos.substr(0, gecos.find(','));
        const std::string shell = pw->pw_shell ? pw->pw_shell : "";
        // An account whose login shell refuses logins is reported as disabled.
        const bool disabled = shell.ends_with("/nologin") || shell.ends_with("/false");
        // The values follow the order of the Win32_UserAccount property list in accountClasses, so
        // the two must change together.
        rows.push_back({
            text(name),                  // Name
            text(gecos),                 // FullName
            text(domain),                // Domain
            text(domain + "\\" + name),  // Caption
            // The SID form that Unix users get in Windows networks: S-1-22-1-<uid>.
            WmiValue::text("S-1-22-1-" + std::to_string(pw->pw_uid)),  // SID
            WmiValue::truth(disabled),                                 // Disabled
            WmiValue::truth(true),                                     // LocalAccount
            WmiValue::number(512),                                     // AccountType (normal)
            WmiValue::text("OK"),                                      // Status
            WmiValue::truth(pw->pw_uid < kFirstPersonUid),             // SystemAccount
        });
    }
    ::endpwent();
    return rows;
}

std::vector<WmiRow> environment() {
    std::vector<std::pair<std::string, std::string>> vars;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        const std::size_t eq = entry.find('=');
        // Entries without "=" or with an empty name are skipped.
        if (eq == std::string::npos || eq == 0) continue;
        vars.emplace_back(entry.substr(0, eq), entry.substr(eq + 1));
    }
    // Sorting the pairs orders the rows by name, and by value for equal names.
    std::sort(vars.begin(), vars.end());
    std::string user;
    // When the effective user has no database entry, user stays "" and each Caption becomes "\"
    // followed by the variable name.
    if (passwd* pw = ::getpwuid(::geteuid())) user = pw->pw_name;
    std::vector<WmiRow> rows;
    for (const auto& [name, value] : vars) {
        rows.push_back({
            text(name),                // Name
            text(value),               // VariableValue
            text(user),                // UserName
            text(user + "\\" + name),  // Caption
            WmiValue::truth(false),    // SystemVariable
        });
    }
    return rows;
}

}  // namespace

std::vector<WmiClass> accountClasses() {
    using P = WmiProperty;
    std::vector<WmiClass> v;
    // Each class pairs its property list with the function that produces its rows; the row values
    // are matched to the properties by position.
    v.push_back({"Win32_UserAccount",
                 {P{"Name"}, P{"FullName"}, P{"Domain"}, P{"Caption"}, P{"SID"},
                  P{"Disabled", cim::Boolean}, P{"LocalAccount", cim::Boolean},
                  P{"AccountType", cim::Uint32}, P{"Status"}, P{"SystemAccount", cim::Boolean}},
                 userAccounts});
    v.push_back({"Win32_Environment",
                 {P{"Name"}, P{"VariableValue"}, P{"UserName"}, P{"Caption"},
                  P{"SystemVariable", cim::Boolean}},
                 environment});
    return v;
}

}  // namespace orbek::wmisrc
