// Calc's rich text of merged cells, mended for Writer's import: no LibreOffice needed.

#include <gtest/gtest.h>

#include "office/libreoffice/CalcRtf.h"

namespace {

using office::libreoffice::withMergesMended;

// In RTF, \clmgf marks a merge's first cell and \clmrg a continuation, both inside the cell
// definitions before each \cellx. Each input must come out byte for byte as its mended text. A
// merge survives only as a start followed by a continuation in the same row.
TEST(CalcRtf, MergesOverRowsAreMendedAndWholeMergesKept) {
    struct Case {
        const char* what;
        const char* rtf;
        const char* mended;
    };
    // In the third case the cell ending at 10 gains \clmgf because the cell ending at 20 continues
    // it. In the fourth case the space after \clmrg goes with the word it ends.
    const Case cases[] = {
        {"a merge across columns stays",
         R"(\trowd\clmgf\cellx10\clmrg\cellx20\cellx30\pard\intbl a\cell\cell b\cell\row)",
         R"(\trowd\clmgf\cellx10\clmrg\cellx20\cellx30\pard\intbl a\cell\cell b\cell\row)"},
        {"a start with nothing merged after it goes",
         R"(\trowd\cellx10\clmgf\clvertalc\cellx20\clmgf\cellx30\pard\intbl a\cell b\cell c\cell\row)",
         R"(\trowd\cellx10\clvertalc\cellx20\cellx30\pard\intbl a\cell b\cell c\cell\row)"},
        {"a continuation with no start makes the cell before it the start",
         R"(\trowd\cellx10\clmrg\cellx20\clmgf\cellx30\clmrg\cellx40\pard\intbl\cell\cell b\cell\cell\row)",
         R"(\trowd\clmgf\cellx10\clmrg\cellx20\clmgf\cellx30\clmrg\cellx40\pard\intbl\cell\cell b\cell\cell\row)"},
        {"a row's first cell continues nothing",
         R"(\trowd\clmrg \cellx10\cellx20\pard\intbl a\cell b\cell\row)",
         R"(\trowd\cellx10\cellx20\pard\intbl a\cell b\cell\row)"},
        {"each row on its own: a start at a row's end is not continued by the next row",
         R"(\trowd\cellx10\clmgf\cellx20\pard\intbl a\cell b\cell\row)"
         R"(\trowd\clmrg\cellx10\cellx20\pard\intbl\cell c\cell\row)",
         R"(\trowd\cellx10\cellx20\pard\intbl a\cell b\cell\row)"
         R"(\trowd\cellx10\cellx20\pard\intbl\cell c\cell\row)"},
        {"text that reads like a mark is text",
         R"(\trowd\cellx10\pard\intbl \\clmgf and \\clmrg\cell\row)",
         R"(\trowd\cellx10\pard\intbl \\clmgf and \\clmrg\cell\row)"},
    };
    for (const auto& c : cases) {
        // Tags each failed comparison with its case's description.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(withMergesMended(c.rtf).toStdString(), c.mended);
    }
}

}  // namespace
