#pragma once

// The spreadsheet side over LibreOffice Calc. Internal to the adapter.

#include <QImage>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/datatransfer/XTransferable.hpp>
#include <com/sun/star/document/XUndoManager.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XFunctionAccess.hpp>
#include <com/sun/star/sheet/XNamedRange.hpp>
#include <com/sun/star/sheet/XNamedRanges.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>

#include "office/Excel.h"
#include "office/libreoffice/Uno.h"

namespace office::libreoffice {

class CalcSheet;

// While it lives, the document's undo manager records nothing: the program's own changes stay out
// of the user's undo list, so the user's Ctrl+Z never undoes them (and never shows the state
// sheet again). Locked and unlocked around each change, so the user's own edits meanwhile count.
class UndoLock {
  public:
    // The model's undo manager (may be null).
    explicit UndoLock(Reference<css::document::XUndoManager> undo);
    ~UndoLock();
    UndoLock(const UndoLock&) = delete;
    UndoLock& operator=(const UndoLock&) = delete;

  private:
    Reference<css::document::XUndoManager> undo_;
};

// One spreadsheet document and what its members share: the session, the view, the copy.
struct CalcDoc {
    std::shared_ptr<Session> session;
    Reference<css::sheet::XSpreadsheetDocument> doc;
    Reference<css::frame::XModel> model;
    // Counts the program's changes to sheets and names, which outdate what was read of them.
    int changes = 0;

    Reference<css::frame::XController> controller() const;  // throws when it has no window
    Reference<css::sheet::XSpreadsheetView> view() const;
    // Makes the view show `sheet`, with the undo lock of a change lifted meanwhile: when the view
    // changes sheets under the lock, Calc 7.4 records the next change (a hidden sheet) anyway.
    void activate(const Reference<css::sheet::XSpreadsheet>& sheet) const;
    void select(const Any& object) const;
    // Copies `object` to LibreOffice's clipboard through its Copy command, keeping the view's
    // selection; throws when the clipboard did not take a new copy.
    void copy(const Any& object, const QString& what) const;
    // Throws before a change of cells, sheets or names when LibreOffice has the document open
    // read-only: it would insert a sheet but not rename it, and refuse to write its cells.
    void requireWritable() const;
    // The document's undo manager, asked for once (null when it has none).
    const Reference<css::document::XUndoManager>& undoManager() const;
    // The document's sheets, its own names and its number formats, each asked for once.
    const Reference<css::sheet::XSpreadsheets>& sheets() const;
    const Reference<css::sheet::XNamedRanges>& workbookNames() const;
    const Reference<css::util::XNumberFormats>& numberFormats() const;
    // The size of its sheets, which is the same for every sheet of a document.
    std::pair<int, int> sheetSize() const;

    // Runs a member that changes the document: errors as guarded(), none of its steps in the
    // user's undo list.
    template <typename F>
    auto change(const char* member, F&& body) const -> decltype(body()) {
        return guarded(*session, member, [&] {
            UndoLock unrecorded(undoManager());
            return body();
        });
    }

  private:
    mutable std::optional<Reference<css::document::XUndoManager>> undo_;
    mutable Reference<css::frame::XStorable> storable_;
    mutable Reference<css::sheet::XSpreadsheets> sheets_;
    mutable Reference<css::sheet::XNamedRanges> names_;
    mutable Reference<css::util::XNumberFormats> formats_;
    mutable std::pair<int, int> size_;
};

class CalcBook : public Workbook, public std::enable_shared_from_this<CalcBook> {
  public:
    explicit CalcBook(std::shared_ptr<CalcDoc> doc) : doc_(std::move(doc)) {}

    QString name() const override;
    QString fullName() const override;
    std::vector<std::shared_ptr<Sheet>> sheets() const override;
    std::shared_ptr<Sheet> sheet(const QString& name) const override;
    std::vector<std::shared_ptr<Name>> names() const override;
    int nameCount() const override;
    std::vector<NameEntry> readNames(const std::function<void()>& step) const override;
    void addName(const QString& name, const QString& refersToR1C1) override;
    bool protectStructure() const override;
    std::shared_ptr<Sheet> activeSheet() const override;
    std::shared_ptr<Sheet> addWorksheet() override;
    std::shared_ptr<Sheet> addVeryHiddenWorksheet(const QString& name) override;
    std::vector<std::shared_ptr<PublishObject>> publishObjects() const override;
    std::shared_ptr<PublishObject> addPublishObject(int sourceType, const QString& fileName,
                                                    const QString& sheet, const QString& source,
                                                    int htmlType, const QString& divId,
                                                    const QString& title) override;
    void removePublishObject(const PublishObject& object);

