#pragma once

// The offices the host contract runs against, each opening the same small workbooks, and what
// each does where the two must differ.

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "office/Host.h"

namespace contract {

// The workbooks of the contract. Each comes open and active, in a host of its own.
enum class Book {
    // Data (1): A1:C5 a table (Region, Revenue, Costs; North 12.5 7, ...), E20:F22 the numbers
    //           1 to 6; charts "Revenue" and "Costs", the second below the first
    // Trend (2): a table and the chart "Line"
    // Hidden (3): hidden; A1:B3 and the chart "Secret"
    // My data (4): the texts "00123" and "TRUE" in A1:A2
    // Names: Totals (Data!A1:B5), Pair (Data!A1:A2 and C1:C2), Rate (the constant 0.2),
    // HiddenRef (Hidden!A1:A3), sheet-level Data!Block (E20:F22) and 'My data'!Local (A1:A2).
    Fixture,
    // The fixture, opened read-only.
    ReadOnly,
    // Sheet1: A1:B4 a table and three charts, top to bottom, named "Chart 1", "Chart 1" and
    // "Chart 1 (2)", as workbooks of the other office's older files hold them.
    SharedChartNames,
    // A workbook saved in the other office's format with print titles on Data (column A and
    // row 1): a sheet-level name "Print_Titles" of two areas, as imports give it.
    PrintTitles,
    // The fixture with a presentation "Deck" of one slide open beside it.
    WithPresentation,
    // The fixture with an empty text document open beside it.
    WithDocument,
    // Data: A1:C5; a sheet-level name "_FilterDatabase" (an AutoFilter's range, which the other
    // office keeps hidden) and a workbook name "Secret" (A1) that the user hid.
    HiddenNames,
    // Data of the fixture, and a chart sheet "Summary" plotting it (only where the office has
    // chart sheets).
    ChartSheet,
};

// Where the offices differ, each office's own answer. Every member is checked by a test.
struct Traits {
    // A sheet hidden as xlSheetHidden reads back as this (LibreOffice has one kind of hidden).
    int hiddenReadsAs = office::xlSheetHidden;
    // A boolean written to a cell reads back as a boolean, or as the number 1.
    bool booleanCells = true;
    // A copy offers a vector picture (Clipboard::Format::Metafile).
    bool vectorPictures = true;
    // The workbook can hold chart sheets (LibreOffice cannot: Calc has none).
    bool chartSheets = true;
    // Names can be hidden (Calc has none: only the names the other office keeps hidden read as
    // hidden).
    bool hiddenNames = true;
    // What ChartObject.Select leaves selected.
    office::Selection::Kind selectedChart = office::Selection::Kind::Shape;
    // Slides of a presentation just made by Presentations.Add.
    int newPresentationSlides = 0;
    // Slides.Add can insert in front of the first slide.
    bool slideInFront = true;
    // Shapes.PasteSpecial can paste a chart as a link to its workbook.
    bool linkedPaste = true;
    // Pasted slide shapes get a name ("Picture 3"); Impress leaves them unnamed.
    bool pastedShapeNames = true;
    // Word's default paste of a copied range gives a table; Writer's an embedded spreadsheet,
    // which counts as an inline shape.
    bool rangePastesAsTable = true;
    // Sheet names are at most 31 characters long (Calc has no such limit).
    bool shortSheetNames = true;
    // A range pasted with a link becomes a linked object; in Writer a table whose DDE field
    // follows the workbook.
    bool linkedRangeAsTable = false;
    // A chart's picture copy pastes as an embedded object too (LibreOffice's copy of a chart
    // always carries the chart itself).
    bool pictureCopyEmbeds = false;
    // The word processor can paste a link to a copied chart (Writer cannot, and says so first).
    bool documentLinksCharts = true;
    // Pasted slide pictures take rounded corners and a reflection (Impress shows neither, and
    // says so where the user picks a style).
    bool pictureEffects = true;
    // Slide shadows take a size.
    bool shadowSize = true;
    // A range's own picture is as large as its cells show (the built-in office fits each column
    // to its text instead).
    bool rangePictureAsCellsShow = false;
    // Where a very hidden sheet is added: after the last sheet, or before the active one as a new
    // worksheet is (LibreOffice redraws the sheet in view wrongly when one goes before it).
    bool veryHiddenSheetLast = false;
};

// A host on an office of its own with the fixture open, and what makes that office go away as
// when the user closes it or it crashes; nothing where the office cannot go away.
struct Losable {
    std::unique_ptr<office::Host> host;
    std::function<void()> goAway;
};

class Office {
  public:
    virtual ~Office() = default;
    virtual Traits traits() const = 0;
    // A host with that workbook open and active.
    virtual std::unique_ptr<office::Host> open(Book book) = 0;
    virtual Losable openToLose() = 0;
    // A host told to reach an office where none listens; null where the office cannot be
    // unreachable.
    virtual std::unique_ptr<office::Host> openUnreachable() = 0;
};

// An office for the contract; null with the reason when it cannot be had here.
using OfficeMaker = std::function<std::unique_ptr<Office>(QString* whyNot)>;
std::unique_ptr<Office> makeMemoryOffice(QString* whyNot);
std::unique_ptr<Office> makeLibreOffice(QString* whyNot);

struct OfficeParam {
    const char* name;
    OfficeMaker make;
};

inline void PrintTo(const OfficeParam& param, std::ostream* out) {
    *out << param.name;
}

// Each contract test runs once per office: instantiated as Memory/... and LibreOffice/...
class Contract : public ::testing::TestWithParam<OfficeParam> {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Opens the book in a host of the test's own; the last one opened is `host`.
    office::Host& open(Book book);
    office::Excel& excel() { return *host->attachExcel(); }
    office::Workbook& workbook();
    office::Sheet& sheet(const QString& name);
    bool isMemory() const { return std::string(GetParam().name) == "Memory"; }

    std::unique_ptr<Office> office_;
    Traits traits;
    std::unique_ptr<office::Host> host;

  private:
    // What workbook() and sheet() handed out, alive for the test: the adapter's are wrappers.
    std::vector<std::shared_ptr<void>> held_;
};

// The number of the office::Error the call threw; 0 when it threw none.
template <typename F>
int errorOf(F&& call) {
    try {
        call();
    } catch (const office::Error& e) {
        return e.number();
    }
    return 0;
}

}  // namespace contract

#define CONTRACT_OFFICES(Suite)                                                             \
    INSTANTIATE_TEST_SUITE_P(                                                               \
        Memory, Suite,                                                                      \
        ::testing::Values(contract::OfficeParam{"Memory", contract::makeMemoryOffice}),     \
        [](const auto&) { return std::string("Memory"); });                                 \
    INSTANTIATE_TEST_SUITE_P(                                                               \
        LibreOffice, Suite,                                                                 \
        ::testing::Values(contract::OfficeParam{"LibreOffice", contract::makeLibreOffice}), \
        [](const auto&) { return std::string("LibreOffice"); })
