#include "statesheet/StateSheet.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <unordered_set>

#include "office/Error.h"
#include "platform/Prompt.h"

namespace statesheet {

namespace {

using office::Value;

const QString ProtectionWarning = QStringLiteral(
    "              The workbook looks protected\r\rPlease remove the protection and reopen "
    "Corvane\rAfter that you may reprotect the workbook.\rThe message will not longer appear");

// Longest row-deletion address handed to the office in one call: the longest reference a
// formula can hold.
constexpr int MaxAddressLength = 8192;

std::shared_ptr<office::Sheet> stateSheet(office::Workbook& wb) {
    auto s = wb.worksheet(StateSheetName);
    if (!s) throw office::Error(office::errors::NotFound, QStringLiteral("Subscript out of range"));
    return s;
}

int storedRowCount(office::Sheet& sheet) {
    return sheet.currentRegion(1, 1).bottom;
}

Value text(const QString& s) {
    return s.isEmpty() ? Value{} : Value{s};
}

// Numbers stay numbers in the number-formatted columns.
Value numberOrText(const QString& s) {
    bool ok = false;
    double d = s.toDouble(&ok);
    return ok ? Value{d} : text(s);
}

office::Row itemColumns(const inventory::Item& item) {
    return {text(item.name),     text(item.sheet), text(item.slide), Value{double(item.sheetOrder)},
            Value{item.checked}, text(item.type),  text(item.order), text(item.key)};
}

std::unordered_set<QString> keysOf(const inventory::ItemTable& items) {
    std::unordered_set<QString> keys;
    keys.reserve(items.size());
    for (const auto& it : items) keys.insert(it.key);
    return keys;
}

// Areas of consecutive stale rows, split so no address passes what the office takes at once.
std::vector<std::vector<office::CellRect>> deletionChunks(const std::vector<int>& rows) {
    std::vector<office::CellRect> areas;
    for (int r : rows) {
        if (!areas.empty() && areas.back().bottom + 1 == r)
            areas.back().bottom = r;
        else
            areas.push_back(office::CellRect{r, 1, r, 1});
    }
    std::vector<std::vector<office::CellRect>> chunks;
    int length = 0;
    for (const auto& a : areas) {
        const int add = static_cast<int>(office::formatAddress(a).size()) + 1;
        if (chunks.empty() || length + add > MaxAddressLength) {
            chunks.emplace_back();
            length = 0;
        }
        chunks.back().push_back(a);
        length += add;
    }
    return chunks;
}

// The item is new when no stored row has its key.
void MarkIfNew(inventory::Item& item, const std::unordered_set<QString>& storedKeys) {
    if (!storedKeys.contains(item.key)) item.order = inventory::OrderNew;
}

// The first reserved name covers columns A to H of the state sheet. One that points anywhere else
// (a hand edit, a name of the user's own) is put back, so nothing ever follows it into the user's
// cells; a workbook that refuses the repair keeps the name as it is.
void RepairReservedName(office::Workbook& wb) {
    bool home = false;
    office::ignoreErrors([&] {
        if (auto n = wb.findName(ReservedName1)) {
            const office::Range r = n->refersToRange();
            const auto& a = r.first();
            home = r.worksheet().name() == StateSheetName && r.areaCount() == 1 && a.top == 1 &&
                   a.left == 1 && a.right == col::Key;
        }
    });
    if (!home) office::ignoreErrors([&] { wb.addName(ReservedName1, ReservedName1Formula); });
}

void selectStartSheet(office::OfficeContext& office) {
    if (auto s = office.workbook->sheet(office.startSheetName)) s->select();
}

bool allEmpty(const office::Grid& grid) {
    return std::all_of(grid.begin(), grid.end(), [](const office::Row& row) {
        return std::all_of(row.begin(), row.end(),
                           [](const Value& v) { return office::isEmpty(v); });
    });
}

}  // namespace

bool SheetExists(const office::Workbook* workbook, const QString& name) {
    if (!workbook) return false;
    try {
        auto s = workbook->worksheet(name);
        return s && !s->name().isEmpty();
    } catch (const office::Error&) {
        return false;
    }
}

bool OpenMainForm(office::OfficeContext& office, platform::Prompt& prompt,
                  const std::function<void()>& showForm) {
    auto& wb = *office.workbook;
    office.excel->setScreenUpdating(true);
    const bool exists = SheetExists(&wb, StateSheetName);
    if (!exists && wb.protectStructure()) {
        prompt.warn(ProtectionWarning);
        return false;
    }
    if (!exists) {
        // Hidden at once, before it is formatted: on a desktop its tab would show meanwhile.
        auto sheet = wb.addVeryHiddenWorksheet(StateSheetName);
        wb.addName(ReservedName1, ReservedName1Formula);
        sheet->range(QStringLiteral("A:H")).setNumberFormat(QStringLiteral("@"));
        sheet->range(QStringLiteral("D:E")).setNumberFormat(QStringLiteral("0"));
        wb.addName(ReservedName2, ReservedName2Formula);
    }
    if (showForm) showForm();
    return true;
}

namespace {

void syncStateSheet(Session& s, office::Sheet& sheet) {
    auto& excel = *s.office.excel;
    auto& wb = *s.office.workbook;

    excel.setScreenUpdating(true);
    s.progress.setTotal(s.office.itemCount);
    s.office.itemCount = 0;
    excel.setScreenUpdating(false);

    if (office::isEmpty(sheet.cell(1, col::Name))) s.flags.firstUse = true;

    // A sheet written without item keys cannot be matched: start again as on first use.
    // The state sheet stays hidden throughout: its cells are written and cleared where it is,
    // so its tab never shows while the list loads.
    bool cleared = false;
    if (!s.flags.firstUse && office::isEmpty(sheet.cell(1, col::Key))) {
        sheet.cells().clearContents();
        cleared = true;
    }

    s.progress.showBar();

    // The inventory wants a worksheet active; remember the chart sheet to come back to. Only
    // a visible worksheet can be selected, and the state sheet is not the user's to see.
    if (auto active = wb.activeSheet(); active && active->type() != office::xlWorksheet) {
        s.flags.startChartSheetName = active->name();
        const auto sheets = wb.sheets();
        for (int i = 1; i <= std::min<int>(1500, static_cast<int>(sheets.size())); ++i) {
            const auto& candidate = sheets[i - 1];
            if (candidate->type() == office::xlWorksheet &&
                candidate->visible() == office::xlSheetVisible &&
                candidate->name() != StateSheetName) {
                candidate->select();
                break;
            }
        }
    }

    // Keys already stored, looked up once instead of rescanning column H per item.
    std::unordered_set<QString> storedKeys;
    if (!s.flags.firstUse) {
        const int rows = storedRowCount(sheet);
        for (const auto& row : sheet.read(office::CellRect{1, col::Key, rows, col::Key}))
            storedKeys.insert(office::toText(row[0]));
    }
    s.items.clear();
    std::optional<inventory::NameList> read;
    if (!s.names) read = inventory::NameList::read(wb);
    inventory::BuildItemTable(wb, s.names ? *s.names : *read, s.items, [&](inventory::Item& item) {
        if (!s.flags.firstUse) MarkIfNew(item, storedKeys);
        s.progress.advance();
    });
    s.office.itemCount = static_cast<int>(s.items.size());

    // Nothing but this run's clearing has changed the first cell since it was read above.
    if (s.flags.firstUse || cleared) {
        s.flags.firstUse = true;
        office::Grid grid;
        grid.reserve(s.items.size());
        for (const auto& item : s.items) grid.push_back(itemColumns(item));
        if (!grid.empty()) sheet.write(1, 1, grid);
    } else {
        const int rows = storedRowCount(sheet);
        office::Grid grid;
        for (const auto& item : s.items) {
            if (item.order != inventory::OrderNew) continue;
            grid.push_back({text(item.name), text(item.sheet), text(item.slide),
                            Value{double(item.sheetOrder)}, Value{true}, text(item.type),
                            Value{double(rows + 1)}, text(item.key)});
        }
        if (!grid.empty()) sheet.write(rows + 1, 1, grid);
    }
    excel.setScreenUpdating(true);
}

// The kept cells and the stored layout stay where they are while the rows go.
void deleteStaleRows(office::Sheet& sheet, const std::vector<int>& stale) {
    const office::CellRect kept{2, 10, 2, 16};    // J2:P2
    const office::CellRect layout{1, 15, 1, 18};  // O1:R1, the stored layout
    // Both in one read of J1:R2.
    const office::Grid both = sheet.read(office::CellRect{1, kept.left, 2, layout.right});
    const office::Grid keptValues{office::Row(both[1].begin(), both[1].begin() + kept.columns())};
    const office::Grid layoutValues{
        office::Row(both[0].begin() + (layout.left - kept.left), both[0].end())};
    if (!allEmpty(keptValues)) sheet.clearContents(kept);
    // Bottom chunk first, so the row numbers of the chunks above stay valid. Deleted where they
    // are: selecting them would show the hidden sheet.
    auto chunks = deletionChunks(stale);
    for (auto it = chunks.rbegin(); it != chunks.rend(); ++it) sheet.deleteRows(*it);
    sheet.write(layout.top, layout.left, layoutValues);
    sheet.write(kept.top, kept.left, keptValues);
}

void purgeStaleRows(Session& s, office::Sheet& sheet) {
    if (auto used = sheet.usedRange()) {
        const auto keys = keysOf(s.items);
        std::vector<int> stale;
        const auto column =
            sheet.read(office::CellRect{used->top, col::Key, used->bottom, col::Key});
        for (int i = 0; i < static_cast<int>(column.size()); ++i)
            if (!keys.contains(office::toText(column[i][0]))) stale.push_back(used->top + i);
        if (!stale.empty()) deleteStaleRows(sheet, stale);
    }
    // A sheet the user showed by hand is hidden again; one still hidden is left as it is.
    if (sheet.visible() != office::xlSheetVeryHidden) sheet.setVisible(office::xlSheetVeryHidden);
}

std::vector<StoredRow> readStoredRows(office::Sheet& sheet) {
    std::vector<StoredRow> out;
    const int rows = storedRowCount(sheet);
    const auto grid = sheet.read(office::CellRect{1, 1, rows, col::Caption});
    if (office::isEmpty(grid[0][col::Name - 1]) && office::isEmpty(grid[0][col::Key - 1]))
        return out;
    out.reserve(grid.size());
    for (int i = 0; i < static_cast<int>(grid.size()); ++i) {
        const auto& g = grid[i];
        auto t = [&](int c) { return office::toText(g[c - 1]); };
        StoredRow r;
        r.row = i + 1;
        r.name = t(col::Name);
        r.sheet = t(col::Sheet);
        r.slide = t(col::Slide);
        r.sheetOrder = t(col::SheetOrder);
        r.checked = office::toBool(g[col::Checked - 1]);
        r.type = t(col::Type);
        r.order = t(col::Order);
        r.key = t(col::Key);
        r.caption = t(col::Caption);
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace

void SyncStateSheet(Session& s) {
    syncStateSheet(s, *stateSheet(*s.office.workbook));
}

void PurgeStaleRows(Session& s) {
    purgeStaleRows(s, *stateSheet(*s.office.workbook));
}

std::vector<StoredRow> readStoredRows(office::Workbook& wb) {
    return readStoredRows(*stateSheet(wb));
}

void FillListFromStateSheet(Session& s, ListSink& list) {
    auto& excel = *s.office.excel;
    auto& wb = *s.office.workbook;
    excel.setScreenUpdating(false);
    // Names are read once: the fill and the multi-area test below share them.
    std::optional<inventory::NameList> read;
    const inventory::NameList& names =
        s.names ? *s.names : read.emplace(inventory::NameList::read(wb));
    Session withNames = s;
    withNames.names = &names;
    // Looked up once for the three steps.
    const auto sheet = stateSheet(wb);
    try {
        syncStateSheet(withNames, *sheet);
        purgeStaleRows(withNames, *sheet);
    } catch (const office::Error&) {
        // Both leave the sheet visible while they work: a failure must not leave it so.
        office::ignoreErrors([&] { sheet->setVisible(office::xlSheetVeryHidden); });
        throw;
    }

    for (StoredRow& row : readStoredRows(*sheet)) {
        if (row.type == inventory::TypeRange)
            row.multiArea = inventory::isMultiAreaRange(names, row.sheet, row.name);
        list.addRow(row);
    }

    const int checked = list.checkedCount();
    const int total = static_cast<int>(s.items.size());
    list.setSelectAll(checked == 0 ? 0 : checked == total ? 1 : 2);

    selectStartSheet(s.office);
    excel.setScreenUpdating(true);
    list.showPreview();
}

void SaveListToStateSheet(office::Workbook& wb, const std::vector<StoredRow>& rows) {
    auto sheet = stateSheet(wb);
    RepairReservedName(wb);
    // Columns A to H, as the reserved name covers them; captions in T and everything else stay.
    sheet->clearContents(office::CellRect{1, 1, office::MaxRows, col::Key});
    office::Grid items, captions;
    items.reserve(rows.size());
    captions.reserve(rows.size());
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const auto& r = rows[i];
        items.push_back({text(r.name), text(r.sheet), text(r.slide), numberOrText(r.sheetOrder),
                         Value{r.checked}, text(r.type), Value{double(i + 1)}, text(r.key)});
        captions.push_back({text(r.caption)});
    }
    if (rows.empty()) return;
    sheet->write(1, 1, items);
    sheet->write(1, col::Caption, captions);
}

}  // namespace statesheet
