/*
 * Drives the state-sheet code that stores the main form's list in a very hidden worksheet of the
 * workbook and reads it back on the next run. BatchRun attaches a host built from JSON and counts
 * its items, then opens the main form and fills a recording list. close saves the list's rows, and
 * next dumps the host, optionally edits the JSON and builds a new run from it, so two runs chain
 * like two launches on one desktop. The tests check what the sheet holds after each step: reserved
 * names, stored keys, checks, order, slides and captions, purging of vanished items and repair of
 * a misdirected reserved name.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/Prompt.h"
#include "startup/Dispatch.h"
#include "statesheet/StateSheet.h"
#include "support/CountingWorkbook.h"
#include "support/Desktop.h"
#include "support/Recorders.h"

namespace {

using office::Value;
using statesheet::StoredRow;

// One batch run on a desktop: attach, count, open, fill, and close.
struct BatchRun {
    // Attaching fills ctx.excel and ctx.workbook, which CountItems reads; itemCount is set before
    // any open.
    explicit BatchRun(std::unique_ptr<office::Host> h) : host(std::move(h)) {
        startup::attachOffice(*host, ctx);
        ctx.itemCount = inventory::CountItems(*ctx.excel, *ctx.workbook);
    }
    bool open() {
        // The callback only records that the form would have been shown.
        return statesheet::OpenMainForm(ctx, prompt, [&] { formShown = true; });
    }
    test::RecordingList fill() {
        // Each fill gets a fresh recording list; items, flags and progress stay with the run, so a
        // second fill adds to them.
        statesheet::Session s{ctx, items, flags, progress};
        test::RecordingList list;
        statesheet::FillListFromStateSheet(s, list);
        return list;
    }
    test::RecordingList openAndFill() {
        EXPECT_TRUE(open());
        return fill();
    }
    void close(const test::RecordingList& list) {
        // Writes the list's rows, in list order, into the workbook held in memory.
        statesheet::SaveListToStateSheet(*ctx.workbook, list.rows);
    }
    // The next run on the desktop as this one leaves it, changed by `edit` first.
    BatchRun next(const std::function<void(QJsonObject&)>& edit = {}) {
        // Dumping the current host carries whatever close wrote into the next run.
        QJsonObject desktop = QJsonDocument::fromJson(test::dump(*host)).object();
        if (edit) edit(desktop);
        // The new run is rebuilt from JSON alone: items, flags, progress and prompts start empty.
        return BatchRun(test::hostFromJson(QJsonDocument(desktop).toJson()));
    }
    // Null when the workbook has no state sheet, as after a refused open.
    std::shared_ptr<office::Sheet> state() { return ctx.workbook->worksheet("kukukukuVovezuv"); }
    // Calls state(), so the state sheet must exist.
    Value cell(const QString& a1) { return state()->range(a1).value(); }

    std::unique_ptr<office::Host> host;
    office::OfficeContext ctx;
    inventory::ItemTable items;
    statesheet::Flags flags;
    test::CountingProgress progress;
    platform::RecordingPrompt prompt;
    bool formShown = false;
};

// Edits the charts of Sheet1 of the first workbook of a dumped desktop.
void editCharts(QJsonObject& desktop, const std::function<void(QJsonArray&)>& edit) {
    QJsonObject excel = desktop["excel"].toObject();
    QJsonArray workbooks = excel["workbooks"].toArray();
    QJsonObject wb = workbooks[0].toObject();
    QJsonArray sheets = wb["sheets"].toArray();
    for (int i = 0; i < sheets.size(); ++i) {
        QJsonObject sheet = sheets[i].toObject();
        // Only sheets named Sheet1 are edited.
        if (sheet["name"] != "Sheet1") continue;
        QJsonArray charts = sheet["charts"].toArray();
        edit(charts);
        sheet["charts"] = charts;
        sheets[i] = sheet;
    }
    wb["sheets"] = sheets;
    workbooks[0] = wb;
    excel["workbooks"] = workbooks;
    desktop["excel"] = excel;
}

QStringList keysOf(const std::vector<StoredRow>& rows) {
    QStringList out;
    for (const auto& r : rows) out << r.key;
    return out;
}

TEST(StateSheet, FirstRunCreatesTheSheetAndStoresEveryItem) {
    BatchRun run(test::loadFixture("four-items.json"));
    // No state sheet before the first run.
    ASSERT_FALSE(statesheet::SheetExists(run.ctx.workbook.get(), "kukukukuVovezuv"));
    auto list = run.openAndFill();
    EXPECT_TRUE(run.formShown);
    ASSERT_TRUE(run.state());
    EXPECT_EQ(run.state()->visible(), office::xlSheetVeryHidden);
    EXPECT_EQ(run.ctx.workbook->findName("CorvaneReservedName01")->refersToRange().address(),
              "$A:$H");
    EXPECT_EQ(run.ctx.workbook->findName("CorvaneReservedName02")->refersToRange().address(),
              "$O$23:$V$30");
    // B5 holds text and D5 whole numbers.
    EXPECT_EQ(run.state()->range("B5").numberFormat(), "@");
    EXPECT_EQ(run.state()->range("D5").numberFormat(), "0");
    EXPECT_TRUE(run.flags.firstUse);

    const auto stored = statesheet::readStoredRows(*run.ctx.workbook);
    // A key is the item's name followed by its sheet's, e.g. "Chart 1" on Sheet1 gives "Chart
    // 1Sheet1".
    EXPECT_EQ(keysOf(stored), QStringList({"Chart 1Sheet1", "Chart 2Sheet1", "{Chart Sheet}Chart1",
                                           "SalesSheet1"}));
    for (const auto& r : stored) {
        EXPECT_TRUE(r.checked);
        // A first run checks every item and stores no order.
        EXPECT_TRUE(r.order.isEmpty());
    }
    // The state sheet was added before the active sheet, as the office adds sheets.
    EXPECT_EQ(run.ctx.workbook->sheets()[0]->name(), "kukukukuVovezuv");
    EXPECT_EQ(run.cell("D3"), Value(2.0));  // the chart sheet is the user's second sheet
    EXPECT_EQ(run.cell("E1"), Value(true));

    // The list is built bottom-up: the last stored row ends on top.
    EXPECT_EQ(list.keys(), QStringList({"SalesSheet1", "{Chart Sheet}Chart1", "Chart 2Sheet1",
                                        "Chart 1Sheet1"}));
    // The last list row is row 1, the top of the list.
    EXPECT_EQ(list.rows.back().row, 1);
    EXPECT_EQ(list.selectAll, 1);
    EXPECT_EQ(list.previews, 1);
    // One progress step per item: four items, four steps.
    EXPECT_EQ(run.progress.total, 4);
    EXPECT_EQ(run.progress.steps, 4);
    EXPECT_TRUE(run.progress.barShown);
    // Adding the state sheet leaves the user's active sheet active again.
    EXPECT_EQ(run.ctx.workbook->activeSheet()->name(), "Sheet1");
}

TEST(StateSheet, ScreenUpdatingIsOffWhileRowsAreWritten) {
    BatchRun run(test::loadFixture("four-items.json"));
    run.openAndFill();
    const auto log = test::screenUpdatingLog(*run.host);
    ASSERT_FALSE(log.empty());
    // At least one entry turned updating off, and the last turned it back on.
    EXPECT_NE(std::find(log.begin(), log.end(), false), log.end());
    EXPECT_TRUE(log.back());
}

TEST(StateSheet, SecondRunRestoresOrderChecksSlidesAndCaptions) {
    BatchRun first(test::loadFixture("four-items.json"));
    auto list = first.openAndFill();
    // The user's list, top to bottom: Chart 2, Sales, Chart 1, the chart sheet.
    std::vector<StoredRow> rows;
    // Rows are taken whole from the filled list in the order of these keys.
    for (const QString key :
         {"Chart 2Sheet1", "SalesSheet1", "Chart 1Sheet1", "{Chart Sheet}Chart1"})
        for (const auto& r : list.rows)
            if (r.key == key) rows.push_back(r);
    // A caption on the first row, the second unchecked, a slide number on the third.
    rows[0].caption = "Second quarter";
    rows[1].checked = false;
    rows[2].slide = "7";
    list.rows = rows;
    first.close(list);

    BatchRun second = first.next();
    auto again = second.openAndFill();
    EXPECT_FALSE(second.flags.firstUse);
    const auto stored = statesheet::readStoredRows(*second.ctx.workbook);
    EXPECT_EQ(keysOf(stored), QStringList({"Chart 2Sheet1", "SalesSheet1", "Chart 1Sheet1",
                                           "{Chart Sheet}Chart1"}));
    EXPECT_EQ(stored[0].caption, "Second quarter");
    EXPECT_FALSE(stored[1].checked);
    EXPECT_EQ(stored[2].slide, "7");
    // Order is rewritten from each row's place in the list, 1 to 4.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(stored[i].order, QString::number(i + 1));
    EXPECT_EQ(again.selectAll, 2);
    // A second run puts up no prompt.
    EXPECT_EQ(second.prompt.messages().size(), 0u);
}

// The first reserved name, edited by hand or taken by a name of the user's, must never lead the
// close into the user's cells (or the stored layout): it is put back and only A:H is rewritten.
TEST(StateSheet, CloseRepairsAReservedNamePointingElsewhere) {
    // In R1C1 form: the user's A1:B3, the layout cells O1:R1 (row 1, columns 15 to 18), and a
    // value that is no range at all.
    const char* const targets[] = {
        "=Sheet1!R1C1:R3C2",             // the user's table
        "=kukukukuVovezuv!R1C15:R1C18",  // the layout cells
        "=0.5",                          // a constant
    };
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        BatchRun run(test::loadFixture("four-items.json"));
        auto list = run.openAndFill();
        // O1 (row 1, column 15) gets a value that a write through the second target would
        // overwrite.
        run.state()->setCell(1, 15, Value(0.4));
        run.ctx.workbook->addName("CorvaneReservedName01", target);
        // One row fewer goes out, so a close that rewrites all of A:H leaves exactly three stored
        // rows.
        list.rows.pop_back();
        run.close(list);

        const auto user = run.ctx.workbook->worksheet("Sheet1");
        // The user's A1 "Month" and B3 12 are untouched.
        EXPECT_EQ(user->cell(1, 1), Value(QStringLiteral("Month")));
        EXPECT_EQ(user->cell(3, 2), Value(12.0));
        EXPECT_EQ(run.cell("O1"), Value(0.4));
        // The reserved name is put back on the state sheet's columns A to H.
        EXPECT_EQ(run.ctx.workbook->findName("CorvaneReservedName01")->refersTo(),
                  "=kukukukuVovezuv!$A:$H");
        EXPECT_EQ(statesheet::readStoredRows(*run.ctx.workbook).size(), 3u);
    }
}

TEST(StateSheet, DeletedChartIsPurgedAndKeptCellsSurvive) {
    BatchRun first(test::loadFixture("four-items.json"));
    auto list = first.openAndFill();
    // Reversed so that Chart 1 is written to row 1.
    std::reverse(list.rows.begin(), list.rows.end());  // Chart 1 on top, so stored in row 1
    first.close(list);
    auto sheet = first.state();
    // Cells outside A:H, in row 1 and row 2, that the purge of row 1 must neither move nor clear.
    sheet->range("J2:P2").setValue(Value(QString("keep")));
    sheet->range("O1").setValue(Value(0.4));
    sheet->range("P1").setValue(Value(QString("Default")));
    sheet->range("R1").setValue(Value(0.1));
    const QString firstKey = statesheet::readStoredRows(*first.ctx.workbook)[0].key;
    ASSERT_EQ(firstKey, "Chart 1Sheet1");

    // The chart stored in row 1 goes away.
    BatchRun second = first.next([&](QJsonObject& d) {
        editCharts(d, [&](QJsonArray& charts) {
            for (int i = 0; i < charts.size(); ++i)
                if (firstKey == charts[i].toObject()["name"].toString() + "Sheet1")
                    charts.removeAt(i--);
        });
    });
    second.openAndFill();
    const auto stored = statesheet::readStoredRows(*second.ctx.workbook);
    // Four rows less the purged one.
    EXPECT_EQ(stored.size(), 3u);
    EXPECT_FALSE(keysOf(stored).contains(firstKey));
    // J2 and P2 stay in row 2 even though the rows in A:H closed up.
    EXPECT_EQ(second.cell("J2"), Value(QString("keep")));
    EXPECT_EQ(second.cell("P2"), Value(QString("keep")));
    EXPECT_EQ(second.cell("O1"), Value(0.4));
    EXPECT_EQ(second.cell("P1"), Value(QString("Default")));
    EXPECT_EQ(second.cell("R1"), Value(0.1));
}

TEST(StateSheet, AddedAndRenamedChartsAreAppendedCheckedAsNew) {
    BatchRun first(test::loadFixture("four-items.json"));
    auto list = first.openAndFill();
    // Every row unchecked, and Chart 2 given a caption.
    for (auto& r : list.rows) {
        r.checked = false;
        if (r.key == "Chart 2Sheet1") r.caption = "Old caption";
    }
    first.close(list);

    BatchRun second = first.next([](QJsonObject& d) {
        editCharts(d, [](QJsonArray& charts) {
            for (int i = 0; i < charts.size(); ++i) {
                QJsonObject c = charts[i].toObject();
                if (c["name"] == "Chart 2") {
                    // The new name makes a new key, so the old key is stale and purged.
                    c["name"] = "Renamed";
                    charts[i] = c;
                }
            }
            charts.append(
                QJsonObject{{"name", "Chart 9"}, {"topLeft", "J2"}, {"bottomRight", "M9"}});
        });
    });
    auto list2 = second.openAndFill();
    const auto stored = statesheet::readStoredRows(*second.ctx.workbook);
    // Four stored rows, less Chart 2 purged, give three survivors; the renamed chart and Chart 9
    // bring it to five.
    ASSERT_EQ(stored.size(), 5u);
    // Purged first, so the three survivors close up, then the two new ones follow.
    EXPECT_EQ(keysOf(stored).mid(3), QStringList({"RenamedSheet1", "Chart 9Sheet1"}));
    for (int i = 3; i < 5; ++i) {
        EXPECT_TRUE(stored[i].checked);
        EXPECT_EQ(stored[i].order, "5");  // the old row count plus one, for each
        // The old caption does not follow the renamed chart.
        EXPECT_TRUE(stored[i].caption.isEmpty());
    }
    for (const auto& it : second.items)
        EXPECT_EQ(it.order == "New", it.key == "Chart 9Sheet1" || it.key == "RenamedSheet1")
            << it.key.toStdString();
    EXPECT_EQ(list2.selectAll, 2);
}

TEST(StateSheet, MultiAreaRangeIsFlagged) {
    // Pair refers to two areas joined by a comma; One to a single area.
    BatchRun run(
        test::hostFromJson(R"({"excel":{"activeWorkbook":"B.xlsx","workbooks":[{"name":"B.xlsx",
        "activeSheet":"Sheet1","sheets":[{"name":"Sheet1","type":"worksheet"}],
        "names":[{"name":"Pair","refersTo":"=Sheet1!$A$1:$A$2,Sheet1!$C$1:$C$2"},
                 {"name":"One","refersTo":"=Sheet1!$A$1:$A$2"}]}]}})"));
    auto list = run.openAndFill();
    ASSERT_EQ(list.rows.size(), 2u);
    // The list is built bottom-up, so Pair, the first name, ends in row 1 of the list.
    EXPECT_EQ(list.rows[1].key, "PairSheet1");
    EXPECT_TRUE(list.rows[1].multiArea);
    EXPECT_FALSE(list.rows[0].multiArea);
    EXPECT_EQ(list.selectAll, 2);
}

// STATE is replaced either by nothing or by a state sheet entry placed after Sheet1.
const QByteArray ProtectedBook =
    R"({"excel":{"activeWorkbook":"B.xlsx","workbooks":[{"name":"B.xlsx",
    "protectStructure":true,"activeSheet":"Sheet1","sheets":[{"name":"Sheet1","type":"worksheet",
    "charts":[{"name":"C1","topLeft":"A1","bottomRight":"C4"}]}STATE]}]}})";

TEST(StateSheet, ProtectedWorkbookWithoutStateSheetOnlyWarns) {
    BatchRun run(test::hostFromJson(QByteArray(ProtectedBook).replace("STATE", "")));
    // Structure protected and no state sheet: open returns false, the form is not shown, no sheet
    // is made and one warning is given.
    EXPECT_FALSE(run.open());
    EXPECT_FALSE(run.formShown);
    EXPECT_FALSE(run.state());
    ASSERT_EQ(run.prompt.messages().size(), 1u);
    // The warning's text, with its \r separators and leading spaces, is compared exactly.
    EXPECT_EQ(run.prompt.messages()[0].text,
              "              The workbook looks protected\r\rPlease remove the protection and "
              "reopen Corvane\r"
              "After that you may reprotect the workbook.\rThe message will not longer appear");
    EXPECT_EQ(run.prompt.messages()[0].icon, platform::Icon::Warning);
    EXPECT_TRUE(run.prompt.messages()[0].systemModal);
}

TEST(StateSheet, ProtectedWorkbookWithStateSheetOpens) {
    BatchRun run(test::hostFromJson(
        QByteArray(ProtectedBook)
            .replace("STATE", R"(,{"name":"kukukukuVovezuv","type":"worksheet","visible":2})")));
    EXPECT_TRUE(run.open());
    EXPECT_TRUE(run.formShown);
    EXPECT_TRUE(run.prompt.messages().empty());
}

TEST(StateSheet, SheetWithoutKeysIsRebuiltAsOnFirstUse) {
    // The state sheet has a row but nothing in column H, where the other fixtures keep the key.
    BatchRun run(
        test::hostFromJson(R"({"excel":{"activeWorkbook":"B.xlsx","workbooks":[{"name":"B.xlsx",
        "activeSheet":"Sheet1","sheets":[{"name":"Sheet1","type":"worksheet",
            "charts":[{"name":"C1","topLeft":"A1","bottomRight":"C4"}]},
          {"name":"kukukukuVovezuv","type":"worksheet","visible":2,
           "cells":{"A1":"C1","B1":"Sheet1","E1":false,"G1":1,"T1":"lost caption","O1":0.3}}]}]}})"));
    auto list = run.openAndFill();
    EXPECT_TRUE(run.flags.firstUse);
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_TRUE(list.rows[0].checked);
    EXPECT_EQ(list.rows[0].key, "C1Sheet1");
    // The rebuild clears the stored caption in T1 and the value in O1.
    EXPECT_TRUE(office::isEmpty(run.cell("T1")));
    EXPECT_TRUE(office::isEmpty(run.cell("O1")));
}

// The user showed the state sheet by hand (Format > Sheet > Show): the load hides it again, and
// keeps what it stores.
TEST(StateSheet, StateSheetShownByHandIsHiddenAgain) {
    BatchRun run(
        test::hostFromJson(R"({"excel":{"activeWorkbook":"B.xlsx","workbooks":[{"name":"B.xlsx",
        "activeSheet":"Sheet1","sheets":[{"name":"Sheet1","type":"worksheet",
            "charts":[{"name":"C1","topLeft":"A1","bottomRight":"C4"}]},
          {"name":"kukukukuVovezuv","type":"worksheet","visible":-1,
           "cells":{"A1":"C1","B1":"Sheet1","E1":false,"G1":1,"H1":"C1Sheet1","T1":"kept"}}]}]}})"));
    auto list = run.openAndFill();
    EXPECT_EQ(run.state()->visible(), office::xlSheetVeryHidden);
    ASSERT_EQ(list.rows.size(), 1u);
    // The stored row comes back as E1 and T1 hold it: unchecked, with its caption.
    EXPECT_FALSE(list.rows[0].checked);
    EXPECT_EQ(list.rows[0].caption, "kept");
}

TEST(StateSheet, ChartSheetActiveAtStartIsSelectedAgain) {
    // The chart sheet Pie is active when the run starts.
    auto host =
        test::hostFromJson(R"({"excel":{"activeWorkbook":"B.xlsx","workbooks":[{"name":"B.xlsx",
        "activeSheet":"Pie","sheets":[
          {"name":"Pie","type":"chart","chart":{"kind":"pie","source":"Data!A1:B3"}},
          {"name":"Data","type":"worksheet","cells":{"A1":"x","B1":1}},
          {"name":"More","type":"worksheet"}]}]}})");
    BatchRun run(std::move(host));
    ASSERT_EQ(run.ctx.startSheetName, "Pie");
    struct Watch : test::CountingProgress {
        std::shared_ptr<office::Workbook> wb;
        QString during;
        // Records the active sheet's name at each progress step; the last step's name is the one
        // kept.
        void advance() override {
            during = wb->activeSheet()->name();
            CountingProgress::advance();
        }
    } watch;
    watch.wb = run.ctx.workbook;
    ASSERT_TRUE(run.open());
    statesheet::Session s{run.ctx, run.items, run.flags, watch};
    test::RecordingList list;
    statesheet::FillListFromStateSheet(s, list);
    EXPECT_EQ(run.flags.startChartSheetName, "Pie");
    // While the list fills, the active sheet is a worksheet; Pie is selected again once the fill
    // ends.
    EXPECT_EQ(office::xlWorksheet, run.ctx.workbook->sheet(watch.during)->type());
    EXPECT_EQ(run.ctx.workbook->activeSheet()->name(), "Pie");
}

TEST(StateSheet, PurgeDeletesExactlyTheStaleRowsWhateverTheirNumber) {
    // 400 live names and 1597 stale rows between them, the stale ones in runs and alone.
    QByteArray names = "[", cells = "{";
    QStringList live;
    int row = 0;
    for (int i = 0; i < 400; ++i) {
        if (i) names += ',';
        names += QStringLiteral(R"({"name":"Item_%1","refersTo":"=Sheet1!$A$1"})").arg(i).toUtf8();
        // Stale rows before each live one: 1 when i % 3 is 0, 5 when 1, 6 when 2; over 400 names
        // that is 134 + 133*5 + 133*6 = 1597.
        const int staleBefore = (i % 3 == 0) ? 1 : (i % 3 == 1 ? 5 : 6);
        for (int k = 0; k < staleBefore; ++k) {
            ++row;
            // A stale row: its key in H matches no name of the workbook.
            cells +=
                QStringLiteral(R"("A%1":"Gone","H%1":"Gone%2Sheet1",)").arg(row).arg(row).toUtf8();
        }
        ++row;
        // A live row: its key in H matches Item_i on Sheet1, and T holds its caption.
        cells += QStringLiteral(R"("A%1":"Item_%2","H%1":"Item_%2Sheet1","T%1":"cap %2",)")
                     .arg(row)
                     .arg(i)
                     .toUtf8();
        live << QStringLiteral("Item_%1Sheet1").arg(i);
    }
    // Cells outside A:H that the purge must keep.
    cells += R"("J2":"j","P2":"p"})";
    names += ']';
    BatchRun run(
        test::hostFromJson(R"({"excel":{"activeWorkbook":"B.xlsx","workbooks":[{"name":"B.xlsx",
        "activeSheet":"Sheet1","sheets":[{"name":"Sheet1","type":"worksheet"},
          {"name":"kukukukuVovezuv","type":"worksheet","visible":2,"cells":)" +
                           cells + R"(}],
        "names":)" + names +
                           "}]}}"));
    // 1597 stale rows plus 400 live ones.
    ASSERT_EQ(row, 1997);
    run.openAndFill();
    const auto stored = statesheet::readStoredRows(*run.ctx.workbook);
    // Every stale row is gone and every live one kept, in its order.
    EXPECT_EQ(keysOf(stored), live);
    // Each caption stays with its own row after the rows close up.
    EXPECT_EQ(stored[7].caption, "cap 7");
    EXPECT_EQ(run.cell("J2"), Value(QString("j")));
    EXPECT_EQ(run.cell("P2"), Value(QString("p")));
    // The used range ends at row 400, so stale rows are deleted, not just emptied.
    EXPECT_EQ(run.state()->usedRange()->bottom, 400);
}

TEST(StateSheet, FillReadsEachNameOnceAndReusesWhatTheCountRead) {
    // Read names serve both the item rows and the multi-area test of the list.
    struct Case {
        bool fromCount;  // the session hands on the names the counting pass read
        int readsInFill;
    };
    // Given the names the count read, the fill reads no range; without them it makes five reads of
    // its own.
    for (const Case c : {Case{true, 0}, Case{false, 5}}) {
        SCOPED_TRACE(c.fromCount);
        auto host = test::hostFromJson(
            R"({"excel":{"activeWorkbook":"B.xlsx","workbooks":[{"name":"B.xlsx","activeSheet":"S",
            "sheets":[{"name":"S","type":"worksheet"}],"names":[
              {"name":"Single","refersTo":"=S!$A$1:$B$2"},
              {"name":"Pair","refersTo":"=S!$A$1:$A$2,S!$C$1:$C$2"},
              {"name":"S!Local","refersTo":"=S!$D$1"}]}]}})");
        office::OfficeContext ctx;
        startup::attachOffice(*host, ctx);
        // Wraps the workbook to count range reads, and replaces it in ctx before counting, so the
        // count and the fill both go through it.
        auto counted = std::make_shared<test::CountingWorkbook>(ctx.workbook);
        ctx.workbook = counted;
        inventory::NameList names;
        ctx.itemCount = inventory::CountItems(*ctx.excel, *counted, names);
        platform::RecordingPrompt prompt;
        ASSERT_TRUE(statesheet::OpenMainForm(ctx, prompt, {}));
        // The baseline taken after counting and opening, so only the fill's reads are compared.
        const int beforeFill = counted->rangeReads();

        inventory::ItemTable items;
        statesheet::Flags flags;
        test::CountingProgress progress;
        // The names list is handed on only in the first case; null in the second.
        statesheet::Session s{ctx, items, flags, progress, c.fromCount ? &names : nullptr};
        test::RecordingList list;
        statesheet::FillListFromStateSheet(s, list);

        EXPECT_EQ(counted->rangeReads() - beforeFill, c.readsInFill);
        ASSERT_EQ(list.rows.size(), 3u);
        for (const auto& row : list.rows)
            EXPECT_EQ(row.multiArea, row.name == "Pair") << row.name.toStdString();
    }
}

}  // namespace
