/*
 * Keeps an in-memory spreadsheet application: workbooks holding sheets and defined names, and
 * worksheets holding cells, number formats, hidden rows and columns, and chart objects that plot
 * cell ranges. Changes to cells, formats, names and sheet structure first pass the workbook's
 * write check, then the sheet-type and address checks. Failures are thrown as Error with the
 * office's messages. Objects reach their owners through weak pointers and throw Object required
 * once an owner is gone. Row deletions and sheet renames go through the workbook, which rewrites
 * names and chart sources. Pictures are drawn with render and put on the application's clipboard.
 */
#include "office/memory/Spreadsheet.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSet>
#include <QStringList>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

#include "office/Error.h"
#include "office/UniqueNames.h"
#include "office/WorksheetText.h"
#include "office/memory/Documents.h"
#include "office/memory/Render.h"
#include "platform/Files.h"

namespace office::memory {

namespace {

[[noreturn]] void refuse(const QString& text) {
    throw Error(errors::Application, text);
}

// Raised when a weakly held owner has expired or an object is no longer listed.
[[noreturn]] void gone() {
    throw Error(errors::ObjectRequired, QStringLiteral("Object required"));
}

const QString NotSupported = QStringLiteral("Object doesn't support this property or method");

void checkCell(int row, int column) {
    if (row < 1 || row > MaxRows || column < 1 || column > MaxColumns)
        refuse(QStringLiteral("Application-defined or object-defined error"));
}

// Both corners must be valid cells and the rectangle not inverted.
void checkRect(const CellRect& r) {
    checkCell(r.top, r.left);
    checkCell(r.bottom, r.right);
    if (r.top > r.bottom || r.left > r.right)
        refuse(QStringLiteral("Application-defined or object-defined error"));
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Each area gets the sheet prefix when a sheet is given, $ signs only when absolute, joined by
// commas.
QString sheetPrefixed(const QString& sheet, const std::vector<CellRect>& areas, bool absolute) {
    QStringList parts;
    for (const auto& a : areas)
        parts << (sheet.isEmpty() ? QString() : quoteSheetName(sheet) + '!') +
                     (absolute ? formatAddress(a) : plainAddress(a));
    return parts.join(',');
}

// A chart's source after rows of `changed` were deleted; `own` is the sheet a source without
// a sheet refers to.
QString shiftedSource(const QString& source, const QString& own, const SheetImpl& changed,
                      const RowDeletion& deletion) {
    // Non-references, sources on other sheets and sources the deletion leaves in place come back
    // exactly as written.
    auto ref = parseReference(source);
    if (!ref) return source;
    if (!sameName(ref->sheet.isEmpty() ? own : ref->sheet, changed.name())) return source;
    std::vector<CellRect> moved;
    for (const auto& a : ref->areas) {
        auto m = deletion.area(a);
        // An area losing all its rows turns the whole source into #REF!, which plots nothing.
        if (!m) return QStringLiteral("#REF!");
        moved.push_back(*m);
    }
    if (moved == ref->areas) return source;
    // Only a source that had a sheet prefix gets one back.
    return sheetPrefixed(ref->sheet, moved, false);
}

QString renamedSource(const QString& source, const QString& oldName, const QString& newName) {
    auto ref = parseReference(source);
    // Sheetless sources mean their own sheet and stay as they are. Only sources naming the old
    // sheet, in any case, change.
    if (!ref || ref->sheet.isEmpty() || !sameName(ref->sheet, oldName)) return source;
    return sheetPrefixed(newName, ref->areas, false);
}

// The most of a chart's source a picture plots; a whole-column source reads only its filled part.
constexpr int MaxSourceRows = 1000;
constexpr int MaxSourceColumns = 100;

// The cells a chart plots: its source's first area, joined by later areas that start on the same
// row (as "A1:A5,C1:C5" plots both columns). Empty when the source names no worksheet's cells.
Grid chartSource(const SheetImpl& own, const QString& source) {
    // A missing sheet, a chart sheet or an empty worksheet gives an empty grid. A sheetless source
    // reads the chart's own sheet.
    auto ref = parseReference(source);
    if (!ref || ref->areas.empty()) return {};
    std::shared_ptr<SheetImpl> named;
    const SheetImpl* sheet = &own;
    if (!ref->sheet.isEmpty()) {
        named = own.book()->findSheet(ref->sheet);
        sheet = named.get();
    }
    if (!sheet || sheet->type() != xlWorksheet) return {};
    const auto bounds = sheet->cellStore().bounds();
    if (!bounds) return {};
    Grid grid;
    const int top = ref->areas.front().top;
    for (const auto& a : ref->areas) {
        // Areas starting on another row are skipped, so "A1:A5,C2:C6" plots A1:A5 only.
        if (a.top != top) continue;
        CellRect r = a;
        // Cut to the filled bounds and to 1000 by 100 cells. A:A on a sheet filled to row 12 reads
        // A1:A12.
        r.bottom = std::min({r.bottom, bounds->bottom, r.top + MaxSourceRows - 1});
        r.right = std::min({r.right, bounds->right, r.left + MaxSourceColumns - 1});
        if (r.bottom < r.top || r.right < r.left) continue;
        const Grid part = sheet->cellStore().read(r);
        if (grid.size() < part.size()) grid.resize(part.size());
        // Rows of each part are appended to the matching grid rows, so side-by-side areas become
        // columns of one table.
        for (size_t i = 0; i < part.size(); ++i)
            grid[i].insert(grid[i].end(), part[i].begin(), part[i].end());
    }
    return grid;
}

}  // namespace

bool validSheetName(const QString& name) {
    static const QString forbidden = QStringLiteral("[]:\\/?*");
    // 1 to 31 characters, no leading or trailing apostrophe, not History in any case, and none of
    // []:\/?*.
    if (name.isEmpty() || name.size() > 31) return false;
    if (name.startsWith('\'') || name.endsWith('\'')) return false;
    if (sameName(name, QStringLiteral("History"))) return false;
    return std::none_of(name.begin(), name.end(), [&](QChar c) { return forbidden.contains(c); });
}

bool validDefinedName(const QString& name) {
    if (name.isEmpty() || name.size() > 255) return false;
    const QChar first = name.front();
    // The first character is a letter, underscore or backslash; later ones may also be digits,
    // periods or question marks.
    if (!first.isLetter() && first != '_' && first != '\\') return false;
    for (QChar c : name)
        if (!c.isLetterOrNumber() && c != '_' && c != '.' && c != '?' && c != '\\') return false;
    // A name must not read as a cell.
    if (sameName(name, QStringLiteral("R")) || sameName(name, QStringLiteral("C"))) return false;
    // R, C and anything A1 or R1C1 notation reads as a cell, such as A1 or R2C3, are refused.
    return !parseA1(name) && !parseR1C1(name);
}

QString plainAddress(const CellRect& rect) {
    return formatAddress(rect).remove('$');
}

QString plainAddress(const std::vector<CellRect>& areas) {
    return formatAddress(areas).remove('$');
}

// --- charts ---

std::shared_ptr<SheetImpl> ChartImpl::sheet() const {
    auto s = sheet_.lock();
    if (!s) gone();
    return s;
}

QString ChartImpl::name() const {
    // An embedded chart is named after its sheet and object, as "Sheet1 Chart 1". A chart sheet's
    // chart takes the sheet's name.
    auto object = object_.lock();
    return object ? sheet()->name() + ' ' + object->name() : sheet()->name();
}

void ChartImpl::activate() {
    if (auto object = object_.lock())
        object->activate();
    else
        sheet()->activate();
}

void ChartImpl::copy() {
    copyAs(QStringLiteral("chart"));
}
void ChartImpl::copyPicture() {
    copyAs(QStringLiteral("chartPicture"));
}

void ChartImpl::copyAs(const QString& kind) {
    auto s = sheet();
    auto book = s->book();
    auto excel = book->excel();
    if (!excel) gone();
    auto object = object_.lock();
    // The entry is keyed by kind, workbook, sheet and object name, with the sheet's name used
    // twice on a chart sheet. It carries the picture with SVG.
    excel->clipboard().put({kind, {book->name(), s->name(), object ? object->name() : s->name()}},
                           picture(true));
}

Picture ChartImpl::picture(const PictureRequest& request) {
    // A vector request gets SVG plus a bitmap at scale 1. Others get only the bitmap at their
    // scale.
    return request.vector ? picture(true) : picture(false, request.scale);
}

Picture ChartImpl::picture(bool withSvg, double scale) const {
    auto s = sheet();
    auto object = object_.lock();
    // A chart whose object was deleted draws nothing, as in LibreOffice.
    if (embedded_) {
        const auto held = s->chartObjects();
        if (!object || std::none_of(held.begin(), held.end(),
                                    [&](const auto& co) { return co.get() == object.get(); }))
            gone();
    }
    // The size comes from the object's points when set (360x216 pt gives 480x288 px), otherwise
    // from its anchor cells. A chart sheet uses ChartSheetSize.
    QSize size = render::ChartSheetSize;
    if (object && object->sizePoints)
        size = QSize(std::max(1, int(std::lround(object->sizePoints->width() * 96 / 72))),
                     std::max(1, int(std::lround(object->sizePoints->height() * 96 / 72))));
    else if (object)
        size = render::chartObjectSize(object->anchor.rows(), object->anchor.columns());
    // The source is read afresh on each call, so cell edits show in the next picture.
    if (data.pasted.isNull()) {
        const auto plot = render::plotFromGrid(data.kind, data.title, chartSource(*s, data.source));
        return render::drawChart(plot, size, withSvg, scale);
    }
    // A pasted picture fills the chart area, scaled to fit and keeping its proportions.
    size = size.boundedTo(QSize(render::MaxSide, render::MaxSide));
    QImage out = render::canvas(size, scale);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(out.width() / double(size.width()), out.height() / double(size.height()));
    QSizeF natural = data.pasted.bitmap.isNull()
                         ? QSizeF(QSvgRenderer(data.pasted.svg).defaultSize())
                         : QSizeF(data.pasted.bitmap.size());
    // A picture without a usable size of its own is stretched over the area.
    if (natural.isEmpty()) natural = size;
    // Placed top-left with its proportions kept: a 200x100 bitmap in a 480x300 chart covers
    // 480x240.
    const QSizeF fitted = natural.scaled(QSizeF(size), Qt::KeepAspectRatio);
    const QRectF target(QPointF(0, 0), fitted);
    if (!data.pasted.bitmap.isNull())
        p.drawImage(target, data.pasted.bitmap);
    else
        QSvgRenderer(data.pasted.svg).render(&p, target);
    p.end();
    // Returned without SVG even when SVG was requested.
    return Picture{out, {}};
}

void ChartImpl::paste() {
    auto excel = sheet()->book()->excel();
    if (!excel) gone();
    // Any clipboard picture format is taken. Once set, it replaces the plot in every later
    // picture.
    const auto picture = excel->clipboard().picture(Clipboard::Format::Any);
    if (!picture) refuse(QStringLiteral("Paste method of Chart class failed"));
    data.pasted = *picture;
}

void ChartImpl::exportFile(const QString& fileName) {
    const QString failed = QStringLiteral("Export method of Chart class failed");
    // The suffix, lower-cased, picks the format, so "out.PNG" is written as png. An unknown suffix
    // fails before drawing.
    const QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format)) refuse(failed);
    // A complete file or none: the picture appears under its name only once written.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // The scale-1 bitmap is encoded in memory first; a non-empty result from saveWhole counts as
    // failure.
    if (!writer.write(picture(false).bitmap) || !platform::saveWhole(fileName, bytes).isEmpty())
        refuse(failed);
}

