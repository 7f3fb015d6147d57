// The dialog log.
#include "platform/dialog_log.h"

#include <cstdio>

#include "base/cp1252.h"

namespace orbek {

std::string jsonString(std::string_view cp1252) {
    const std::string u = cp1252ToUtf8(cp1252);
    std::string out = "\"";
    for (char c : u) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

void DialogLog::append(const std::string& jsonLine) {
    if (std::FILE* f = std::fopen(file_.c_str(), "ab")) {
        std::fwrite(jsonLine.data(), 1, jsonLine.size(), f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

int DialogLog::messageBox(const MessageBoxRequest& r) {
    const int a = inner_.messageBox(r);
    append(std::string("{\"kind\":\"message\",\"title\":") + jsonString(r.title) + ",\"text\":" +
           jsonString(r.text) + ",\"icon\":\"" + iconName(r.icon) + "\",\"buttons\":\"" +
           buttonsName(r.buttons) + "\",\"answer\":" + std::to_string(a) + "}");
    return a;
}

InputResult DialogLog::input(const InputRequest& r) {
    InputResult res = inner_.input(r);
    std::string line =
        std::string("{\"kind\":\"input\",\"title\":") + jsonString(r.title) +
        ",\"text\":" + jsonString(r.prompt) +
        ",\"icon\":\"none\",\"buttons\":\"okcancel\",\"answer\":" + std::to_string(res.answer);
    if (res.answer == answer::Ok) line += ",\"value\":" + jsonString(res.text);
    append(line + "}");
    return res;
}

InputResult DialogLog::logChoice(const char* kind, const std::string& title,
                                 const std::string& text, InputResult res) {
    std::string line =
        std::string("{\"kind\":\"") + kind + "\",\"title\":" + jsonString(title) +
        ",\"text\":" + jsonString(text) +
        ",\"icon\":\"none\",\"buttons\":\"okcancel\",\"answer\":" + std::to_string(res.answer);
    if (res.answer == answer::Ok) line += ",\"value\":" + jsonString(res.text);
    append(line + "}");
    return res;
}

InputResult DialogLog::choosePrinter(const PrinterRequest& r) {
    return logChoice("printer", r.title, r.current, inner_.choosePrinter(r));
}

int DialogLog::popupMenu(const PopupRequest& r) {
    const int chosen = inner_.popupMenu(r);
    // The entries one per line, as the menu lists them.
    std::string entries;
    for (std::size_t i = 0; i < r.entries.size(); ++i) {
        if (i) entries += "\r\n";
        entries += r.entries[i].separator ? std::string("-") : r.entries[i].caption;
    }
    std::string line = std::string("{\"kind\":\"popup\",\"title\":\"\",\"text\":") +
                       jsonString(entries) +
                       ",\"icon\":\"none\",\"buttons\":\"okcancel\",\"answer\":" +
                       std::to_string(chosen > 0 ? answer::Ok : answer::Cancel);
    if (chosen > 0) line += ",\"value\":\"" + std::to_string(chosen) + "\"";
    append(line + "}");
    return chosen;
}

InputResult DialogLog::chooseFile(const FileRequest& r) {
    return logChoice("file", r.title, proposedFile(r), inner_.chooseFile(r));
}

InputResult DialogLog::chooseFolder(const FolderRequest& r) {
    return logChoice("folder", r.title, r.prompt, inner_.chooseFolder(r));
}

InputResult DialogLog::browseFolder(const BrowseRequest& r) {
    return logChoice("folder", r.title, r.folder, inner_.browseFolder(r));
}

InputResult DialogLog::chooseFont(const FontRequest& r) {
    return logChoice("font", r.title, r.font, inner_.chooseFont(r));
}

InputResult DialogLog::chooseColor(const ColorRequest& r) {
    return logChoice("color", r.title, std::to_string(r.color), inner_.chooseColor(r));
}

InputResult DialogLog::chooseGroup(const GroupRequest& r) {
    return logChoice("group", r.title, r.programName, inner_.chooseGroup(r));
}

}  // namespace orbek
