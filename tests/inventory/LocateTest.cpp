#include <gtest/gtest.h>

#include "inventory/Items.h"
#include "inventory/Locate.h"
#include "office/Error.h"
#include "support/Desktop.h"

namespace {

using Kind = inventory::Located::Kind;

// A chart name on two sheets, a chart sheet, and a name defined both for Sheet1 and for the
// workbook with different ranges.
const QByteArray Book = R"({"excel":{"activeWorkbook":"B.xlsx","workbooks":[{"name":"B.xlsx",
    "fullName":"/tmp/B.xlsx","activeSheet":"Sheet1","sheets":[
      {"name":"Sheet1","type":"worksheet","charts":[
        {"name":"Solo","topLeft":"A1","bottomRight":"C5"},
        {"name":"Twin","topLeft":"E1","bottomRight":"G5"}]},
      {"name":"Other sheet","type":"worksheet","charts":[
        {"name":"Twin","topLeft":"B2","bottomRight":"D6"}]},
      {"name":"Pie","type":"chart","chart":{"kind":"pie","source":"Sheet1!A1:B2"}}],
    "names":[{"name":"Sheet1!Block","refersTo":"=Sheet1!$A$1:$B$2"},
             {"name":"Block","refersTo":"=Sheet1!$D$4"},
             {"name":"Total","refersTo":"='Other sheet'!$C$3"}]}]}})";

struct Located : ::testing::Test {
    Located() : host(test::hostFromJson(Book)) { workbook = host->attachExcel()->activeWorkbook(); }
    // Alone, or through what earlier lookups read when `read` is set.
    inventory::Located locate(const QString& name, const QString& sheet, const QString& type) {
        return read ? inventory::LocateItem(workbook.get(), name, sheet, type, *read)
                    : inventory::LocateItem(workbook.get(), name, sheet, type);
    }
    std::unique_ptr<office::Host> host;
    std::shared_ptr<office::Workbook> workbook;
    inventory::ReadItems* read = nullptr;
};

// Lookups that share what they read find the same items, and miss the same, as lookups alone.
struct LocatedSharing : Located, ::testing::WithParamInterface<bool> {
    LocatedSharing() {
        if (GetParam()) read = &shared;
    }
    inventory::ReadItems shared;
};
INSTANTIATE_TEST_SUITE_P(AloneAndShared, LocatedSharing, ::testing::Bool());

TEST_P(LocatedSharing, EachKindOfItem) {
    for (int pass = 0; pass < 2; ++pass) {
        const auto pie = locate(inventory::ChartSheetText, "Pie", inventory::TypeChart);
        EXPECT_EQ(pie.kind, Kind::ChartSheet);
        EXPECT_EQ(pie.sheet->name(), "Pie");

        // A chart name is looked up on the row's own sheet.
        for (const QString sheet : {"Sheet1", "Other sheet"}) {
            const auto twin = locate("Twin", sheet, inventory::TypeEmbedded);
            EXPECT_EQ(twin.kind, Kind::ChartObject);
            ASSERT_TRUE(twin.chartObject);
            EXPECT_EQ(twin.chartObject, workbook->sheet(sheet)->chartObjects().back())
                << sheet.toStdString();
            EXPECT_EQ(twin.sheet->name(), sheet);
        }

        // The sheet's own name before the workbook's; the workbook's when the sheet has none.
        const auto block = locate("Block", "Sheet1", inventory::TypeRange);
        EXPECT_EQ(block.kind, Kind::Range);
        ASSERT_TRUE(block.range);
        EXPECT_EQ(block.range->address(), "$A$1:$B$2");
        const auto total = locate("Total", "Other sheet", inventory::TypeRange);
        ASSERT_TRUE(total.range);
        EXPECT_EQ(total.range->address(), "$C$3");
        EXPECT_EQ(total.range->worksheet().name(), "Other sheet");
    }
}

TEST_P(LocatedSharing, WhatCannotBeFoundIsAnOfficeError) {
    struct Case {
        const char* what;
        bool noWorkbook;
        QString name, sheet, type;
        int number;
    };
    const Case cases[] = {
        {"no workbook", true, "Twin", "Sheet1", inventory::TypeEmbedded,
         office::errors::ObjectNotSet},
        {"no such sheet", false, inventory::ChartSheetText, "Gone", inventory::TypeChart,
         office::errors::NotFound},
        {"range on a missing sheet", false, "Block", "Gone", inventory::TypeRange,
         office::errors::NotFound},
        {"no such chart", false, "Gone", "Sheet1", inventory::TypeEmbedded,
         office::errors::Application},
        {"chart on another sheet", false, "Solo", "Other sheet", inventory::TypeEmbedded,
         office::errors::Application},
        {"no such name", false, "Gone", "Sheet1", inventory::TypeRange,
         office::errors::Application},
    };
    // Twice each: a miss read once is a miss again.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c : cases) {
            const auto book = workbook;
            if (c.noWorkbook) workbook.reset();
            try {
                locate(c.name, c.sheet, c.type);
                ADD_FAILURE() << c.what << ": found";
            } catch (const office::Error& e) {
                EXPECT_EQ(e.number(), c.number) << c.what;
            }
            workbook = book;
        }
}

}  // namespace
