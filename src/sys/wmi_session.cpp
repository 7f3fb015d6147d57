// The WMI session: monikers, class listings, queries and members of the results.
#include "sys/wmi_session.h"

#include "base/cp1252.h"
#include "base/text.h"
#include "platform/wmi_sources.h"
#include "platform/wql.h"

namespace orbek {

namespace {

// This is the only namespace a moniker may name. It is compared ignoring letter case.
constexpr std::string_view kNamespace = "ROOT\\CIMV2";

bool startsNoCase(std::string_view s, std::string_view head) {
    return s.size() >= head.size() && equalsNoCase(s.substr(0, head.size()), head);
}

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = upperChar(c);
    return u;
}

// Reads "winmgmts:[{settings}[!]][\\server\]namespace[:class]" (either slash). False for
// anything that is not this computer's root\cimv2 namespace or one of its classes.
bool parseMoniker(std::string_view m, const WmiClass*& cls) {
    // Clearing cls first means a false return never leaves a class from an earlier call behind.
    cls = nullptr;
    if (!startsNoCase(m, "winmgmts:")) return false;
    // 9 is the length of "winmgmts:".
    m.remove_prefix(9);
    // The settings block is skipped without being read. An unterminated brace rejects the moniker.
    if (!m.empty() && m.front() == '{') {
        const std::size_t close = m.find('}');
        if (close == std::string_view::npos) return false;
        m.remove_prefix(close + 1);
        if (!m.empty() && m.front() == '!') m.remove_prefix(1);
    }
    std::string path(m);
    // After this step, "//./root/cimv2" reads the same as its backslash form.
    for (char& c : path)
        if (c == '/') c = '\\';
    std::string_view p = path;
    // The server name runs up to the next backslash. "\\\\." with nothing after it leaves an empty
    // namespace, which is accepted.
    if (p.substr(0, 2) == "\\\\") {
        p.remove_prefix(2);
        const std::size_t slash = p.find('\\');
        const std::string_view server = p.substr(0, slash);
        if (!isLocalComputer(server)) return false;
        p = slash == std::string_view::npos ? std::string_view() : p.substr(slash + 1);
    }
    // Worked example: "root\\cimv2:Win32_Process" splits into the namespace "root\\cimv2" and the
    // class "Win32_Process". A bare "winmgmts:" passes with no class.
    const std::size_t colon = p.find(':');
    std::string_view ns = p.substr(0, colon);
    if (!ns.empty() && !equalsNoCase(ns, kNamespace)) return false;
    if (colon != std::string_view::npos) {
        cls = findWmiClass(p.substr(colon + 1));
        if (!cls) return false;
    }
    return true;
}

// The upper-case host name fills the Server and Path members of class entries.
std::string computerName() { return upper(utf8ToCp1252(wmisrc::hostName())); }

}  // namespace

bool isLocalComputer(std::string_view name) {
    const std::string host = utf8ToCp1252(wmisrc::hostName());
    const std::string shortHost = host.substr(0, host.find('.'));
    return name == "." || equalsNoCase(name, "localhost") || name == "127.0.0.1" ||
           equalsNoCase(name, host) || equalsNoCase(name, shortHost);
}

// If this connection fails, connected_ stays false and every query returns 0 or empty.
WmiSession::WmiSession() { InitWMIRoot("."); }

// The computer name is put into a moniker. parseMoniker rejects any name that isLocalComputer does
// not accept.
bool WmiSession::InitWMIRoot(std::string_view computer) {
    return InitWMIObject("winmgmts:\\\\" + std::string(computer) + "\\root\\CIMV2");
}

// Connection and results are dropped before parsing, so a rejected moniker leaves the session
// disconnected with an empty list. moniker_ keeps the rejected text; only an empty moniker leaves
// it unchanged.
bool WmiSession::InitWMIObject(std::string_view moniker) {
    connected_ = false;
    classObject_ = nullptr;
    results_.clear();
    if (moniker.empty()) return false;
    moniker_.assign(moniker);
    const WmiClass* cls = nullptr;
    if (!parseMoniker(moniker, cls)) return false;
    connected_ = true;
    classObject_ = cls;
    return true;
}

// Every class becomes a ClassPath entry, replacing the earlier results. Events run after each
// class.
int WmiSession::GetClasses() {
    if (!connected_) return 0;
    results_.clear();
    for (const WmiClass& c : wmiClasses()) {
        results_.push_back({WmiObject::ClassPath, &c, {}, 0});
        if (letEventsRun) letEventsRun();
    }
    return Count();
}

