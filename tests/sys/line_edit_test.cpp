// The line edit of DateiSchreiben on file contents.
#include "sys/line_edit.h"

#include <gtest/gtest.h>

#include <string>

namespace orbek {
namespace {

LineEditRequest req(LineEditMode mode, std::string text, int line, std::string pattern = {},
                    bool noBreak = false) {
    LineEditRequest r;
    r.mode = mode;
    r.text = std::move(text);
    r.hasTargetLine = line != 0;
    r.targetLine = line;
    r.hasPattern = !pattern.empty();
    r.pattern = std::move(pattern);
    r.noBreak = noBreak;
    return r;
}

// Lines count from 1. The line just after the last one appends in every mode. A missing final
// break stays missing, and LF input comes out with CR LF breaks.
TEST(LineEdit, Table) {
    using M = LineEditMode;
    const std::string three = "a\r\nb\r\nc\r\n";
    struct Row {
        const char* what;
        std::string content;
        LineEditRequest request;
        std::string expected;
    } rows[] = {
        {"insert before 2", three, req(M::Before, "neu", 2), "a\r\nneu\r\nb\r\nc\r\n"},
        {"insert after 2", three, req(M::After, "neu", 2), "a\r\nb\r\nneu\r\nc\r\n"},
        {"replace 2", three, req(M::Replace, "neu", 2), "a\r\nneu\r\nc\r\n"},
        {"empty replace deletes", three, req(M::Replace, "", 2), "a\r\nc\r\n"},
        {"line 4 appends (V)", three, req(M::Before, "neu", 4), "a\r\nb\r\nc\r\nneu\r\n"},
        {"line 4 appends (H)", three, req(M::After, "neu", 4), "a\r\nb\r\nc\r\nneu\r\n"},
        {"line 4 appends (R)", three, req(M::Replace, "neu", 4), "a\r\nb\r\nc\r\nneu\r\n"},
        {"no final break kept", "a\r\nb", req(M::Before, "neu", 3), "a\r\nb\r\nneu"},
        {"no final break, after last", "a\r\nb", req(M::After, "neu", 2), "a\r\nb\r\nneu"},
        {"no final break, delete last", "a\r\nb", req(M::Replace, "", 2), "a"},
        {"first match only", "x\r\nabc\r\nABCD\r\n", req(M::Replace, "y", 0, "*abc*"),
         "x\r\ny\r\nABCD\r\n"},
        {"Z and T: from line Z on", "abc\r\nx\r\nabc\r\n", req(M::Replace, "y", 2, "abc"),
         "abc\r\nx\r\ny\r\n"},
        {"no break after text", three, req(M::Before, "neu", 2, {}, true), "a\r\nneub\r\nc\r\n"},
        {"LF lines get CR LF", "a\nb\n", req(M::After, "neu", 1), "a\r\nneu\r\nb\r\n"},
        {"empty file", "", req(M::Before, "neu", 1), "neu\r\n"},
    };
    for (const Row& r : rows) {
        const LineEditResult res = editLines(r.content, r.request);
        EXPECT_FALSE(res.lineTooHigh) << r.what;
        EXPECT_TRUE(res.changed) << r.what;
        EXPECT_EQ(res.content, r.expected) << r.what;
    }
}

TEST(LineEdit, NothingToDo) {
    using M = LineEditMode;
    const std::string three = "a\nb\nc";
    const LineEditResult tooHigh = editLines(three, req(M::Before, "neu", 5));
    EXPECT_TRUE(tooHigh.lineTooHigh);
    EXPECT_EQ(tooHigh.content, three);
    for (const LineEditRequest& r : {req(M::Before, "", 5), req(M::Before, "x", 0),
                                     req(M::Replace, "x", 0, "*zzz*"), req(M::Before, "", 4)}) {
        const LineEditResult res = editLines(three, r);
        EXPECT_FALSE(res.lineTooHigh);
        EXPECT_FALSE(res.changed);
    }
}

TEST(LineEdit, LinesBeyondTheLimitAreKept) {
    std::string big;
    // Builds kMaxEditedLines + 3 lines, each holding only "z".
    for (int i = 0; i < kMaxEditedLines + 3; ++i) big += "z\r\n";
    // A target beyond the limit is not looked at, and no line is lost.
    LineEditResult res = editLines(big, req(LineEditMode::Replace, "", 0, "z"));
    // Only the first matching line is removed, which takes off the three bytes of one "z\r\n".
    EXPECT_EQ(res.content.size(), big.size() - 3);
    // This line exists but lies beyond the limit, so nothing changes and it is not reported as too
    // high.
    res = editLines(big, req(LineEditMode::Replace, "y", kMaxEditedLines + 2));
    EXPECT_FALSE(res.changed);
    EXPECT_FALSE(res.lineTooHigh);
}

}  // namespace
}  // namespace orbek