std::shared_ptr<ChartObjectImpl> ChartObjectImpl::create(const std::shared_ptr<SheetImpl>& sheet,
                                                         QString name, CellRect anchor, bool hidden,
                                                         ChartData data) {
    std::shared_ptr<ChartObjectImpl> co(new ChartObjectImpl);
    co->sheet_ = sheet;
    co->name_ = std::move(name);
    co->anchor = anchor;
    co->hidden = hidden;
    // The chart holds the sheet and this object, so its picture can find the object's anchor and
    // size.
    co->chart_ = std::make_shared<ChartImpl>(sheet, co, std::move(data));
    return co;
}

std::shared_ptr<SheetImpl> ChartObjectImpl::liveSheet() const {
    auto s = sheet_.lock();
    if (!s) gone();
    return s;
}

Range ChartObjectImpl::topLeftCell() const {
    return Range(liveSheet(), {CellRect{anchor.top, anchor.left, anchor.top, anchor.left}});
}

Range ChartObjectImpl::bottomRightCell() const {
    return Range(liveSheet(), {CellRect{anchor.bottom, anchor.right, anchor.bottom, anchor.right}});
}

QString ChartObjectImpl::name() const {
    auto s = sheet_.lock();
    // The sheet's listed name may differ from the own name among duplicates. Without a sheet, the
    // own name is used.
    return s ? s->listedName(*this) : name_;
}

