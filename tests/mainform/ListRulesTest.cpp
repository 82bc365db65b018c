/*
 * Checks the pure list rules (select all, mode colours, the predefined-slides count and warning,
 * and the stored rows) on small row lists without any window. The fixtures mark the multi-area
 * range by its text through `pair`. Each table case carries a `what` label that is streamed into
 * the failure message.
 */
#include <gtest/gtest.h>

#include "mainform/ListRules.h"
#include "run/ItemList.h"
#include "support/ListRows.h"

namespace {

using mainform::RowColour;

// A row as the list holds it: name, checked, slide number; type "Range" for a multi-area one.
run::ListRow row(const QString& name, bool checked, const QString& slide = {},
                 const QString& type = "Embedded") {
    // The cells run sheet, slide, sheet order, caption, type, order, key. For example, row("A",
    // false, "2") has sheet order "1", an empty caption and order, and the key "ASheet1".
    return run::ListRow{name, {"Sheet1", slide, "1", "", type, "", name + "Sheet1"}, checked};
}

test::ListRows list(std::vector<run::ListRow> rows) {
    test::ListRows l;
    l.rows = std::move(rows);
    return l;
}

// The multi-area rows of these fixtures are the ranges named "Pair".
bool pair(int, const run::ListRow& r) {
    // The row index is ignored, so only the text decides whether a row counts as multi-area.
    return r.text == "Pair";
}

// Unchecked and numbered, checked and unnumbered, checked and numbered, and a multi-area range.
const auto Rows = list(
    {row("A", false, "2"), row("B", true), row("C", true, "3"), row("Pair", false, "", "Range")});

TEST(ListRules, SelectAllLeavesMultiAreaRowsAndGreysWhatTheModeLeaves) {
    struct Case {
        const char* what;
        bool check, predefined;
        std::vector<mainform::RowChange> expected;  // rows A, B, C; never Pair
    };
    const Case cases[] = {
        {"check, new slides",
         true,
         false,
         {{0, true, RowColour::Exported},
          {1, true, RowColour::Exported},
          {2, true, RowColour::Exported}}},
        {"check, predefined: unnumbered keeps its colour",
         true,
         true,
         {{0, true, RowColour::Exported},
          {1, true, RowColour::Keep},
          {2, true, RowColour::Exported}}},
        {"clear, predefined",
         false,
         true,
         {{0, false, RowColour::Grey}, {1, false, RowColour::Grey}, {2, false, RowColour::Grey}}},
    };
    // Each expected list names only rows 0 to 2, so Pair at index 3 must yield no RowChange in any
    // mode. Checking every row would still leave Pair unchecked.
    for (const auto& c : cases)
        EXPECT_EQ(mainform::selectAll(Rows, c.check, c.predefined, pair), c.expected) << c.what;
}

// In new-slides mode B is checked and so shows as Exported. In predefined mode B has no slide
// number and turns Grey. A is unchecked and Grey in both modes, and Pair keeps its colour.
TEST(ListRules, ModeColoursFollowCheckAndSlideNumber) {
    EXPECT_EQ(mainform::coloursForMode(Rows, false, pair),
              std::vector<RowColour>(
                  {RowColour::Grey, RowColour::Exported, RowColour::Exported, RowColour::Keep}));
    EXPECT_EQ(mainform::coloursForMode(Rows, true, pair),
              std::vector<RowColour>(
                  {RowColour::Grey, RowColour::Grey, RowColour::Exported, RowColour::Keep}));
}

TEST(ListRules, PredefinedSlidesCountAndWarning) {
    struct Case {
        const char* what;
        std::vector<QString> slides;  // one checked row each; "-" for an unchecked "9"
        int slideCount;
        int exportCount;
        bool warned;
    };
    const Case cases[] = {
        {"one number too high", {"2", "9", "4"}, 5, 3, true},
        {"all within", {"2", "5", "4"}, 5, 3, false},
        {"unnumbered and unchecked rows are not counted", {"", "-", "1"}, 5, 1, false},
        {"a half rounds to the even neighbour: 5.5 is 6", {"5.5"}, 5, 1, true},
        {"a half rounds to the even neighbour: 4.5 is 4", {"4.5"}, 4, 1, false},
        {"spaces around a number", {" 7 "}, 5, 1, true},
        {"beyond 16 bits is still too high", {"40000"}, 5, 1, true},
        {"a text that is no number warns of nothing", {"abc"}, 5, 1, false},
        {"no slide count read", {"9"}, -1, 1, false},
    };
    for (const auto& c : cases) {
        test::ListRows l;
        for (const auto& s : c.slides)
            l.rows.push_back(s == "-" ? row("X", false, "9") : row("X", true, s));
        // With a slide count of -1 no number can be too high, so the row with "9" is counted but
        // gives no warning.
        const auto count = run::countPredefinedSlides(l, c.slideCount);
        EXPECT_EQ(count.exportCount, c.exportCount) << c.what;
        EXPECT_EQ(count.warning, c.warned ? run::SlideNumberTooHigh : QString()) << c.what;
    }
    // Pins the exact warning text, including the \r line breaks and the trailing space.
    EXPECT_EQ(run::SlideNumberTooHigh,
              "At least one Slide Number in the list is greater\rthan the number of slides in "
              "the PowerPoint file.\rExport can't take place ");
}

TEST(ListRules, StoredRowsKeepEveryCellInItsField) {
    const auto l = list({run::ListRow{
        "Chart 1", {"Data", "4", "2", "Sales by month", "Embedded", "New", "Chart 1Data"}, true}});
    // The seven cells map in order to sheet, slide, sheetOrder, caption, type, order and key, and
    // the row's name and check go to their own fields.
    const auto rows = mainform::storedRows(l);
    ASSERT_EQ(rows.size(), 1u);
    const auto& s = rows[0];
    EXPECT_EQ(
        QStringList({s.name, s.sheet, s.slide, s.sheetOrder, s.caption, s.type, s.order, s.key}),
        QStringList(
            {"Chart 1", "Data", "4", "2", "Sales by month", "Embedded", "New", "Chart 1Data"}));
    EXPECT_TRUE(s.checked);
}

}  // namespace
