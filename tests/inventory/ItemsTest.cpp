/*
 * Tests the inventory of a workbook's exportable items, built from JSON desktops. CountItems is
 * the counting pass: it returns a number and can fill a NameList. BuildItemTable is the fill pass:
 * it appends one Item per listed chart object, chart sheet and named range, with an optional hook
 * per row. The cases fix which names and sheets are listed or only counted, the item keys and
 * sheet orders, the MaxItems limit, and the lookups isMultiAreaRange and nameWithoutSheet.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "inventory/Items.h"
#include "support/CountingWorkbook.h"
#include "support/Desktop.h"

namespace {

using inventory::Item;

// The host is declared first, so it is destroyed last, after the excel and workbook the
// constructor takes from it.
struct Inventory {
    explicit Inventory(std::unique_ptr<office::Host> h) : host(std::move(h)) {
        excel = host->attachExcel();
        workbook = excel->activeWorkbook();
    }
    int count() { return inventory::CountItems(*excel, *workbook); }
    // Each call fills a fresh table, so build() can be called again without rows piling up.
    inventory::ItemTable build() {
        inventory::ItemTable table;
        inventory::BuildItemTable(*workbook, table);
        return table;
    }
    std::unique_ptr<office::Host> host;
    std::shared_ptr<office::Excel> excel;
    std::shared_ptr<office::Workbook> workbook;
};

QStringList keys(const inventory::ItemTable& t) {
    QStringList out;
    for (const auto& i : t) out << i.key;
    return out;
}

// A workbook around the given sheets and names.
QByteArray workbookJson(const QByteArray& sheets, const QByteArray& names = "[]") {
    return R"({"excel":{"activeWorkbook":"B.xlsx","workbooks":[{"name":"B.xlsx","fullName":"/tmp/B.xlsx",
           "activeSheet":"Sheet1","sheets":)" +
           sheets + R"(,"names":)" + names + "}]}}";
}

TEST(Inventory, FourItemsInCollectorOrderWithTheirKeys) {
    Inventory inv(test::loadFixture("four-items.json"));
    EXPECT_EQ(inv.count(), 4);
    const auto table = inv.build();
    // A key is the item's name followed by its sheet's name, with "{Chart Sheet}" as the name of a
    // chart sheet. Here the table lists chart objects, then the chart sheet, then the range.
    // sheetOrder counts from 1: Sheet1 is 1 and Chart1 is 2.
    EXPECT_EQ(keys(table), QStringList({"Chart 1Sheet1", "Chart 2Sheet1", "{Chart Sheet}Chart1",
                                        "SalesSheet1"}));
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].type, "Embedded");
    EXPECT_EQ(table[2].type, "Chart");
    EXPECT_EQ(table[2].name, "{Chart Sheet}");
    EXPECT_EQ(table[2].sheet, "Chart1");
    EXPECT_EQ(table[2].sheetOrder, 2);
    EXPECT_EQ(table[3].type, "Range");
    EXPECT_EQ(table[3].sheetOrder, 1);
    for (const auto& item : table) {
        EXPECT_TRUE(item.checked);
        EXPECT_TRUE(item.slide.isEmpty());
        EXPECT_TRUE(item.order.isEmpty());
    }
}

// The hook sees every row in the table's order, and what it writes into a row stays in the table.
TEST(Inventory, CollectorsRunAfterRowHookPerRow) {
    Inventory inv(test::loadFixture("four-items.json"));
    inventory::ItemTable table;
    QStringList seen;
    inventory::BuildItemTable(*inv.workbook, table, [&](Item& item) {
        seen << item.key;
        item.order = "New";
    });
    EXPECT_EQ(seen, keys(table));
    for (const auto& item : table) EXPECT_EQ(item.order, "New");
}

// Each case: one workbook, what the counting pass counts, which keys the fill pass lists.
struct NamesCase {
    const char* what;
    QByteArray sheets;
    QByteArray names;
    int count;
    QStringList keys;
};

const QByteArray TwoSheets = R"([{"name":"Sheet1","type":"worksheet","cells":{"A1":1}},
                                 {"name":"Secret","type":"worksheet","visible":0},
                                 {"name":"Vault","type":"worksheet","visible":2}])";

class NamedRanges : public ::testing::TestWithParam<NamesCase> {};

TEST_P(NamedRanges, CountAndList) {
    const auto& c = GetParam();
    Inventory inv(test::hostFromJson(workbookJson(c.sheets, c.names)));
    EXPECT_EQ(inv.count(), c.count) << c.what;
    EXPECT_EQ(keys(inv.build()), c.keys) << c.what;
}

// Worked from the cases: "Sheet1!Block" is keyed "BlockSheet1", with its prefix dropped and its
// sheet appended, and on a quoted sheet the quotes go too, giving "BlockMy data". Names on
// non-visible sheets and hidden names are counted but not listed. A constant or a #REF! reference
// is neither. A two-area name is one item, and names keep the workbook's order.
INSTANTIATE_TEST_SUITE_P(
    Inventory, NamedRanges,
    ::testing::Values(
        NamesCase{"sheet-level name drops its prefix",
                  TwoSheets,
                  R"([{"name":"Sheet1!Block","refersTo":"=Sheet1!$E$20:$F$22"}])",
                  1,
                  {"BlockSheet1"}},
        NamesCase{
            "name on a hidden sheet is counted, not listed",
            TwoSheets,
            R"([{"name":"Hid","refersTo":"=Secret!$A$1:$B$2"},{"name":"Deep","refersTo":"=Vault!$A$1"}])",
            2,
            {}},
        NamesCase{"hidden name is counted, not listed",
                  TwoSheets,
                  R"([{"name":"Quiet","refersTo":"=Sheet1!$A$1","visible":false}])",
                  1,
                  {}},
        NamesCase{"constant and broken reference are neither",
                  TwoSheets,
                  R"([{"name":"Rate","refersTo":"=0.2"},{"name":"Lost","refersTo":"=#REF!$A$1"}])",
                  0,
                  {}},
        NamesCase{
            "reserved names are never items",
            R"([{"name":"Sheet1","type":"worksheet"},{"name":"kukukukuVovezuv","type":"worksheet","visible":2}])",
            R"([{"name":"CorvaneReservedName01","refersTo":"=kukukukuVovezuv!$A:$H"},
                      {"name":"CorvaneReservedName02","refersTo":"=kukukukuVovezuv!$O$23:$V$30"},
                      {"name":"AllVovezuv11111","refersTo":"=kukukukuVovezuv!$A$1"}])",
            0,
            {}},
        NamesCase{"multi-area name is an item",
                  TwoSheets,
                  R"([{"name":"Pair","refersTo":"=Sheet1!$A$1:$A$2,Sheet1!$C$1:$C$2"}])",
                  1,
                  {"PairSheet1"}},
        NamesCase{
            "names keep the order of the workbook's names",
            TwoSheets,
            R"([{"name":"Zeta","refersTo":"=Sheet1!$A$1"},{"name":"Alpha","refersTo":"=Sheet1!$B$1"}])",
            2,
            {"ZetaSheet1", "AlphaSheet1"}},
        NamesCase{"sheet-level name on a quoted sheet",
                  R"([{"name":"Sheet1","type":"worksheet"},{"name":"My data","type":"worksheet"}])",
                  R"([{"name":"'My data'!Block","refersTo":"='My data'!$A$1:$B$2"}])",
                  1,
                  {"BlockMy data"}}));

// The counting pass counts this name, but the fill pass skips it; the reserved names above are not
// even counted.
TEST(Inventory, NamesOnTheStateSheetAreNotItems) {
    Inventory inv(test::hostFromJson(workbookJson(
        R"([{"name":"Sheet1","type":"worksheet"},{"name":"kukukukuVovezuv","type":"worksheet","visible":2}])",
        R"([{"name":"Mine","refersTo":"=kukukukuVovezuv!$A$1:$B$2"}])")));
    EXPECT_EQ(inv.count(), 1);
    EXPECT_TRUE(inv.build().empty());
}

// Each case: the sheets in workbook order, each item's sheet order as the list shows it.
struct SheetOrderCase {
    const char* what;
    QByteArray sheets;
    QStringList orders;  // "key=order", in table order
};

class SheetOrders : public ::testing::TestWithParam<SheetOrderCase> {};

// Every case has the chart C and the name Block on Sheet1, and the chart sheet Bar; only the
// places of the state sheet and of a hidden user sheet vary.
TEST_P(SheetOrders, TheStateSheetIsNotCounted) {
    const auto& c = GetParam();
    Inventory inv(test::hostFromJson(
        workbookJson(c.sheets, R"([{"name":"Block","refersTo":"=Sheet1!$A$1:$B$2"}])")));
    QStringList orders;
    for (const auto& item : inv.build())
        orders << item.key + '=' + QString::number(item.sheetOrder);
    EXPECT_EQ(orders, c.orders) << c.what;
}

const QByteArray StateSheet = R"({"name":"kukukukuVovezuv","type":"worksheet","visible":2})";
const QByteArray UserSheet =
    R"({"name":"Sheet1","type":"worksheet","charts":[{"name":"C","topLeft":"D1","bottomRight":"H9"}]})";
const QByteArray BarSheet =
    R"({"name":"Bar","type":"chart","chart":{"kind":"bar","source":"Sheet1!A1:B2"}})";
const QByteArray HiddenSheet = R"({"name":"Old","type":"worksheet","visible":0})";

// With the state sheet first, Sheet1 is second in the list but has order 1, and Bar has 2. With
// the hidden sheet Old in front, Sheet1 is 2 and Bar is 3, whether or not the state sheet is
// present.
INSTANTIATE_TEST_SUITE_P(
    Inventory, SheetOrders,
    ::testing::Values(
        // Where it is inserted: before the sheet the user had active.
        SheetOrderCase{"state sheet first",
                       "[" + StateSheet + "," + UserSheet + "," + BarSheet + "]",
                       {"CSheet1=1", "{Chart Sheet}Bar=2", "BlockSheet1=1"}},
        SheetOrderCase{"state sheet between",
                       "[" + UserSheet + "," + StateSheet + "," + BarSheet + "]",
                       {"CSheet1=1", "{Chart Sheet}Bar=2", "BlockSheet1=1"}},
        // The user's own hidden sheets keep their place.
        SheetOrderCase{
            "user's hidden sheet counts",
            "[" + HiddenSheet + "," + StateSheet + "," + UserSheet + "," + BarSheet + "]",
            {"CSheet1=2", "{Chart Sheet}Bar=3", "BlockSheet1=2"}},
        SheetOrderCase{"no state sheet",
                       "[" + HiddenSheet + "," + UserSheet + "," + BarSheet + "]",
                       {"CSheet1=2", "{Chart Sheet}Bar=3", "BlockSheet1=2"}}));

TEST(Inventory, VisibilityOfSheetsAndChartObjects) {
    const QByteArray sheets = R"([
        {"name":"Sheet1","type":"worksheet","charts":[{"name":"Only","topLeft":"A1","bottomRight":"C5","hidden":true}]},
        {"name":"Hidden","type":"worksheet","visible":0,"charts":[{"name":"C","topLeft":"A1","bottomRight":"C5"}]},
        {"name":"Pie","type":"chart","visible":0,"chart":{"kind":"pie","source":"Sheet1!A1:B2"}},
        {"name":"Bar","type":"chart","chart":{"kind":"bar","source":"Sheet1!A1:B2"}}])";
    Inventory inv(test::hostFromJson(workbookJson(sheets)));
    EXPECT_EQ(inv.count(), 4);  // the counting pass ignores visibility
    // The chart marked hidden on visible Sheet1 is listed, together with the visible chart sheet.
    // The chart on the hidden worksheet and the hidden chart sheet Pie are left out.
    EXPECT_EQ(keys(inv.build()), QStringList({"OnlySheet1", "{Chart Sheet}Bar"}));
}

TEST(Inventory, CountingPassLeavesScreenUpdatingOn) {
    Inventory inv(test::loadFixture("four-items.json"));
    // Screen updating is switched off first, so the check shows the count turning it on, not
    // merely finding it on.
    inv.excel->setScreenUpdating(false);
    inv.count();
    EXPECT_TRUE(inv.excel->screenUpdating());
}

// A workbook of Sheet1 with `count` names, each on a cell of it.
std::unique_ptr<office::Host> manyNames(int count) {
    // Names run from Item_0, and the referenced row cycles through 1 to 1000 (i % 1000 + 1). So
    // Item_1000 points at $A$1 again, while every name stays distinct.
    QByteArray names = "[";
    for (int i = 0; i < count; ++i) {
        if (i) names += ',';
        names += QStringLiteral(R"({"name":"Item_%1","refersTo":"=Sheet1!$A$%2"})")
                     .arg(i)
                     .arg(i % 1000 + 1)
                     .toUtf8();
    }
    names += ']';
    return test::hostFromJson(workbookJson(R"([{"name":"Sheet1","type":"worksheet"}])", names));
}

TEST(Inventory, MoreItemsThanTheStoredFormatHoldsStopTheFill) {
    // Counting returns all MaxItems + 1, while the fill throws TooManyItems once MaxItems rows are
    // in the table and keeps those rows.
    Inventory inv(manyNames(inventory::MaxItems + 1));
    EXPECT_EQ(inv.count(), inventory::MaxItems + 1);
    inventory::ItemTable table;
    EXPECT_THROW(inventory::BuildItemTable(*inv.workbook, table), inventory::TooManyItems);
    EXPECT_EQ(static_cast<int>(table.size()), inventory::MaxItems);
}

TEST(Inventory, TooManyNamesAreToldByTheirNumberBeforeAnyIsRead) {
    // The count decides the refusal: reading 32771 names one by one first would keep the user
    // waiting for it. Up to the limit and the three reserved names they are read, once each.
    const int limit = inventory::MaxItems + inventory::ReservedNameCount;
    // The cases are one above the limit, at it, and well below. Above it, CountItems still returns
    // n, but reads no range and leaves the NameList empty. At or below it, every name is read once
    // and kept in the list.
    for (const int n : {limit + 1, limit, 1000}) {
        SCOPED_TRACE(n);
        Inventory inv(manyNames(n));
        test::CountingWorkbook wb(inv.workbook);
        inventory::NameList names;
        EXPECT_EQ(inventory::CountItems(*inv.excel, wb, names), n);
        const bool tooMany = n > limit;
        EXPECT_EQ(wb.rangeReads(), tooMany ? 0 : n);
        EXPECT_EQ(static_cast<int>(names.entries().size()), tooMany ? 0 : n);
    }
}

TEST(Inventory, MultiAreaLookupBySheetThenWorkbook) {
    // The same answers from the workbook and from the names read once.
    Inventory inv(test::hostFromJson(
        workbookJson(R"([{"name":"Sheet1","type":"worksheet"}])",
                     R"([{"name":"Pair","refersTo":"=Sheet1!$A$1:$A$2,Sheet1!$C$1:$C$2"},
            {"name":"Sheet1!Local","refersTo":"=Sheet1!$A$1:$A$2,Sheet1!$D$1"},
            {"name":"Sheet1!Single","refersTo":"=Sheet1!$A$1"},
            {"name":"Single","refersTo":"=Sheet1!$A$1:$A$2,Sheet1!$D$1"},
            {"name":"Rate","refersTo":"=0.2"}])")));
    const auto names = inventory::NameList::read(*inv.workbook);
    // Sheet-level names are looked up before workbook-level ones: Local is found on Sheet1, and
    // Single is false because Sheet1!Single is one cell, even though the workbook's Single has two
    // areas. A constant or an absent name is never multi-area. Both overloads must agree, and the
    // NameList lookup ignores case in both sheet and name.
    const std::pair<const char*, bool> cases[] = {
        {"Pair", true}, {"Local", true}, {"Single", false}, {"Rate", false}, {"Missing", false}};
    for (const auto& [name, multi] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(inventory::isMultiAreaRange(*inv.workbook, "Sheet1", name), multi);
        EXPECT_EQ(inventory::isMultiAreaRange(names, "Sheet1", name), multi);
        EXPECT_EQ(inventory::isMultiAreaRange(names, "sheet1", QString(name).toUpper()), multi);
    }
}

}  // namespace

TEST(Inventory, NameWithoutSheetIsThePartAfterTheLastBang) {
    // The result is everything after the last '!', so a bang inside a quoted sheet name does not
    // cut early, and a trailing bang leaves an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"'My data'!Local", "Local"},
        {"Sheet1!Sales", "Sales"},
        {"'a!b'!Name", "Name"},  // a bang in the sheet's name
        {"Sheet1!", ""},
    };
    for (const auto& [name, local] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(inventory::nameWithoutSheet(name), local);
    }
}