void ChartObjectImpl::activate() {
    auto s = liveSheet();
    // The chart's sheet must be the active sheet of the active workbook. The selection then
    // records the chart area under the listed name.
    if (!s->isActive()) refuse(QStringLiteral("Activate method of ChartObject class failed"));
    s->selection = SheetSelection{Selection::Kind::ChartArea, {}, name(), {}, {}};
}

void ChartObjectImpl::setName(const QString& name) {
    auto s = liveSheet();
    // Blank names and names used by another object, compared without case, are refused. Changing
    // only the case of its own name is allowed.
    if (name.trimmed().isEmpty()) refuse(QStringLiteral("Unable to set the Name property"));
    if (auto* other = s->findChartObject(name); other && other != this)
        refuse(QStringLiteral("Unable to set the Name property"));
    // Read before the rename, because chartsRenamed recomputes the listed names the selection is
    // matched against.
    const bool selected = s->selection.chart == this->name();
    name_ = name;
    s->chartsRenamed();
    if (selected) s->selection.chart = this->name();
}

void ChartObjectImpl::remove() {
    liveSheet()->removeChartObject(*this);
}

// Selecting a chart object selects it as a shape; activating it selects its chart area.
void ChartObjectImpl::select() {
    auto s = liveSheet();
    if (!s->isActive()) refuse(QStringLiteral("Select method of ChartObject class failed"));
    s->selection = SheetSelection{Selection::Kind::Shape, {}, {}, {}, name()};
}

// --- sheets ---

SheetImpl::SheetImpl(std::weak_ptr<WorkbookImpl> book, QString name, int type)
    : book_(std::move(book)), name_(std::move(name)), type_(type) {
    // A chart sheet starts with its chart area selected.
    if (type_ == xlChart) selection = SheetSelection{Selection::Kind::ChartArea, {}, {}, {}, {}};
}

std::shared_ptr<WorkbookImpl> SheetImpl::book() const {
    auto b = book_.lock();
    if (!b) gone();
    return b;
}

bool SheetImpl::isActive() const {
    auto b = book_.lock();
    // True only for the workbook's active sheet when that workbook is the application's active
    // one.
    if (!b || b->activeSheetImpl().get() != this) return false;
    auto excel = b->excel();
    return excel && excel->activeWorkbookImpl() == b;
}

void SheetImpl::setName(const QString& name) {
    // The write check comes before the equality test, so even a no-op rename throws on a read-only
    // workbook.
    book()->requireWritable();
    if (name == name_) return;
    auto b = book();
    if (!validSheetName(name))
        refuse(QStringLiteral(
            "You typed an invalid name for a sheet or chart. Make sure that it has no more "
            "than 31 characters, none of : \\ / ? * [ ], and does not start or end with "
            "an apostrophe."));
    // The sheet itself may change only the case of its name.
    if (auto other = b->findSheet(name); other && other.get() != this)
        refuse(QStringLiteral("That name is already taken. Try a different one."));
    const QString old = name_;
    name_ = name;
    b->sheetRenamed(*this, old);
}

int SheetImpl::index() const {
    const auto& list = book()->sheetList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i) + 1;
    gone();
}

void SheetImpl::setVisible(int visible) {
    book()->requireWritable();
    const QString failed =
        QStringLiteral("Unable to set the Visible property of the Worksheet class");
    // Only the three visibility constants are accepted, and the current value is a no-op.
    if (visible != xlSheetVisible && visible != xlSheetHidden && visible != xlSheetVeryHidden)
        refuse(failed);
    if (visible == visible_) return;
    auto b = book();
    // Leaving the visible state needs another visible sheet, found after and then before this one,
    // which becomes active if this sheet was. Moving between hidden and very hidden needs none.
    if (visible_ == xlSheetVisible) {
        // A workbook keeps one visible sheet, and the active sheet moves off a sheet being hidden.
        auto next = b->neighbourVisible(*this);
        if (!next) refuse(failed);
        if (b->activeSheetImpl().get() == this) b->setActiveSheet(next);
    }
    visible_ = visible;
}

void SheetImpl::activate() {
    // Also makes the sheet's workbook active when an application holds it.
    if (visible_ != xlSheetVisible)
        refuse(QStringLiteral("Select method of Worksheet class failed"));
    auto b = book();
    b->setActiveSheet(self());
    if (auto excel = b->excel()) excel->setActiveWorkbook(b);
}