    const std::shared_ptr<CalcDoc>& doc() const { return doc_; }
    const Session& session() const { return *doc_->session; }
    // The one wrapper of each sheet, so that the same sheet compares equal however it was reached.
    std::shared_ptr<CalcSheet> wrap(const Reference<css::sheet::XSpreadsheet>& sheet) const;
    std::shared_ptr<CalcSheet> sheetAt(int zeroBasedIndex) const;
    std::vector<std::shared_ptr<CalcSheet>> allSheets() const;

  private:
    std::shared_ptr<CalcSheet> insertBeforeActive(const QString& name);

    std::shared_ptr<CalcDoc> doc_;
    // Calc hands out a new object for a sheet each time it is asked, which follows its sheet
    // when others are inserted, moved or deleted; so a wrapper holds one, and a sheet is known
    // by where that object is now. The tracker holds one cell of each wrapper's sheet, in the
    // order of sheets_, and Calc moves them along with the sheets: where every wrapper's sheet
    // is now is one call, whatever the number of sheets.
    bool placeTracked(std::vector<std::shared_ptr<CalcSheet>>& at) const;
    void retrack(std::vector<std::shared_ptr<CalcSheet>>& at) const;
    std::shared_ptr<CalcSheet> track(const Reference<css::sheet::XSpreadsheet>& sheet,
                                     int index) const;
    const Reference<css::sheet::XSheetCellRangeContainer>& tracker() const;
    mutable std::vector<std::shared_ptr<CalcSheet>> sheets_;
    mutable Reference<css::sheet::XSheetCellRangeContainer> tracker_;
    mutable Sequence<OUString> listedNames_;     // the sheets' names as allSheets() last read them
    int listedIndex(const QString& name) const;  // in listedNames_; -1 when none
    mutable std::optional<std::vector<std::shared_ptr<Name>>> names_;
    // The names' objects by their names, per scope (null for the workbook's own): Calc's object
    // of a name finds it by its name, so it serves again after other names or sheets change.
    using HeldNames = std::unordered_map<QString, Reference<css::sheet::XNamedRange>>;
    mutable std::map<std::shared_ptr<CalcSheet>, HeldNames> heldNames_;
    mutable int namesRead_ = 0;  // the document's changes when names_ was read
    // Calc has no publications of its own: the program's live as long as the run.
    std::vector<std::shared_ptr<PublishObject>> publish_;
};

class CalcSheet : public Sheet {
  public:
    CalcSheet(std::shared_ptr<CalcDoc> doc, Reference<css::sheet::XSpreadsheet> sheet)
        : doc_(std::move(doc)), sheet_(std::move(sheet)) {}

    QString name() const override;
    void setName(const QString& name) override;
    int index() const override;
    int type() const override { return xlWorksheet; }
    int visible() const override;
    void setVisible(int visible) override;
    void select() override { activate(); }
    void activate() override;

    std::shared_ptr<Chart> chart() const override;
    std::vector<std::shared_ptr<ChartObject>> chartObjects() const override;
    int chartObjectCount() const override;
    Value cell(int row, int column) const override;
    void setCell(int row, int column, const Value& value) override;
    Grid read(const CellRect& rect) const override;
    void write(int row, int column, const Grid& values) override;
    void clearContents(const CellRect& rect) override;
    void clear(const CellRect& rect) override;
    void deleteRows(const std::vector<CellRect>& areas) override;
    QString numberFormat(int row, int column) const override;
    void setNumberFormat(const CellRect& rect, const QString& format) override;
    std::optional<CellRect> usedRange() const override;
    CellRect currentRegion(int row, int column) const override;
    void selectRange(const std::vector<CellRect>& areas) override;
    void copyRange(const CellRect& rect) override;
    void copyRangePicture(const CellRect& rect) override;
    Picture rangePicture(const CellRect& rect, const PictureRequest& request) override;
    QRectF rangeGeometry(const CellRect& rect) const override;
    std::shared_ptr<ChartObject> addChartObject(double left, double top, double width,
                                                double height) override;
    void setFontColorIndex(const CellRect& rect, int index) override;
    void remove() override;
    void setRowsHidden(int first, int last, bool hidden) override;
    void setColumnsHidden(int first, int last, bool hidden) override;

    // The chart shapes on the sheet's draw page, in drawing order, each with a name no other
    // chart of the sheet has.
    std::vector<std::pair<Reference<css::drawing::XShape>, QString>> chartShapes() const;
    // The chart object of that very shape; null when it is no chart of this sheet.
    std::shared_ptr<ChartObject> chartObject(const Reference<css::drawing::XShape>& shape) const;
    // Whether the row or column (1-based) is shown.
    bool rowVisible(int row) const;
    bool columnVisible(int column) const;

