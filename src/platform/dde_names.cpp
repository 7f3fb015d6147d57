// Encoding of DDE application and topic names for the session bus.
#include "platform/dde_names.h"

#include "base/text.h"

namespace orbek {

namespace {

constexpr std::string_view kBusPrefix = "org.orbek.Dde.A";
constexpr std::string_view kPathPrefix = "/org/orbek/Dde/A";
// The bus refuses names longer than this.
constexpr std::size_t kMaxBusName = 255;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string ddeEncode(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char raw : name) {
        const char c = upperChar(raw);
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            out.push_back(c);
        } else {
            const auto b = static_cast<unsigned char>(c);
            out.push_back('_');
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 15]);
        }
    }
    return out;
}

bool ddeDecode(std::string_view encoded, std::string& name) {
    name.clear();
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            name.push_back(c);
            continue;
        }
        if (c != '_' || i + 2 >= encoded.size()) return false;
        const int hi = hexValue(encoded[i + 1]), lo = hexValue(encoded[i + 2]);
        if (hi < 0 || lo < 0) return false;
        const char decoded = static_cast<char>(hi * 16 + lo);
        // Only bytes that the encoder escapes may appear escaped: the form is unique.
        const char u = upperChar(decoded);
        if (u != decoded || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) return false;
        name.push_back(decoded);
        i += 2;
    }
    return true;
}

std::string ddeBusName(std::string_view app, std::string_view topic) {
    std::string name = std::string(kBusPrefix) + ddeEncode(app) + ".T" + ddeEncode(topic);
    return name.size() > kMaxBusName ? std::string() : name;
}

std::string ddeObjectPath(std::string_view app, std::string_view topic) {
    return std::string(kPathPrefix) + ddeEncode(app) + "/T" + ddeEncode(topic);
}

bool ddeParseBusName(std::string_view busName, std::string& app, std::string& topic) {
    if (busName.substr(0, kBusPrefix.size()) != kBusPrefix) return false;
    busName.remove_prefix(kBusPrefix.size());
    const std::size_t dot = busName.find(".T");
    if (dot == std::string_view::npos) return false;
    return ddeDecode(busName.substr(0, dot), app) && ddeDecode(busName.substr(dot + 2), topic);
}

}  // namespace orbek