std::shared_ptr<office::Chart> SheetImpl::chart() const {
    if (type_ != xlChart) refuse(NotSupported);
    return chart_;
}

std::vector<std::shared_ptr<office::ChartObject>> SheetImpl::chartObjects() const {
    return {charts_.begin(), charts_.end()};
}

void SheetImpl::requireWorksheet(const char* member) const {
    // The member name is appended, as in "... (Cells)".
    if (type_ != xlWorksheet)
        refuse(NotSupported + QStringLiteral(" (%1)").arg(QLatin1String(member)));
}

Value SheetImpl::cell(int row, int column) const {
    requireWorksheet("Cells");
    checkCell(row, column);
    return cells_.get(row, column);
}

void SheetImpl::setCell(int row, int column, const Value& value) {
    book()->requireWritable();
    requireWorksheet("Cells");
    checkCell(row, column);
    cells_.set(row, column, value);
}

Grid SheetImpl::read(const CellRect& rect) const {
    requireWorksheet("Value");
    checkRect(rect);
    return cells_.read(rect);
}

void SheetImpl::write(int row, int column, const Grid& values) {
    book()->requireWritable();
    requireWorksheet("Value");
    checkCell(row, column);
    // The top-left cell is checked even for an empty grid. The widest row's far corner is checked
    // before any write, so an oversized block changes nothing.
    size_t width = 0;
    for (const auto& r : values) width = std::max(width, r.size());
    if (values.empty() || width == 0) return;
    checkCell(row + static_cast<int>(values.size()) - 1, column + static_cast<int>(width) - 1);
    // Short rows write only their own cells.
    for (size_t i = 0; i < values.size(); ++i)
        for (size_t j = 0; j < values[i].size(); ++j)
            cells_.set(row + static_cast<int>(i), column + static_cast<int>(j), values[i][j]);
}

void SheetImpl::clearContents(const CellRect& rect) {
    book()->requireWritable();
    requireWorksheet("ClearContents");
    checkRect(rect);
    cells_.clear(rect);
}

void SheetImpl::clear(const CellRect& rect) {
    book()->requireWritable();
    requireWorksheet("Clear");
    checkRect(rect);
    cells_.clear(rect);
    // Unlike clearContents, this also resets the rectangle's format to General.
    setNumberFormat(rect, QStringLiteral("General"));
}

void SheetImpl::deleteRows(const std::vector<CellRect>& areas) {
    book()->requireWritable();
    requireWorksheet("Delete");
    for (const auto& a : areas) checkRect(a);
    // Every area is checked before anything changes.
    const RowDeletion deletion(areas);
    cells_.deleteRows(deletion);

    std::vector<FormatArea> formats;
    // Formats follow their rows and are dropped when all their rows go.
    for (const auto& f : formats_)
        if (auto a = deletion.area(f.rect)) formats.push_back({*a, f.format});
    formats_ = std::move(formats);

    std::set<int> hidden;
    // Surviving hidden rows are renumbered.
    for (int r : hiddenRows)
        if (!deletion.deleted(r)) hidden.insert(deletion.moved(r));
    hiddenRows = std::move(hidden);

    // Charts move and size with their cells; one whose rows all go keeps a one-row anchor.
    for (auto& co : charts_) {
        auto& a = co->anchor;
        // If any anchor rows survive, span gives the new first and last rows. Otherwise the anchor
        // collapses to the row that moved gives for its top, capped at MaxRows.
        if (auto s = deletion.span(a.top, a.bottom)) {
            a.top = s->first;
            a.bottom = s->second;
        } else {
            a.top = a.bottom = std::min(deletion.moved(a.top), MaxRows);
        }
    }
    // The workbook then updates names and chart sources.
    book()->rowsDeleted(*this, deletion);
}

QString SheetImpl::numberFormat(int row, int column) const {
    requireWorksheet("NumberFormat");
    checkCell(row, column);
    // Newest first, so a later format over the cell wins. Uncovered cells read General.
    for (auto it = formats_.rbegin(); it != formats_.rend(); ++it)
        if (it->rect.contains(row, column)) return it->format;
    return QStringLiteral("General");
}

void SheetImpl::setNumberFormat(const CellRect& rect, const QString& format) {
    book()->requireWritable();
    requireWorksheet("NumberFormat");
    checkRect(rect);
    // Areas the new one covers are gone for good; dropping them keeps the list short.
    std::erase_if(formats_, [&](const FormatArea& f) {
        return f.rect.top >= rect.top && f.rect.bottom <= rect.bottom && f.rect.left >= rect.left &&
               f.rect.right <= rect.right;
    });
    // General is recorded only to override a partly overlapping older format. Setting A1:D4 to
    // General after B2:C3 was formatted removes B2:C3 and adds nothing.
    const bool overlaps = std::any_of(formats_.begin(), formats_.end(), [&](const FormatArea& f) {
        return intersect(f.rect, rect).has_value();
    });
    if (format == QLatin1String("General") && !overlaps) return;
    formats_.push_back({rect, format});
}

std::optional<CellRect> SheetImpl::usedRange() const {
    requireWorksheet("UsedRange");
    return cells_.bounds();
}

CellRect SheetImpl::currentRegion(int row, int column) const {
    requireWorksheet("CurrentRegion");
    checkCell(row, column);
    return cells_.region(row, column);
}

void SheetImpl::selectRange(const std::vector<CellRect>& areas) {
    requireWorksheet("Select");
    // An empty list throws Object required. Every area is checked before the active-sheet test.
    if (areas.empty()) gone();
    for (const auto& a : areas) checkRect(a);
    if (!isActive()) refuse(QStringLiteral("Select method of Range class failed"));
    selection = SheetSelection{Selection::Kind::Range, areas, {}, {}, {}};
}

