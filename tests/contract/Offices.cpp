/*
 * Runs the parameterized Contract fixture and the built-in in-memory office. SetUp makes the
 * test's office from its parameter, and open() finishes any earlier host before replacing it.
 * workbook() and sheet() keep what they hand out in held_ until TearDown, which releases them
 * before finishing the last host. The memory office turns each Book into a JSON desktop with
 * desktop() and loads it with office::memory::Office::fromJson.
 */
#include "Offices.h"

#include <stdexcept>

#include "office/memory/Office.h"

namespace contract {

// ---- the fixture, shared by every test

void Contract::SetUp() {
    QString why;
    office_ = GetParam().make(&why);
    // GTEST_SKIP returns from SetUp, so the test body never runs with a null office.
    if (!office_) GTEST_SKIP() << "Skipped: " << why.toStdString();
    // Copied once, so tests compare against a fixed set of answers.
    traits = office_->traits();
}

void Contract::TearDown() {
    // The handed-out workbooks and sheets are released first, while the host they came from is
    // still open.
    held_.clear();
    if (host) host->finish();
}

office::Host& Contract::open(Book book) {
    // The host in use is finished before the new one replaces it, so a test that opens twice ends
    // with only the newer host.
    if (host) host->finish();
    host = office_->open(book);
    return *host;
}

office::Workbook& Contract::workbook() {
    auto wb = excel().activeWorkbook();
    if (!wb) throw std::runtime_error("no active workbook");
    // Every call adds another holder, so a repeated call gives the same object a second entry. All
    // of them last until TearDown.
    held_.push_back(wb);
    return *wb;
}

office::Sheet& Contract::sheet(const QString& name) {
    // Going through workbook() also holds the active workbook that the sheet belongs to.
    auto s = workbook().sheet(name);
    if (!s) throw std::runtime_error("no sheet " + name.toStdString());
    held_.push_back(s);
    return *s;
}

// ---- the built-in office

namespace {

// A JSON fragment that starts at the "sheets" member and has no braces of its own. desktop()
// splices it after the name fields and closes the object with "}". Its contents follow the
// description of Book::Fixture.
const char* const FixtureSheets = R"(
  "sheets": [
    {"name": "Data",
     "cells": {"A1": "Region", "B1": "Revenue", "C1": "Costs",
               "A2": "North", "B2": 12.5, "C2": 7, "A3": "South", "B3": 9, "C3": 4,
               "A4": "East", "B4": 15, "C4": 8, "A5": "West", "B5": 11, "C5": 6,
               "E20": 1, "F20": 2, "E21": 3, "F21": 4, "E22": 5, "F22": 6},
     "charts": [
       {"name": "Revenue", "topLeft": "F2", "bottomRight": "K12", "source": "A1:B5"},
       {"name": "Costs", "topLeft": "F16", "bottomRight": "K26", "source": "A1:A5,C1:C5"}]},
    {"name": "Trend",
     "cells": {"A1": "Year", "B1": "Sales", "A2": 2022, "B2": 3, "A3": 2023, "B3": 5,
               "A4": 2024, "B4": 8},
     "charts": [{"name": "Line", "kind": "line", "topLeft": "D2", "bottomRight": "I12",
                 "source": "A1:B4"}]},
    {"name": "Hidden", "visible": 0,
     "cells": {"A1": "a", "B1": 1, "A2": "b", "B2": 2, "A3": "c", "B3": 3},
     "charts": [{"name": "Secret", "topLeft": "D2", "bottomRight": "I12", "source": "A1:B3"}]},
    {"name": "My data", "cells": {"A1": "00123", "A2": "TRUE"}}
  ],
  "names": [
    {"name": "Totals", "refersTo": "=Data!$A$1:$B$5"},
    {"name": "Pair", "refersTo": "=Data!$A$1:$A$2,Data!$C$1:$C$2"},
    {"name": "Rate", "refersTo": "=0.2"},
    {"name": "HiddenRef", "refersTo": "=Hidden!$A$1:$A$3"},
    {"name": "Data!Block", "refersTo": "=Data!$E$20:$F$22"},
    {"name": "'My data'!Local", "refersTo": "='My data'!$A$1:$A$2"}
  ])";

// The desktop of the built-in office holding that book.
QByteArray desktop(Book book) {
    QByteArray workbook;
    // Only SharedChartNames and PrintTitles change this. Every other case names its workbook
    // "fixture.ods" so that it matches.
    QByteArray active = "fixture.ods";
    switch (book) {
        case Book::Fixture:
        case Book::WithPresentation:
        case Book::WithDocument:
            workbook =
                QByteArray(R"({"name": "fixture.ods", "fullName": "/contract/fixture.ods",)") +
                FixtureSheets + "}";
            break;
        case Book::ReadOnly:
            workbook = QByteArray(R"({"name": "fixture.ods", "fullName": "/contract/fixture.ods",
                                     "readOnly": true,)") +
                       FixtureSheets + "}";
            break;
        case Book::SharedChartNames:
            active = "shared.ods";
            workbook = R"J({"name": "shared.ods", "sheets": [{"name": "Sheet1",
                "cells": {"A1": "Item", "B1": "Value", "A2": "a", "B2": 3, "A3": "b", "B3": 5,
                          "A4": "c", "B4": 2},
                "charts": [
                  {"name": "Chart 1", "topLeft": "D2", "bottomRight": "I12", "source": "A1:B4"},
                  {"name": "Chart 1", "topLeft": "D14", "bottomRight": "I24", "source": "A1:B4"},
                  {"name": "Chart 1 (2)", "topLeft": "D26", "bottomRight": "I36",
                   "source": "A1:B4"}]}]})J";
            break;
        case Book::PrintTitles:
            active = "titles.xlsx";
            workbook = R"({"name": "titles.xlsx", "sheets": [{"name": "Data",
                "cells": {"A1": "Region", "B1": "Revenue", "A2": "North", "B2": 12.5}}],
                "names": [{"name": "Data!Print_Titles", "refersTo": "=Data!$A:$A,Data!$1:$1"}]})";
            break;
        case Book::HiddenNames:
            workbook = R"({"name": "fixture.ods", "sheets": [
                {"name": "Data", "cells": {"A1": "Region", "B1": "Revenue", "C1": "Costs"}}],
                "names": [
                  {"name": "Data!_FilterDatabase", "refersTo": "=Data!$A$1:$C$5", "visible": false},
                  {"name": "Secret", "refersTo": "=Data!$A$1", "visible": false}]})";
            break;
        case Book::ChartSheet:
            workbook = R"({"name": "fixture.ods", "sheets": [
                {"name": "Data", "cells": {"A1": "Region", "B1": "Revenue", "A2": "North",
                                           "B2": 12.5, "A3": "South", "B3": 9}},
                {"name": "Summary", "type": "chart",
                 "chart": {"kind": "pie", "title": "Revenue", "source": "Data!A1:B3"}}]})";
            break;
    }
    // Empty except for WithPresentation, which adds a "powerpoint" member, and WithDocument, which
    // adds a "word" member. Each starts with a comma so it can follow the "excel" member.
    QByteArray beside;  // the other applications
    if (book == Book::WithPresentation)
        beside = R"(, "powerpoint": {"activePresentation": "Deck",
            "presentations": [{"name": "Deck", "window": {"slideIndex": 1},
                               "slides": [{"layout": 11, "title": {"text": "Deck"}}]}]})";
    if (book == Book::WithDocument)
        beside = R"(, "word": {"activeDocument": "Report",
            "documents": [{"name": "Report", "content": [{"paragraph": ""}]}]})";
    // Assembles {"excel": {"activeWorkbook": "<active>", "workbooks": [<workbook>]}<beside>} with
    // the one workbook in the list.
    return R"({"excel": {"activeWorkbook": ")" + active + R"(", "workbooks": [)" + workbook + "]}" +
           beside + "}";
}

class MemoryOffice : public Office {
  public:
    // All defaults: the built-in office gives the answer that Traits holds by default.
    Traits traits() const override { return {}; }
    std::unique_ptr<office::Host> open(Book book) override {
        return office::memory::Office::fromJson(desktop(book), QStringLiteral("contract.json"));
    }
    // The built-in office lives as long as the run.
    Losable openToLose() override { return {open(Book::Fixture), {}}; }
    // The built-in office runs in the program itself.
    std::unique_ptr<office::Host> openUnreachable() override { return nullptr; }
};

}  // namespace

// Never fails, so whyNot is left untouched.
std::unique_ptr<Office> makeMemoryOffice(QString*) {
    return std::make_unique<MemoryOffice>();
}

}  // namespace contract