// The session connects to "<moniker>:<class>" to list that class's properties, then reconnects to
// the remembered moniker. An unknown class gives 0 with the result list emptied by InitWMIObject.
int WmiSession::GetProperties(std::string_view className) {
    if (!connected_) return 0;
    const std::string remembered = moniker_;
    int count = 0;
    if (InitWMIObject(remembered + ":" + std::string(className)) && classObject_) {
        for (std::size_t i = 0; i < classObject_->properties.size(); ++i)
            results_.push_back({WmiObject::PropertyInfo, classObject_, {}, static_cast<int>(i)});
        count = Count();
    }
    // Back to the namespace; the results stay.
    std::vector<WmiObject> kept = std::move(results_);
    InitWMIObject(remembered);
    results_ = std::move(kept);
    return count;
}

int WmiSession::DoSelect(std::string_view query) {
    if (!connected_) return 0;
    results_.clear();
    std::string text(query);
    // A query without a space is taken as a bare class name: "Win32_Process" becomes "Select *
    // from Win32_Process".
    if (text.find(' ') == std::string::npos) text = "Select * from " + text;
    WqlQuery q;
    if (!parseWql(text, q)) return 0;
    const WmiClass* cls = findWmiClass(q.className);
    if (!cls) return 0;
    for (const std::string& p : q.properties)
        if (cls->find(p) < 0) return 0;  // an unknown property makes the query invalid
    // Each matching row is moved into the result list.
    for (WmiRow& row : cls->instances())
        if (wqlMatches(q, *cls, row))
            results_.push_back({WmiObject::Instance, cls, std::move(row), 0});
    return Count();
}

const WmiObject* WmiSession::EnumObject(long long index) const {
    // Indices count from 1: index 1 is results_[0], while 0 and Count()+1 give nullptr.
    if (index < 1 || index > static_cast<long long>(results_.size())) return nullptr;
    return &results_[static_cast<std::size_t>(index - 1)];
}

// A connection is required, but the class comes from the text and not from the moniker. Only the
// first instance is read, and its rows are fetched again on each call.
WmiValue WmiSession::GetValue(std::string_view classDotProperty) const {
    if (!connected_) return {};
    const std::size_t dot = classDotProperty.find('.');
    if (dot == std::string_view::npos) return {};
    const WmiClass* cls = findWmiClass(classDotProperty.substr(0, dot));
    if (!cls) return {};
    const int i = cls->find(classDotProperty.substr(dot + 1));
    if (i < 0) return {};
    const std::vector<WmiRow> rows = cls->instances();
    if (rows.empty()) return {};
    return rows.front()[static_cast<std::size_t>(i)];
}

bool wmiMember(const WmiObject& o, std::string_view member, WmiValue& value) {
    // Every entry the session creates sets cls, so it is never null here.
    const WmiClass& c = *o.cls;
    switch (o.kind) {
        case WmiObject::Instance: {
            const int i = c.find(member);
            if (i < 0) return false;
            value = o.row[static_cast<std::size_t>(i)];
            return true;
        }
        case WmiObject::ClassPath: {
            // Worked example: class Win32_Process on host PC gives Path
            // "\\\\PC\\ROOT\\CIMV2:Win32_Process".
            const std::string server = computerName();
            const std::string ns = std::string(kNamespace);
            const std::string cls(c.name);
            const struct {
                std::string_view name;
                WmiValue v;
            } members[] = {
                {"Class", WmiValue::text(cls)},
                {"RelPath", WmiValue::text(cls)},
                {"Path", WmiValue::text("\\\\" + server + "\\" + ns + ":" + cls)},
                {"DisplayName", WmiValue::text("WINMGMTS:\\\\" + server + "\\" + ns + ":" + cls)},
                {"Namespace", WmiValue::text(ns)},
                {"ParentNamespace", WmiValue::text("ROOT")},
                {"Server", WmiValue::text(server)},
                {"IsClass", WmiValue::truth(true)},
            };
            for (const auto& m : members)
                if (equalsNoCase(m.name, member)) {
                    value = m.v;
                    return true;
                }
            return false;
        }
        case WmiObject::PropertyInfo: {
            // The index was taken from the property list's bounds in GetProperties.
            const WmiProperty& p = c.properties[static_cast<std::size_t>(o.property)];
            const struct {
                std::string_view name;
                WmiValue v;
            } members[] = {
                {"Name", WmiValue::text(std::string(p.name))},
                {"Value", WmiValue::none()},  // a class holds no values
                {"CIMType", WmiValue::number(p.type)},
                {"IsArray", WmiValue::truth(p.isArray)},
                {"IsLocal", WmiValue::truth(true)},
                {"Origin", WmiValue::text(std::string(c.name))},
            };
            for (const auto& m : members)
                if (equalsNoCase(m.name, member)) {
                    value = m.v;
                    return true;
                }
            return false;
        }
    }
    // This is reached only for a kind outside the enum.
    return false;
}

}  // namespace orbek