void SheetImpl::copyRange(const CellRect& rect) {
    copyAs(QStringLiteral("range"), rect);
}
namespace {
void setHidden(std::set<int>& hidden, int first, int last, bool on) {
    if (on) {
        for (int i = first; i <= last; ++i) hidden.insert(i);
    } else {
        // Clears first..last inclusive in one range erase.
        hidden.erase(hidden.lower_bound(first), hidden.upper_bound(last));
    }
}
}  // namespace

void SheetImpl::setRowsHidden(int first, int last, bool hidden) {
    book()->requireWritable();
    requireWorksheet("EntireRow.Hidden");
    // Requires 1 <= first <= last <= MaxRows. Repeating a state changes nothing.
    if (first < 1 || last < first || last > MaxRows)
        refuse(QStringLiteral("Application-defined or object-defined error"));
    setHidden(hiddenRows, first, last, hidden);
}

void SheetImpl::setColumnsHidden(int first, int last, bool hidden) {
    book()->requireWritable();
    requireWorksheet("EntireColumn.Hidden");
    if (first < 1 || last < first || last > MaxColumns)
        refuse(QStringLiteral("Application-defined or object-defined error"));
    setHidden(hiddenColumns, first, last, hidden);
}

void SheetImpl::copyRangePicture(const CellRect& rect) {
    copyAs(QStringLiteral("rangePicture"), rect);
}

namespace {
// What fits in a picture's largest side.
constexpr size_t MaxPictureRows = render::MaxSide / render::CellHeight;
// Columns get the same count of 200; paint bounds a picture wider than MaxSide.
constexpr size_t MaxPictureColumns = 200;

// The cells as their picture shows them: hidden rows and columns are off the screen.
render::Table table(const SheetImpl& sheet, const CellRect& rect) {
    std::vector<int> rows, columns;
    // The caps count visible rows and columns. Rows past the 200th visible one are left out.
    for (int r = rect.top; r <= rect.bottom && rows.size() < MaxPictureRows; ++r)
        if (!sheet.hiddenRows.count(r)) rows.push_back(r);
    for (int c = rect.left; c <= rect.right && columns.size() < MaxPictureColumns; ++c)
        if (!sheet.hiddenColumns.count(c)) columns.push_back(c);
    render::Table table;
    for (int r : rows) {
        auto& line = table.emplace_back();
        for (int c : columns)
            line.push_back(
                render::tableCell(sheet.cellStore().get(r, c), sheet.numberFormat(r, c)));
    }
    return table;
}
}  // namespace

void SheetImpl::copyAs(const QString& kind, const CellRect& rect) {
    requireWorksheet("Copy");
    checkRect(rect);
    auto b = book();
    auto excel = b->excel();
    // Copying needs an application to hold the clipboard.
    if (!excel) gone();
    // A range copied as a picture offers the bitmap alone; copied as cells, a metafile too.
    excel->clipboard().put({kind, {b->name(), name_, formatAddress(rect)}},
                           render::drawTable(table(*this, rect), kind == QLatin1String("range")));
}

Picture SheetImpl::rangePicture(const CellRect& rect, const PictureRequest& request) {
    requireWorksheet("CopyPicture");
    checkRect(rect);
    if (!book()->excel()) gone();
    // A vector request always draws at scale 1 with SVG. A bitmap request uses its scale.
    return render::drawTable(table(*this, rect), request.vector,
                             request.vector ? 1 : request.scale);
}

namespace {
// The office's default cell: 64 x 20 pixels at 96 dpi.
constexpr double CellWidthPt = render::CellWidth * 72.0 / 96.0;
// 48 x 15 points per cell.
constexpr double CellHeightPt = render::CellHeight * 72.0 / 96.0;
}  // namespace

QRectF SheetImpl::rangeGeometry(const CellRect& rect) const {
    requireWorksheet("Left");
    checkRect(rect);
    // Hidden rows and columns take no room.
    auto extent = [](int from, int to, const std::set<int>& hidden, double size) {
        const auto n = std::distance(hidden.lower_bound(from), hidden.upper_bound(to));
        return (to - from + 1 - static_cast<double>(n)) * size;
    };
    return QRectF(rect.left > 1 ? extent(1, rect.left - 1, hiddenColumns, CellWidthPt) : 0.0,
                  rect.top > 1 ? extent(1, rect.top - 1, hiddenRows, CellHeightPt) : 0.0,
                  extent(rect.left, rect.right, hiddenColumns, CellWidthPt),
                  extent(rect.top, rect.bottom, hiddenRows, CellHeightPt));
}

std::shared_ptr<office::ChartObject> SheetImpl::addChartObject(double left, double top,
                                                               double width, double height) {
    requireWorksheet("ChartObjects");
    // Negative positions, non-positive sizes and NaN are refused; any comparison with NaN fails.
    if (!(left >= 0 && top >= 0 && width > 0 && height > 0))
        refuse(QStringLiteral("Add method of ChartObjects class failed"));
    // Points become a 1-based cell clamped to the sheet. Far edges are pulled in 0.01 point, so
    // left 0 and width 96 cover columns 1 and 2 only.
    auto cell = [](double at, double size, int max) {
        return std::clamp(static_cast<int>(std::floor(at / size)) + 1, 1, max);
    };
    CellRect anchor{cell(top, CellHeightPt, MaxRows), cell(left, CellWidthPt, MaxColumns),
                    cell(top + height - 0.01, CellHeightPt, MaxRows),
                    cell(left + width - 0.01, CellWidthPt, MaxColumns)};
    // Chart n starts one past the object count and skips names in use.
    int n = static_cast<int>(charts_.size()) + 1;
    while (findChartObject(QStringLiteral("Chart %1").arg(n))) ++n;
    auto co = addChartObject(QStringLiteral("Chart %1").arg(n), anchor, false, ChartData{});
    // The exact size in points is kept for the picture, beyond the anchor's whole cells.
    co->sizePoints = QSizeF(width, height);
    return co;
}