    const Reference<css::sheet::XSpreadsheet>& uno() const { return sheet_; }
    // The names whose scope is this sheet.
    const Reference<css::sheet::XNamedRanges>& unoNames() const;
    const std::shared_ptr<CalcDoc>& doc() const { return doc_; }
    const Session& session() const { return *doc_->session; }
    std::shared_ptr<CalcSheet> self() const {
        return std::static_pointer_cast<CalcSheet>(
            std::const_pointer_cast<Sheet>(shared_from_this()));
    }
    // The rectangle cut to the sheet's size; empty when nothing of it lies on the sheet.
    std::optional<CellRect> clamp(const CellRect& rect) const;
    Reference<css::table::XCellRange> cellRange(
        const CellRect& rect) const;  // throws when off the sheet
    int zeroBasedIndex() const;
    bool isActive() const;  // the sheet the workbook's view shows
    // The cell (1-based row and column) under a point of the sheet, in 1/100 mm.
    std::pair<int, int> cellAt(int x, int y) const;

  private:
    // The sheet under the interfaces used again and again, each asked of LibreOffice once: the
    // UNO bridge answers a query for an interface it already handed out without a round trip
    // only while a reference to it lives.
    const Reference<css::container::XNamed>& unoNamed() const;
    const Reference<css::beans::XPropertySet>& unoProperties() const;
    bool shown() const;  // Calc's IsVisible
    // Moves the view off this sheet before it goes out of sight, to the sheet it returns (none
    // when the view was elsewhere); throws when no other sheet is shown.
    Reference<css::sheet::XSpreadsheet> leaveIfActive(const QString& failed);
    std::shared_ptr<CalcDoc> doc_;
    Reference<css::sheet::XSpreadsheet> sheet_;
    mutable Reference<css::container::XNamed> named_;
    mutable Reference<css::beans::XPropertySet> properties_;
    mutable Reference<css::sheet::XCellRangeAddressable> addressable_;
    mutable Reference<css::sheet::XNamedRanges> names_;
};

class CalcApp : public Excel, public std::enable_shared_from_this<CalcApp> {
  public:
    explicit CalcApp(std::shared_ptr<Session> session) : session_(std::move(session)) {}
    ~CalcApp() override;

    QString version() const override;
    std::shared_ptr<Workbook> activeWorkbook() const override;
    std::vector<std::shared_ptr<Workbook>> workbooks() const override;
    Selection selection() const override;
    bool displayAlerts() const override { return displayAlerts_; }
    void setDisplayAlerts(bool on) override { displayAlerts_ = on; }
    bool screenUpdating() const override { return !locked_.is(); }
    void setScreenUpdating(bool on) override;
    int windowState() const override { return windowState_; }
    void setWindowState(int state) override { windowState_ = state; }
    QString getOpenFilename(const QString& fileFilter, const QString& title) override;
    std::shared_ptr<Workbook> openWorkbook(const QString& fileName) override;
    void run(const QString& macro) override;

    QString rept(const QString& text, int times) const override;
    QString substitute(const QString& text, const QString& oldText,
                       const QString& newText) const override;
    QString trim(const QString& text) const override;
    double min(const std::vector<double>& values) const override;
    double max(const std::vector<double>& values) const override;

    // Lets go of a controllers' lock left behind; the run ends.
    void release();

  private:
    std::shared_ptr<CalcBook> wrap(const Reference<css::sheet::XSpreadsheetDocument>& doc) const;
    Any callFunction(const char* name, const Sequence<Any>& args) const;

    std::shared_ptr<Session> session_;
    mutable Wrappers<CalcBook> books_;
    mutable Reference<css::sheet::XSpreadsheetDocument> lastActive_;
    mutable Reference<css::sheet::XFunctionAccess> functions_;
    Reference<css::frame::XModel> locked_;  // the document whose controllers we locked
    bool displayAlerts_ = true;
    int windowState_ = -4137;
};

// The shape's size at 96 dpi.
QSize shapePixels(const Reference<css::drawing::XShape>& shape);
// The shape drawn as a PNG by LibreOffice at `pixels` (its own size at 96 dpi when empty), its
// resolution saying how many of its pixels make its size at 96 dpi.
QImage shapePicture(const Session& session, const Reference<css::drawing::XShape>& shape,
                    QSize pixels = {});
// The shape as SVG, or as a bitmap of the scale asked for.
// The shape as LibreOffice's copy of it carries its pictures: a metafile and a PNG at its size on
// screen, without the object itself.
Reference<css::datatransfer::XTransferable> pictureCopy(
    const Session& session, const Reference<css::drawing::XShape>& shape);
Picture shapePicture(const Session& session, const Reference<css::drawing::XShape>& shape,
                     const PictureRequest& request);
// A length in 1/100 mm as pixels at 96 dpi, at least one.
int hmmToPixels(int hmm);

// The spreadsheet documents open in LibreOffice, and the current one if it is a spreadsheet.
std::vector<Reference<css::lang::XComponent>> openComponents(const Session& session);
bool supports(const Reference<css::uno::XInterface>& object, const char* service);

}  // namespace office::libreoffice
