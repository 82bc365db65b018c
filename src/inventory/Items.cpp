#include "inventory/Items.h"

#include "inventory/Locate.h"
#include "office/Error.h"
#include "office/WorksheetText.h"

namespace inventory {

namespace {

bool isReservedName(const QString& name) {
    return name == ReservedName1 || name == ReservedName2 || name == ReservedName3;
}

void append(ItemTable& table, Item item, const AfterRow& afterRow) {
    if (static_cast<int>(table.size()) >= MaxItems) throw TooManyItems();
    item.key = itemKey(item.name, item.sheet);
    table.push_back(std::move(item));
    if (afterRow) afterRow(table.back());
}

// A sheet's order as the user counts the sheets: its Index without the state sheet, which the
// program inserts before the user's active sheet, hidden.
class SheetOrder {
  public:
    explicit SheetOrder(const office::Workbook& wb) {
        if (auto state = wb.sheet(StateSheetName)) stateIndex_ = state->index();
    }
    int operator()(int index) const {
        return stateIndex_ && index > stateIndex_ ? index - 1 : index;
    }

  private:
    int stateIndex_ = 0;
};

void CollectEmbeddedCharts(office::Workbook& wb, const SheetOrder& order, ItemTable& table,
                           const AfterRow& afterRow) {
    for (const auto& ws : wb.worksheets()) {
        if (ws->visible() != office::xlSheetVisible) continue;
        const auto charts = ws->chartObjects();
        if (charts.empty()) continue;
        const QString sheet = ws->name();
        const int index = order(ws->index());
        // Hidden chart objects are items too.
        for (const auto& co : charts)
            append(table, Item{co->name(), sheet, {}, index, true, TypeEmbedded, {}, {}}, afterRow);
    }
}

void CollectChartSheets(office::Workbook& wb, const SheetOrder& order, ItemTable& table,
                        const AfterRow& afterRow) {
    for (const auto& cs : wb.charts()) {
        if (cs->visible() != office::xlSheetVisible) continue;
        append(table,
               Item{ChartSheetText, cs->name(), {}, order(cs->index()), true, TypeChart, {}, {}},
               afterRow);
    }
}

// What the name loop needs of a sheet, read once per sheet.
struct SheetFacts {
    QString name;
    bool visible = false;
    int index = 0;
};

// Errors are ignored name by name: a name that cannot be resolved is skipped.
void CollectNamedRanges(office::Workbook& wb, const SheetOrder& order, const NameList& names,
                        ItemTable& table, const AfterRow& afterRow) {
    if (names.entries().empty()) return;
    // A name's range must lie in this workbook: on one of its sheets.
    std::unordered_map<const office::Sheet*, std::optional<SheetFacts>> sheets;
    try {
        for (const auto& sheet : wb.sheets()) sheets.emplace(sheet.get(), std::nullopt);
    } catch (const office::Error&) {
        return;
    }
    for (const auto& n : names.entries()) {
        Item item;
        try {
            if (!n.range) continue;
            const auto found = sheets.find(n.range->sheet().get());
            if (found == sheets.end()) continue;
            auto& facts = found->second;
            if (!facts) {
                const office::Sheet& sheet = n.range->worksheet();
                facts = SheetFacts{sheet.name(), sheet.visible() == office::xlSheetVisible,
                                   order(sheet.index())};
            }
            // The reserved names are ours even when edited to point elsewhere.
            if (!n.visible || facts->name == StateSheetName || isReservedName(n.fullName)) continue;
            if (!facts->visible) continue;
            item = Item{n.fullName.contains('!') ? nameWithoutSheet(n.fullName) : n.fullName,
                        facts->name,
                        {},
                        facts->index,
                        true,
                        TypeRange,
                        {},
                        {}};
        } catch (const office::Error&) {
            continue;
        }
        append(table, std::move(item), afterRow);
    }
}

int countCharts(office::Workbook& wb) {
    int count = 0;
    for (const auto& ws : wb.worksheets()) count += ws->chartObjectCount();
    return count + static_cast<int>(wb.charts().size());
}

}  // namespace

NameList::NameList(std::vector<office::NameEntry> entries) : entries_(std::move(entries)) {
    index_.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i)
        index_.emplace(entries_[i].fullName.toCaseFolded(), i);  // the first of a name stays
}

NameList NameList::read(office::Workbook& workbook, const std::function<void()>& step) {
    try {
        return NameList(workbook.readNames(step));
    } catch (const office::Error&) {
        return {};
    }
}

const office::NameEntry* NameList::find(const QString& fullName) const {
    const auto it = index_.find(fullName.toCaseFolded());
    return it == index_.end() ? nullptr : &entries_[it->second];
}

int CountItems(office::Excel& excel, office::Workbook& wb) {
    NameList names;
    return CountItems(excel, wb, names);
}

int CountItems(office::Excel& excel, office::Workbook& wb, NameList& names, const ReadStep& step) {
    excel.setScreenUpdating(true);
    names = {};
    // Too many names is told by their number, before anything is read one by one: more than
    // the table holds besides the program's own.
    int declared = 0;
    office::ignoreErrors([&] { declared = wb.nameCount(); });
    if (declared - ReservedNameCount > MaxItems) return declared;
    int count = countCharts(wb);
    int done = 0;
    names = NameList::read(wb, [&] {
        if (step) step(++done, declared);
    });
    for (const auto& n : names.entries())
        if (n.range && !isReservedName(n.fullName)) ++count;
    excel.setScreenUpdating(true);
    return count;
}

void BuildItemTable(office::Workbook& workbook, ItemTable& table, const AfterRow& afterRow) {
    BuildItemTable(workbook, NameList::read(workbook), table, afterRow);
}

void BuildItemTable(office::Workbook& workbook, const NameList& names, ItemTable& table,
                    const AfterRow& afterRow) {
    const SheetOrder order(workbook);
    CollectEmbeddedCharts(workbook, order, table, afterRow);
    CollectChartSheets(workbook, order, table, afterRow);
    CollectNamedRanges(workbook, order, names, table, afterRow);
}

// Worked out here: through the office's worksheet functions it took three calls a name.
QString nameWithoutSheet(const QString& name) {
    const qsizetype len = name.size();
    return office::worksheetTrim(QString(name).replace('!', QString(len, ' ')).right(len));
}

bool isMultiAreaRange(office::Workbook& workbook, const QString& sheet, const QString& name) {
    try {
        return LocateItem(&workbook, name, sheet, TypeRange).range->areaCount() > 1;
    } catch (const office::Error&) {
        return false;
    }
}

bool isMultiAreaRange(const NameList& names, const QString& sheet, const QString& name) {
    const auto* n = names.find(office::quoteSheetName(sheet) + '!' + name);
    if (!n) n = names.find(name);
    return n && n->range && n->range->areaCount() > 1;
}

}  // namespace inventory