void SheetImpl::removeChartObject(const ChartObjectImpl& object) {
    const auto at = std::find_if(charts_.begin(), charts_.end(),
                                 [&](const auto& co) { return co.get() == &object; });
    if (at == charts_.end()) gone();
    // Compared before the erase while the listed name still holds, and only on a worksheet.
    if (selection.chart == object.name() && type_ == xlWorksheet) selection = SheetSelection{};
    charts_.erase(at);
    chartsRenamed();
}

void SheetImpl::setFontColorIndex(const CellRect& rect, int index) {
    book()->requireWritable();
    requireWorksheet("Font");
    checkRect(rect);
    // Accepts palette indexes 1 to 56. Each call appends an entry without merging.
    if (index < 1 || index > 56) refuse(QStringLiteral("Unable to set the ColorIndex property"));
    fontColors.push_back({rect, index});
}

void SheetImpl::remove() {
    book()->requireWritable();
    book()->removeSheet(*this);
}

ChartObjectImpl* SheetImpl::findChartObject(const QString& name) const {
    for (const auto& co : charts_)
        if (sameName(listedName(*co), name)) return co.get();
    return nullptr;
}

QString SheetImpl::listedName(const ChartObjectImpl& object) const {
    // When the cache is empty and objects exist, it is filled in one pass from all own names. An
    // object missing from it gets its own name.
    if (listedNames_.isEmpty() && !charts_.empty()) {
        std::vector<QString> own;
        for (const auto& co : charts_) own.push_back(co->ownName());
        const auto listed = office::uniqueNames(own);
        for (size_t i = 0; i < charts_.size(); ++i)
            listedNames_.insert(charts_[i].get(), listed[i]);
    }
    return listedNames_.value(&object, object.ownName());
}

std::shared_ptr<ChartObjectImpl> SheetImpl::addChartObject(QString name, CellRect anchor,
                                                           bool hidden, ChartData data) {
    auto co = ChartObjectImpl::create(self(), std::move(name), anchor, hidden, std::move(data));
    charts_.push_back(co);
    chartsRenamed();
    return co;
}

void SheetImpl::setChart(ChartData data) {
    // No object, so the picture uses ChartSheetSize and the chart takes the sheet's name.
    chart_ = std::make_shared<ChartImpl>(self(), std::weak_ptr<ChartObjectImpl>{}, std::move(data));
}

// --- names ---

QString NameImpl::name() const {
    auto s = scope_.lock();
    // A sheet-scoped name reads as quoted sheet, "!", name. A workbook name is bare.
    return s ? quoteSheetName(s->name()) + '!' + name_ : name_;
}

QString NameImpl::refersTo() const {
    // A formula name returns its text. A reference to a removed sheet reads =#REF!.
    if (!ref_) return text_;
    auto sheet = ref_->sheet.lock();
    if (!sheet) return QStringLiteral("=#REF!");
    // The given text is kept while the sheet keeps its name from then. After a rename or a shift,
    // the reference is rebuilt with absolute addresses.
    if (!text_.isEmpty() && sheet->name() == textSheet_) return text_;
    return '=' + sheetPrefixed(sheet->name(), ref_->areas, true);
}

Range NameImpl::refersToRange() const {
    std::shared_ptr<SheetImpl> sheet = ref_ ? ref_->sheet.lock() : nullptr;
    if (!sheet) refuse(QStringLiteral("Method 'RefersToRange' of object 'Name' failed"));
    return Range(sheet, ref_->areas);
}

void NameImpl::setReference(NameReference ref, QString text) {
    auto sheet = ref.sheet.lock();
    // The sheet's current name is remembered so refersTo can tell when the text has gone stale.
    textSheet_ = sheet ? sheet->name() : QString();
    ref_ = std::move(ref);
    text_ = std::move(text);
}

void NameImpl::setFormula(QString formula) {
    ref_.reset();
    text_ = std::move(formula);
}

void NameImpl::rowsDeleted(const SheetImpl& sheet, const RowDeletion& deletion) {
    // Only references into the sheet that lost rows are touched.
    if (!ref_ || ref_->sheet.lock().get() != &sheet) return;
    std::vector<std::optional<CellRect>> moved;
    bool broken = false;
    for (const auto& a : ref_->areas) {
        moved.push_back(deletion.area(a));
        broken = broken || !moved.back();
    }
    if (!broken) {
        std::vector<CellRect> areas;
        for (const auto& m : moved) areas.push_back(*m);
        // Dropping the text makes refersTo rebuild from the shifted areas.
        if (areas != ref_->areas) {
            ref_->areas = std::move(areas);
            text_.clear();
        }
        return;
    }
    // An area whose rows are all gone turns the whole name into a broken reference.
    QStringList parts;
    // Lost areas read #REF! after the sheet name, and others keep their shifted addresses. As a
    // formula, the name stops following later deletions.
    for (const auto& m : moved)
        parts << quoteSheetName(sheet.name()) + '!' +
                     (m ? formatAddress(*m) : QStringLiteral("#REF!"));
    setFormula('=' + parts.join(','));
}

// --- workbooks ---

std::vector<std::shared_ptr<office::Sheet>> WorkbookImpl::sheets() const {
    return {sheets_.begin(), sheets_.end()};
}

std::vector<std::shared_ptr<office::Name>> WorkbookImpl::names() const {
    return {names_.begin(), names_.end()};
}

std::shared_ptr<SheetImpl> WorkbookImpl::findSheet(const QString& name) const {
    for (const auto& s : sheets_)
        if (sameName(s->name(), name)) return s;
    return nullptr;
}

