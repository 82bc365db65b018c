/*
 * Implements the helpers that sit over the abstract sheet, workbook and application members. A
 * Range holds a shared sheet and its areas, and passes each operation to that sheet, either for
 * the first area or for every area. Sheet builds ranges from addresses or rectangles through
 * shared_from_this, so a sheet must already be owned by a shared_ptr. Workbook filters and
 * searches its sheets and names without regard to case. Excel resolves a reference as a defined
 * name, an address, or a sheet-qualified name, and reports failure as office::Error.
 */
#include "office/Excel.h"

#include "office/Error.h"

namespace office {

namespace {
// Each reference that cannot be resolved is reported as the office refusing, errors::Application,
// with the text that failed.
[[noreturn]] void badReference(const QString& what) {
    throw Error(errors::Application, QStringLiteral("Method 'Range' failed: %1").arg(what));
}
}  // namespace

Range::Range(std::shared_ptr<Sheet> sheet, std::vector<CellRect> areas)
    : sheet_(std::move(sheet)), areas_(std::move(areas)) {
    // A range without a sheet or without an area is refused here, so first() and every sheet_
    // dereference below never meet an empty vector or a null pointer.
    if (!sheet_ || areas_.empty())
        throw Error(errors::ObjectRequired, QStringLiteral("Object required"));
}

Range Range::area(int index) const {
    // Areas count from 1: with three areas, index 3 gives areas_[2] as a one-area range, while 0
    // or 4 throws errors::NotFound.
    if (index < 1 || index > areaCount())
        throw Error(errors::NotFound, QStringLiteral("Subscript out of range"));
    return Range(sheet_, {areas_[index - 1]});
}

Value Range::value() const {
    return sheet_->cell(first().top, first().left);
}
Grid Range::values() const {
    return sheet_->read(first());
}

void Range::setValue(const Value& value) const {
    // Each area gets a grid of its own size filled with the one value: a 2-row, 3-column area is
    // written as 2 rows of 3 copies.
    for (const auto& a : areas_)
        sheet_->write(a.top, a.left, Grid(a.rows(), Row(a.columns(), value)));
}

void Range::setValues(const Grid& values) const {
    sheet_->write(first().top, first().left, values);
}

Range Range::currentRegion() const {
    return Range(sheet_, {sheet_->currentRegion(first().top, first().left)});
}

Range Range::entireRows() const {
    std::vector<CellRect> rows;
    // Each area widens to columns 1 through MaxColumns over its own rows, so B3:C4 becomes rows 3
    // to 4 whole.
    for (const auto& a : areas_) rows.push_back(CellRect{a.top, 1, a.bottom, MaxColumns});
    return Range(sheet_, rows);
}

void Range::deleteEntireRows() const {
    sheet_->deleteRows(areas_);
}

void Range::clear() const {
    for (const auto& a : areas_) sheet_->clear(a);
}

void Range::clearContents() const {
    for (const auto& a : areas_) sheet_->clearContents(a);
}

QString Range::numberFormat() const {
    return sheet_->numberFormat(first().top, first().left);
}

void Range::setNumberFormat(const QString& format) const {
    for (const auto& a : areas_) sheet_->setNumberFormat(a, format);
}

void Range::select() const {
    sheet_->selectRange(areas_);
}
void Range::copy() const {
    sheet_->copyRange(first());
}
void Range::copyPicture() const {
    sheet_->copyRangePicture(first());
}

double Range::left() const {
    return sheet_->rangeGeometry(first()).left();
}
double Range::top() const {
    return sheet_->rangeGeometry(first()).top();
}
double Range::width() const {
    return sheet_->rangeGeometry(first()).width();
}
double Range::height() const {
    return sheet_->rangeGeometry(first()).height();
}

Range Sheet::range(const QString& a1) const {
    auto areas = parseA1(a1);
    if (!areas) badReference(a1);
    // shared_from_this needs the sheet to be held by a shared_ptr already; the const cast lets a
    // const helper give the Range a non-const sheet.
    return Range(std::const_pointer_cast<Sheet>(shared_from_this()), *areas);
}

Range Sheet::range(const CellRect& rect) const {
    return Range(std::const_pointer_cast<Sheet>(shared_from_this()), {rect});
}

Range Sheet::cells() const {
    return range(CellRect{1, 1, MaxRows, MaxColumns});
}

Range Sheet::usedRangeOrA1() const {
    // When usedRange() is empty, the range is built from a default-constructed CellRect.
    return range(usedRange().value_or(CellRect{}));
}

std::vector<std::shared_ptr<Sheet>> Workbook::worksheets() const {
    std::vector<std::shared_ptr<Sheet>> out;
    for (auto& s : sheets())
        if (s->type() == xlWorksheet) out.push_back(s);
    return out;
}

std::vector<std::shared_ptr<Sheet>> Workbook::charts() const {
    std::vector<std::shared_ptr<Sheet>> out;
    for (auto& s : sheets())
        if (s->type() == xlChart) out.push_back(s);
    return out;
}

std::shared_ptr<Sheet> Workbook::sheet(const QString& name) const {
    for (auto& s : sheets())
        if (s->name().compare(name, Qt::CaseInsensitive) == 0) return s;
    return nullptr;
}

std::shared_ptr<Sheet> Workbook::worksheet(const QString& name) const {
    auto s = sheet(name);
    return s && s->type() == xlWorksheet ? s : nullptr;
}

std::shared_ptr<Sheet> Workbook::addVeryHiddenWorksheet(const QString& name) {
    auto sheet = addWorksheet();
    try {
        // If hiding or naming fails, the new sheet is removed, any failure of that removal is
        // ignored, and the original error is rethrown.
        sheet->setVisible(xlSheetVeryHidden);
        sheet->setName(name);
    } catch (const Error&) {
        // No stray sheet is left behind.
        ignoreErrors([&] { sheet->remove(); });
        throw;
    }
    return sheet;
}

std::vector<NameEntry> Workbook::readNames(const std::function<void()>& step) const {
    std::vector<NameEntry> out;
    for (const auto& n : names()) {
        try {
            // Name() is read outside ignoreErrors, so a name whose Name fails is dropped; visible
            // stays false and range stays empty when their reads fail.
            NameEntry e{n, n->name(), false, std::nullopt};
            ignoreErrors([&] { e.visible = n->visible(); });
            ignoreErrors([&] { e.range = n->refersToRange(); });
            out.push_back(std::move(e));
        } catch (const Error&) {
        }
        // step runs once per name, including names that were dropped.
        if (step) step();
    }
    return out;
}

std::shared_ptr<Name> Workbook::findName(const QString& name) const {
    for (auto& n : names())
        if (n->name().compare(name, Qt::CaseInsensitive) == 0) return n;
    return nullptr;
}

std::shared_ptr<Sheet> Excel::activeSheet() const {
    auto wb = activeWorkbook();
    return wb ? wb->activeSheet() : nullptr;
}

Range Excel::range(const QString& reference) const {
    auto wb = activeWorkbook();
    if (!wb) badReference(reference);
    // A defined name is tried before an address, so a name wins over an address written the same
    // way.
    if (auto n = wb->findName(reference)) return n->refersToRange();
    auto ref = parseReference(reference);
    if (!ref) {
        // A sheet-level name written as Sheet!Name, or a workbook name seen from its sheet.
        int bang = reference.lastIndexOf('!');
        // bang > 0 skips a leading '!'. Example: 'My Sheet'!Total has its quotes stripped to My
        // Sheet, is re-quoted with quoteSheetName, and is looked up as a name.
        if (bang > 0) {
            QString sheet = reference.left(bang);
            if (sheet.startsWith('\'') && sheet.endsWith('\'') && sheet.size() >= 2)
                sheet = sheet.mid(1, sheet.size() - 2);
            if (auto n = wb->findName(quoteSheetName(sheet) + '!' + reference.mid(bang + 1)))
                return n->refersToRange();
        }
        badReference(reference);
    }
    // An address without a sheet resolves on the active sheet; a missing sheet or a chart sheet is
    // refused.
    auto sheet = ref->sheet.isEmpty() ? wb->activeSheet() : wb->sheet(ref->sheet);
    if (!sheet || sheet->type() != xlWorksheet) badReference(reference);
    return Range(sheet, ref->areas);
}

std::optional<Range> Excel::intersect(const Range& a, const Range& b) const {
    // Different sheet objects still count as one sheet when their names match exactly, and the
    // result keeps a's sheet.
    if (a.sheet() != b.sheet() && a.worksheet().name() != b.worksheet().name()) return std::nullopt;
    std::vector<CellRect> common;
    // Every pair of areas is tried, so a 2-area range against a 3-area range makes 6
    // intersections.
    for (const auto& x : a.areas())
        for (const auto& y : b.areas())
            if (auto r = office::intersect(x, y)) common.push_back(*r);
    if (common.empty()) return std::nullopt;
    return Range(a.sheet(), common);
}

}  // namespace office
