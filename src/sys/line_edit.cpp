// The line edit.
#include "sys/line_edit.h"

#include <vector>

#include "base/text.h"
#include "base/wildcard.h"

namespace orbek {

namespace {

struct Piece {
    std::string_view text;
    bool breakAfter;
};

}  // namespace

bool lineMatches(std::string_view line, std::string_view pattern) {
    return likeMatch(upper(line), upper(pattern));
}

LineEditResult editLines(std::string_view content, const LineEditRequest& req) {
    // Split into lines; an empty file has no lines and counts as ending with a line break, so
    // that a text added to it becomes a whole line.
    std::vector<std::string_view> lines;
    bool endsWithBreak = true;
    std::size_t b = 0;
    while (b < content.size()) {
        const std::size_t nl = content.find('\n', b);
        if (nl == std::string_view::npos) {
            lines.push_back(content.substr(b));
            endsWithBreak = false;
            break;
        }
        std::size_t e = nl;
        if (e > b && content[e - 1] == '\r') --e;
        lines.push_back(content.substr(b, e - b));
        b = nl + 1;
    }

    const std::string_view text = req.text;
    const Piece textPiece{text, !req.noBreak};
    std::vector<Piece> out;
    out.reserve(lines.size() + 1);
    bool done = false;
    const std::size_t examined = std::min<std::size_t>(lines.size(), kMaxEditedLines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::int64_t number = static_cast<std::int64_t>(i) + 1;
        bool target = false;
        if (!done && i < examined && (req.hasTargetLine || req.hasPattern)) {
            if (req.hasPattern)
                target = (!req.hasTargetLine || number >= req.targetLine) &&
                         lineMatches(lines[i], req.pattern);
            else
                target = number == req.targetLine;
        }
        if (!target) {
            out.push_back({lines[i], true});
            continue;
        }
        done = true;
        switch (req.mode) {
            case LineEditMode::Before:
                out.push_back(textPiece);
                out.push_back({lines[i], true});
                break;
            case LineEditMode::After:
                out.push_back({lines[i], true});
                out.push_back(textPiece);
                break;
            case LineEditMode::Replace:
                if (!text.empty()) out.push_back(textPiece);
                break;
        }
    }

    LineEditResult result;
    if (!done && req.hasTargetLine && !req.hasPattern &&
        lines.size() <= static_cast<std::size_t>(kMaxEditedLines) && !text.empty()) {
        const std::int64_t count = static_cast<std::int64_t>(lines.size());
        if (req.targetLine == count + 1) {
            out.push_back(textPiece);
            result.changed = true;
        } else if (req.targetLine > count + 1) {
            result.lineTooHigh = true;
            result.content.assign(content);
            return result;
        }
    }
    if (done) result.changed = true;
    // The file keeps the presence or absence of its final line break.
    if (!out.empty() && !endsWithBreak) out.back().breakAfter = false;

    std::size_t size = 0;
    for (const Piece& p : out) size += p.text.size() + 2;
    result.content.reserve(size);
    for (const Piece& p : out) {
        result.content.append(p.text);
        if (p.breakAfter) result.content.append("\r\n");
    }
    return result;
}

}  // namespace orbek