std::shared_ptr<SheetImpl> WorkbookImpl::appendSheet(QString name, int type) {
    // Appends with no write, protection or name check and leaves the active sheet alone.
    auto s = std::make_shared<SheetImpl>(weak_from_this(), std::move(name), type);
    sheets_.push_back(s);
    return s;
}

std::shared_ptr<office::Sheet> WorkbookImpl::addWorksheet() {
    requireWritable();
    if (protectStructure_) refuse(QStringLiteral("Workbook is protected and cannot be changed."));
    // Takes the lowest free SheetN. The sheet is inserted before the active sheet, or first when
    // none is active, and becomes active.
    int n = 1;
    while (findSheet(QStringLiteral("Sheet%1").arg(n))) ++n;
    auto s = std::make_shared<SheetImpl>(weak_from_this(), QStringLiteral("Sheet%1").arg(n),
                                         xlWorksheet);
    auto active = active_.lock();
    auto at = std::find(sheets_.begin(), sheets_.end(), active);
    sheets_.insert(at == sheets_.end() ? sheets_.begin() : at, s);
    active_ = s;
    return s;
}

void WorkbookImpl::requireWritable() const {
    if (readOnly_)
        refuse(QStringLiteral("The workbook %1 is open read-only, and Corvane has to change it. "
                              "Open it for editing (or work on a copy) and try again.")
                   .arg(name_));
}

// Names are found by their scope and their name in any case, without a walk over all of them:
// a workbook may hold tens of thousands.
QString WorkbookImpl::nameKey(const QString& name, const SheetImpl* scope) {
    // The scope's address in hex plus the case-folded name. Same-spelled workbook and sheet names
    // stay apart, while "Tax" and "TAX" share a key.
    return QString::number(reinterpret_cast<quintptr>(scope), 16) + QChar('|') +
           name.toCaseFolded();
}

NameImpl* WorkbookImpl::findNameIn(const QString& name, const SheetImpl* scope) const {
    const auto it = nameIndex_.constFind(nameKey(name, scope));
    return it == nameIndex_.constEnd() ? nullptr : names_[*it].get();
}

std::shared_ptr<NameImpl> WorkbookImpl::putName(const QString& name,
                                                const std::shared_ptr<SheetImpl>& scope,
                                                bool visible) {
    auto n = std::make_shared<NameImpl>(weak_from_this(), name, scope, visible);
    const QString key = nameKey(name, scope.get());
    // An existing key is replaced in place, keeping its position and index entry.
    if (const auto it = nameIndex_.constFind(key); it != nameIndex_.constEnd()) {
        names_[*it] = n;
        return n;
    }
    nameIndex_.insert(key, static_cast<qsizetype>(names_.size()));
    names_.push_back(n);
    return n;
}

