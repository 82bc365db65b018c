/*
 * Drives the batch export of checked list rows into slides against a scripted desktop, then checks
 * the deck, the shapes and the windows afterwards. Each test builds a Batch, points the shared
 * state at the deck, and calls run. run fills the recorded form's list, sets the export count,
 * wraps ExportCheckedItemsToSlides in a progress window and drains pending events. Assertions read
 * slides back through kindsFrom and the deck accessors, and read the form's recorded calls to tell
 * whether it was minimised, restored or unloaded. Tests where the export stops early end with
 * expectGivenBack, which gathers the checks that Excel, PowerPoint and the form were handed back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QPointer>

#include "chrome/ProgressWindow.h"
#include "powerpoint/BatchExport.h"
#include "powerpoint/SelectionExport.h"
#include "support/FormDouble.h"
#include "support/Slides.h"

namespace {

using office::memory::Shape;
using test::SlidesRun;

// The main form's list as the export reads it.
run::ListRow item(const char* name, const char* sheet, const char* type, const char* slide = "",
                  const char* caption = "", bool checked = true) {
    // The column values run: sheet, slide, a fixed "1", caption, type, another "1", then name and
    // sheet joined as a key, so Revenue on Data gets "RevenueData".
    return {
        QString::fromLatin1(name),
        {QString::fromLatin1(sheet), QString::fromLatin1(slide), "1", QString::fromLatin1(caption),
         QString::fromLatin1(type), "1", QString::fromLatin1(name) + QString::fromLatin1(sheet)},
        checked};
}

// Embedded charts on sheet Data; an empty slide string leaves the row unnumbered, which the
// predefined-slides test shows is skipped.
const auto Revenue = [](const char* slide = "", const char* caption = "") {
    return item("Revenue", "Data", "Embedded", slide, caption);
};
const auto Mix = [](const char* slide = "", const char* caption = "") {
    return item("Mix", "Data", "Embedded", slide, caption);
};

// One batch export on the slides desktop, with the main form recorded.
struct Batch : SlidesRun {
    // The change callback lets a test edit the desktop's JSON description, as the view-type and
    // workbook-path tests do.
    explicit Batch(const std::function<void(QJsonObject&)>& change = {}) : SlidesRun(change) {}
    bool run(std::vector<run::ListRow> rows, int exportCount,
             powerpoint::SlideExportOptions options = {}) {
        // The export reads its rows from the form double, so they must be in place before the
        // call.
        list.rows = std::move(rows);
        state.exportCount = exportCount;
        // The progress range is 0 to exportCount, for example 0 to 3 for three items; holding the
        // window in a QPointer means a window the export deleted reads as null later instead of
        // dangling.
        chrome::ShownProgress shown(0, exportCount, state.windows);
        progress = shown.window();
        const bool done =
            powerpoint::ExportCheckedItemsToSlides(services, state, &form, options, &shown);
        // Closes and deletions the export queued run here, so the visibility checks made after run
        // see the final state.
        QApplication::processEvents();
        return done;
    }
    // Kinds of the pasted shapes of each slide from `first` on.
    std::vector<QStringList> kindsFrom(int first) {
        std::vector<QStringList> out;
        // Inclusive up to the slide count, with one list per slide that is empty for a slide
        // without shapes, so kindsFrom(6) on an eight-slide deck gives three lists.
        for (int i = first; i <= deck().slideCount(); ++i) {
            QStringList kinds;
            for (const auto& s : slide(i).shapes) kinds << s.kind;
            out.push_back(kinds);
        }
        return out;
    }
    // After an export that stops early: screen updating on, Excel's window state the same as a
    // successful run ends with, no progress window showing, the form restored exactly once and
    // never unloaded, and PowerPoint's window lock released.
    void expectGivenBack() {
        EXPECT_TRUE(excel().screenUpdating());
        EXPECT_EQ(excel().windowState(), -4137);
        EXPECT_FALSE(progress && progress->isVisible()) << "progress window left open";
        EXPECT_EQ(restored(), 1);
        EXPECT_EQ(unloaded(), 0);
        EXPECT_EQ(powerPoint().lockedWindow, 0);
    }

    // Counts of the named calls the form double recorded during the run.
    int minimised() const { return form.count("minimise"); }
    int restored() const { return form.count("restore"); }
    int unloaded() const { return form.count("unload"); }

    // Declared before list and predefined, which are references into its fields and bind in
    // declaration order.
    test::FormDouble<> form;
    test::ListRows& list = form.items;
    bool& predefined = form.predefined;
    QPointer<chrome::ProgressWindow> progress;
};

TEST(BatchExport, NewSlidesFollowTheLastInListOrder) {
    // The view type is set here so the end check can show the export leaves the window's view as
    // it found it.
    Batch t([](QJsonObject& r) { test::setWindow(r, "viewType", 7); });
    t.state.office.presentation = t.powerPoint().find("Deck.pptx");
    ASSERT_TRUE(t.run(
        {item("Table", "Data", "Range"), item("{Chart Sheet}", "Trend", "Chart"), Revenue()}, 3));
    // The deck starts with five slides, as the predefined test shows, so three items give slides 6
    // to 8.
    ASSERT_EQ(t.deck().slideCount(), 8);
    for (int i = 6; i <= 8; ++i) {
        EXPECT_EQ(t.slide(i).layout, 11);
        EXPECT_TRUE(t.slide(i).title);
    }
    // A Range row pastes as a bitmap, while a chart sheet and an embedded chart both paste as
    // metafiles.
    EXPECT_EQ(t.kindsFrom(6), (std::vector<QStringList>{{"bitmap"}, {"metafile"}, {"metafile"}}));
    EXPECT_EQ(t.slide(6).shapes[0].source->item, QStringLiteral("$A$1:$B$3"));
    EXPECT_EQ(t.slide(7).shapes[0].source->sheet, QStringLiteral("Trend"));
    EXPECT_EQ(t.slide(8).shapes[0].source->item, QStringLiteral("Revenue"));
    EXPECT_DOUBLE_EQ(t.slide(8).shapes[0].top, 94.5);
    EXPECT_EQ(t.state.progress.exportDone, 3);
    // One minimise for the whole batch and one unload on success; the failure tests expect a
    // restore and no unload instead.
    EXPECT_EQ(t.minimised(), 1);
    EXPECT_EQ(t.unloaded(), 1);
    EXPECT_TRUE(t.excel().screenUpdating());
    EXPECT_EQ(t.excel().windowState(), -4137);
    EXPECT_FALSE(t.progress && t.progress->isVisible());
    EXPECT_EQ(t.deck().window->viewType, 7);
    EXPECT_TRUE(t.prompt.messages().empty());
    // The sheet active at the end (the last chart's) shows its hidden rows again.
    EXPECT_TRUE(t.workbook().findSheet("Data")->hiddenRows.empty());
}

TEST(BatchExport, HiddenSheetRowLeavesItsSlideEmpty) {
    Batch t;
    t.state.office.presentation = t.powerPoint().find("Deck.pptx");
    // The middle row's sheet is named Hidden; three slides are still added after the deck's five,
    // yet Mix lands on slide 7 and the slide without a picture comes last.
    ASSERT_TRUE(t.run({Revenue(), item("Secret", "Hidden", "Embedded"), Mix()}, 3));
    EXPECT_EQ(t.kindsFrom(6), (std::vector<QStringList>{{"metafile"}, {"metafile"}, {}}));
    EXPECT_EQ(t.slide(7).shapes[0].source->item, QStringLiteral("Mix"));
}

TEST(BatchExport, PredefinedSlidesTakeTheRowsNumbers) {
    const struct {
        const char* name;
        std::vector<run::ListRow> rows;
        int count;
        std::vector<QStringList> kinds;  // slides 1 to 5
    } cases[] = {
        // 3, empty, 1: the empty row is skipped; the export ends after its count.
        {"ThreeEmptyOne",
         {Revenue("3"), Mix(""), Mix("1"), Revenue("2")},
         2,
         {{"metafile"}, {"label"}, {"metafile"}, {}, {}}},
        {"SameSlideTwice",
         {Revenue("5"), Mix("5")},
         2,
         {{}, {"label"}, {}, {}, {"metafile", "metafile"}}},
    };
    // In SameSlideTwice both rows name slide 5, so it holds two metafiles while slides 1, 3 and 4
    // stay empty.
    for (const auto& c : cases) {
        Batch t;
        // Predefined mode puts each row on the slide its number names instead of adding slides, so
        // the deck stays at five.
        t.predefined = true;
        t.state.office.presentation = t.powerPoint().find("Deck.pptx");
        ASSERT_TRUE(t.run(c.rows, c.count)) << c.name;
        EXPECT_EQ(t.deck().slideCount(), 5) << c.name;
        EXPECT_EQ(t.kindsFrom(1), c.kinds) << c.name;  // slide 2 has a label of its own
    }
}

TEST(BatchExport, CaptionsAndSourceLabel) {
    Batch t;
    t.state.office.presentation = t.powerPoint().find("Deck.pptx");
    // Only the first row has a caption; the second's empty caption gives a title with empty text
    // rather than no title.
    ASSERT_TRUE(t.run({Revenue("", "North and South"), Mix("", "")}, 2, {true, true, false}));
    EXPECT_EQ(t.slide(6).title->text, QStringLiteral("North and South"));
    EXPECT_EQ(t.slide(7).title->text, QString());
    for (int i : {6, 7}) {
        ASSERT_EQ(t.slide(i).shapes.size(), 2u);
        const Shape& label = t.slide(i).shapes[1];
        EXPECT_EQ(label.kind, QStringLiteral("label"));
        // The label holds the workbook's full path.
        EXPECT_EQ(label.text, QStringLiteral("/home/ana/reports/Sales.xlsx"));
        ASSERT_TRUE(label.font);
        EXPECT_EQ(label.font->name, QStringLiteral("Tahoma"));
        EXPECT_EQ(label.font->size, 10);
        EXPECT_EQ(label.font->color, QStringLiteral("#B2B2B2"));
        EXPECT_EQ(label.wordWrap, false);
        EXPECT_DOUBLE_EQ(label.left, 20.25);
        // 518 is 540 minus 22, the 4:3 slide height less the gap the next test checks on other
        // sizes.
        EXPECT_DOUBLE_EQ(label.top, 518);
    }
}

// The label sits 22 points above the foot of whatever slide it is on, and a path too long for
// the slide wraps inside it, raised as far as its lines need.
TEST(BatchExport, SourceLabelStaysOnSlidesOfEverySize) {
    struct Case {
        const char* what;
        double slideWidth, slideHeight;
        QString path;
        bool wraps;
    };
    // Each case rewrites the first workbook's fullName through the JSON edit and resizes the deck
    // before exporting.
    const Case cases[] = {
        {"4:3", 720, 540, "/home/ana/reports/Sales.xlsx", false},
        {"16:9 as LibreOffice makes them", 793.7, 446.5, "/home/ana/reports/Sales.xlsx", false},
        {"a path wider than the slide", 793.7, 446.5, "/home/ana/" + QString(200, 'x') + ".xlsx",
         true},
    };
    for (const auto& c : cases) {
        // The lambda captures c by reference, so each Batch sees its own case's path.
        Batch t([&](QJsonObject& root) {
            QJsonObject excel = root["excel"].toObject();
            QJsonArray books = excel["workbooks"].toArray();
            QJsonObject book = books[0].toObject();
            book["fullName"] = c.path;
            books[0] = book;
            excel["workbooks"] = books;
            root["excel"] = excel;
        });
        // The size is set before the run because the label's place is worked out from the slide it
        // lands on.
        t.deck().slideWidth_ = c.slideWidth;
        t.deck().slideHeight_ = c.slideHeight;
        t.state.office.presentation = t.powerPoint().find("Deck.pptx");
        ASSERT_TRUE(t.run({Revenue()}, 1, {false, true, false})) << c.what;
        const Shape& label = t.slide(6).shapes.at(1);
        EXPECT_EQ(label.text, c.path) << c.what;
        EXPECT_DOUBLE_EQ(label.left, 20.25) << c.what;
        // A wrapping label grows taller and moves up, so only non-wrapping ones are pinned at
        // height minus 22, for example 446.5 - 22 = 424.5 in the wide case.
        if (!c.wraps) {
            EXPECT_DOUBLE_EQ(label.top, c.slideHeight - 22) << c.what;
        }
        // Every case must keep the label inside the slide on both axes.
        EXPECT_LE(label.top + label.height, c.slideHeight) << c.what;
        EXPECT_LE(label.left + label.width, c.slideWidth) << c.what;
        EXPECT_EQ(label.wordWrap, c.wraps) << c.what;
    }
}

TEST(BatchExport, ShadowFollowsTheChosenStyleOnTheItems) {
    Batch t;
    t.state.office.presentation = t.powerPoint().find("Deck.pptx");
    // Style 3 is chosen before the run; by the end the state holds 2, and the second item's offset
    // of 8.12132 matches what style 2 makes in the picture-style tests.
    t.state.pictureStyle = 3;
    ASSERT_TRUE(t.run({Revenue(), Mix()}, 2, {false, true, true}));
    const Shape& first = t.slide(6).shapes[0];
    const Shape& second = t.slide(7).shapes[0];
    EXPECT_EQ(first.autoShapeType, 5) << "the chosen style on the first item";
    EXPECT_EQ(first.shadow, true);
    EXPECT_FALSE(second.autoShapeType) << "later items get the shadow style only";
    EXPECT_EQ(second.shadow, true);
    ASSERT_TRUE(second.shadowFormat);
    EXPECT_EQ(second.shadowFormat->offsetX, 8.12132);
    // The source label, added after the item, has no shadow.
    EXPECT_FALSE(t.slide(7).shapes[1].shadow);
    EXPECT_EQ(t.state.pictureStyle, 2);
}

TEST(BatchExport, EditableRangeKeepsThePlaceItPastedTo) {
    Batch t;
    t.state.office.presentation = t.powerPoint().find("Deck.pptx");
    // Paste format 1 makes a range paste as a table and a chart as an editable shape.
    t.state.pasteFormat = 1;
    ASSERT_TRUE(t.run({item("Table", "Data", "Range"), Revenue()}, 2));
    const Shape& table = t.slide(6).shapes[0];
    const Shape& chart = t.slide(7).shapes[0];
    EXPECT_EQ(table.kind, QStringLiteral("table"));
    // Centred on the 540-point slide height, so a table 100 high would sit at 220.
    EXPECT_DOUBLE_EQ(table.top, (540 - table.height) / 2) << "placed although the paste placed it";
    EXPECT_EQ(chart.kind, QStringLiteral("editable"));
    // The placement flag the table's paste set must be cleared before the next item; the chart
    // still gets the usual 94.5 top and the flag ends false.
    EXPECT_DOUBLE_EQ(chart.top, 94.5) << "the flag was not cleared for the next item";
    EXPECT_FALSE(t.state.powerPoint.placementDone);
}

TEST(BatchExport, MultipleAreasStopTheExportAndGiveEverythingBack) {
    Batch t;
    t.state.office.presentation = t.powerPoint().find("Deck.pptx");
    // The Split range has more than one area: the first item exports, then one exclamation message
    // stops the run and the call returns false.
    EXPECT_FALSE(t.run({Revenue(), item("Split", "Data", "Range"), Mix()}, 3));
    ASSERT_EQ(t.prompt.messages().size(), 1u);
    EXPECT_EQ(t.prompt.messages()[0].text, powerpoint::MultipleSelectionText);
    EXPECT_EQ(t.prompt.messages()[0].icon, platform::Icon::Exclamation);
    // Three lists mean slides 7 and 8 exist, though only slide 6 holds a picture.
    EXPECT_EQ(t.kindsFrom(6), (std::vector<QStringList>{{"metafile"}, {}, {}}));
    t.expectGivenBack();
}

TEST(BatchExport, AutomationErrorStopsAtTheItemAndGivesEverythingBack) {
    Batch t;
    t.state.office.presentation = t.powerPoint().find("Deck.pptx");
    // Gone names an item whose automation call fails; the single message quotes its name.
    EXPECT_FALSE(t.run({Revenue(), item("Gone", "Data", "Embedded"), Mix()}, 3));
    ASSERT_EQ(t.prompt.messages().size(), 1u);
    EXPECT_TRUE(t.prompt.texts()[0].contains("\"Gone\"")) << t.prompt.texts()[0].toStdString();
    EXPECT_EQ(t.kindsFrom(6), (std::vector<QStringList>{{"metafile"}, {}, {}}));
    t.expectGivenBack();
}

}  // namespace