void WorkbookImpl::addName(const QString& name, const QString& refersToR1C1) {
    requireWritable();
    const QString invalidName = QStringLiteral("The syntax of this name isn't correct.");
    QString local = name;
    std::shared_ptr<SheetImpl> scope;
    // Text before the last ! scopes the name. A quoted sheet like 'It''s'!X loses its quotes and
    // doubled apostrophes. An unknown sheet invalidates the name.
    if (int bang = name.lastIndexOf('!'); bang >= 0) {
        QString sheet = name.left(bang);
        if (sheet.size() >= 2 && sheet.startsWith('\'') && sheet.endsWith('\''))
            sheet =
                sheet.mid(1, sheet.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        scope = findSheet(sheet);
        if (!scope) refuse(invalidName);
        local = name.mid(bang + 1);
    }
    if (!validDefinedName(local)) refuse(invalidName);

    QString formula = refersToR1C1.trimmed();
    // Without a leading =, the value becomes a text constant: abc is stored as ="abc".
    if (!formula.startsWith('=')) formula = QStringLiteral("=\"%1\"").arg(formula);
    if (auto ref = parseReference(formula, Notation::R1C1)) {
        // A sheetless R1C1 reference resolves on the active sheet and must land on a worksheet.
        auto sheet = ref->sheet.isEmpty() ? activeSheetImpl() : findSheet(ref->sheet);
        if (!sheet || sheet->type() != xlWorksheet)
            refuse(QStringLiteral("The formula contains an error."));
        putName(local, scope, true)->setReference({sheet, ref->areas});
        return;
    }
    // Other formulas naming a sheet are refused unless they hold #REF! or a parenthesis.
    if (formula.contains('!') && !formula.contains(QLatin1String("#REF!")) &&
        !formula.contains('('))
        refuse(QStringLiteral("The formula contains an error."));
    putName(local, scope, true)->setFormula(formula);
}

void WorkbookImpl::rowsDeleted(SheetImpl& sheet, const RowDeletion& deletion) {
    for (auto& n : names_) n->rowsDeleted(sheet, deletion);
    for (auto& s : sheets_) {
        for (auto& co : s->chartList()) {
            auto& data = co->chartImpl()->data;
            // Most charts plot their own sheet; only those can be hit without a sheet name.
            if (data.source.isEmpty() || (s.get() != &sheet && !data.source.contains('!')))
                continue;
            // Embedded sources without a sheet name resolve against the sheet holding the chart.
            data.source = shiftedSource(data.source, s->name(), sheet, deletion);
        }
        // With no own sheet passed, only chart-sheet sources that name the changed sheet move.
        if (auto c = s->chartSheetChart())
            c->data.source = shiftedSource(c->data.source, {}, sheet, deletion);
    }
}

void WorkbookImpl::sheetRenamed(const SheetImpl& sheet, const QString& oldName) {
    for (auto& s : sheets_) {
        for (auto& co : s->chartList()) {
            auto& data = co->chartImpl()->data;
            data.source = renamedSource(data.source, oldName, sheet.name());
        }
        if (auto c = s->chartSheetChart())
            c->data.source = renamedSource(c->data.source, oldName, sheet.name());
    }
}

void WorkbookImpl::removeSheet(const SheetImpl& sheet) {
    const QString failed = QStringLiteral("Delete method of Worksheet class failed");
    // Structure protection blocks deletion; SheetImpl::remove makes the write check.
    if (protectStructure_) refuse(failed);
    const auto at = std::find_if(sheets_.begin(), sheets_.end(),
                                 [&](const auto& s) { return s.get() == &sheet; });
    if (at == sheets_.end()) gone();
    // A workbook keeps at least one visible sheet.
    auto next = neighbourVisible(sheet);
    // The last visible sheet cannot go, but a hidden sheet can. The neighbour takes over as
    // active.
    if (!next && sheet.visible() == xlSheetVisible) refuse(failed);
    if (active_.lock().get() == &sheet) active_ = next;
    sheets_.erase(at);
}

std::shared_ptr<SheetImpl> WorkbookImpl::neighbourVisible(const SheetImpl& sheet) const {
    auto at = std::find_if(sheets_.begin(), sheets_.end(),
                           [&](const auto& s) { return s.get() == &sheet; });
    if (at == sheets_.end()) return nullptr;
    // The next visible sheet to the right wins, then the nearest one to the left.
    for (auto it = std::next(at); it != sheets_.end(); ++it)
        if ((*it)->visible() == xlSheetVisible) return *it;
    for (auto it = at; it != sheets_.begin();)
        if ((*--it)->visible() == xlSheetVisible) return *it;
    return nullptr;
}

// --- the application ---

std::vector<std::shared_ptr<office::Workbook>> ExcelApp::workbooks() const {
    return {workbooks_.begin(), workbooks_.end()};
}

Selection ExcelApp::selection() const {
    Selection out;
    auto wb = active_.lock();
    auto sheet = wb ? wb->activeSheetImpl() : nullptr;
    if (!sheet) return out;
    const auto& sel = sheet->selection;
    // A chart sheet's selection is always its chart, either the area or a part.
    if (sheet->type() == xlChart) {
        out.kind = sel.kind == Selection::Kind::ChartPart ? Selection::Kind::ChartPart
                                                          : Selection::Kind::ChartArea;
        out.chart = sheet->chartSheetChart();
        out.chartName = sheet->name();
        out.part = sel.part;
        return out;
    }
    switch (sel.kind) {
        case Selection::Kind::Range:
            out.kind = sel.kind;
            out.range = Range(sheet, sel.areas);
            break;
        case Selection::Kind::ChartArea:
        case Selection::Kind::ChartPart:
            // Resolved by listed name. If that object is gone, out.kind is left unset.
            if (auto* co = sheet->findChartObject(sel.chart)) {
                out.kind = sel.kind;
                out.chart = co->chart();
                out.chartName = co->name();
                out.part = sel.part;
            }
            break;
        case Selection::Kind::Shape:
            out.kind = sel.kind;
            out.shapeName = sel.shape;
            break;
        case Selection::Kind::None:
            break;
    }
    return out;
}

void ExcelApp::setScreenUpdating(bool on) {
    // Every call is logged, even when the setting does not change.
    screenLog_.push_back(on);
    screenUpdating_ = on;
}

QString ExcelApp::getOpenFilename(const QString&, const QString&) {
    // The preset name, or the text False when none is set.
    return openFilename.value_or(QStringLiteral("False"));
}

std::shared_ptr<office::Workbook> ExcelApp::openWorkbook(const QString& fileName) {
    for (const auto& wb : workbooks_) {
        // An already open workbook with this full name is only activated.
        if (wb->fullName() == fileName) {
            active_ = wb;
            return wb;
        }
    }
    auto it = files.find(fileName);
    if (it == files.end())
        refuse(QStringLiteral(
                   "Sorry, we couldn't find %1. Is it possible it was moved, renamed or deleted?")
                   .arg(fileName));
    auto wb = it->second;
    // Same short names, in any case, are refused even from different paths.
    for (const auto& open : workbooks_)
        if (sameName(open->name(), wb->name()))
            refuse(
                QStringLiteral(
                    "A document with the name '%1' is already open. You cannot open two documents "
                    "with the same name, even if the documents are in different folders.")
                    .arg(wb->name()));
    // Moves from the available files to the open list and becomes active.
    files.erase(it);
    workbooks_.push_back(wb);
    active_ = wb;
    return wb;
}

void ExcelApp::run(const QString& macro) {
    auto it = macros.find(macro);
    if (it == macros.end())
        refuse(
            QStringLiteral(
                "Cannot run the macro '%1'. The macro may not be available in this workbook or all "
                "macros may be disabled.")
                .arg(macro));
    // A macro with a file to open passes it to powerPoint when that object still exists.
    macroCalls_.push_back(macro);
    if (it->second.opens)
        if (auto pp = powerPoint.lock()) pp->open(*it->second.opens);
}

QString ExcelApp::rept(const QString& text, int times) const {
    if (times < 0)
        refuse(QStringLiteral("Unable to get the Rept property of the WorksheetFunction class"));
    return text.repeated(times);
}

QString ExcelApp::substitute(const QString& text, const QString& oldText,
                             const QString& newText) const {
    // An empty search text changes nothing; otherwise all case-sensitive matches are replaced.
    if (oldText.isEmpty()) return text;
    return QString(text).replace(oldText, newText, Qt::CaseSensitive);
}

QString ExcelApp::trim(const QString& text) const {
    return office::worksheetTrim(text);
}

double ExcelApp::min(const std::vector<double>& values) const {
    // An empty list gives 0.
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

double ExcelApp::max(const std::vector<double>& values) const {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

std::shared_ptr<WorkbookImpl> ExcelApp::newWorkbook(QString name, QString fullName) {
    // Linked to the application but not added to its open list.
    return std::make_shared<WorkbookImpl>(weak_from_this(), std::move(name), std::move(fullName));
}

}  // namespace office::memory
