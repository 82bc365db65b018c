/*
 * Resolves a list row's name, sheet and type into a workbook object. kindOf picks the kind from
 * the name and type alone. LocateItem then finds the sheet through a ReadItems cache and,
 * depending on the kind, stops there, takes the first chart object on that sheet with the name, or
 * resolves a sheet-scoped name and then a workbook name to its range. ReadItems keeps sheets and
 * chart-object lists keyed by sheet name, so one instance shared across lookups in the same
 * workbook asks the office about each sheet once.
 */
#include "inventory/Locate.h"

#include "inventory/Items.h"
#include "office/Address.h"
#include "office/Error.h"

namespace inventory {

// The name is tested before the type, so a chart-sheet name with the type Embedded still gives
// ChartSheet.
Located::Kind kindOf(const QString& name, const QString& type) {
    if (name == ChartSheetText) return Located::Kind::ChartSheet;
    if (type == TypeEmbedded) return Located::Kind::ChartObject;
    return Located::Kind::Range;
}

std::shared_ptr<office::Sheet> ReadItems::sheet(office::Workbook& workbook, const QString& name) {
    if (const auto at = sheets_.find(name); at != sheets_.end()) return at->second;
    auto found = workbook.sheet(name);
    // A null result is stored as well, so this cache does not ask about a missing sheet again; if
    // workbook.sheet throws, nothing is stored.
    sheets_.emplace(name, found);
    return found;
}

const std::vector<std::shared_ptr<office::ChartObject>>& ReadItems::chartObjects(
    const office::Sheet& sheet, const QString& name) {
    if (const auto at = chartObjects_.find(name); at != chartObjects_.end()) return at->second;
    // The list is keyed by sheet name, not by sheet object, and std::map keeps the returned
    // reference valid as later sheets are added.
    return chartObjects_.emplace(name, sheet.chartObjects()).first->second;
}

Located LocateItem(office::Workbook* workbook, const QString& name, const QString& sheet,
                   const QString& type) {
    // This cache is discarded on return, so nothing read here serves another lookup.
    ReadItems once;
    return LocateItem(workbook, name, sheet, type, once);
}

Located LocateItem(office::Workbook* workbook, const QString& name, const QString& sheet,
                   const QString& type, ReadItems& read) {
    if (!workbook)
        throw office::Error(office::errors::ObjectNotSet,
                            QStringLiteral("Object variable or With block variable not set"));
    Located item;
    item.kind = kindOf(name, type);
    item.sheet = read.sheet(*workbook, sheet);
    if (!item.sheet)
        throw office::Error(office::errors::NotFound, QStringLiteral("Subscript out of range"));
    const auto notFound = [&] {
        return office::Error(
            office::errors::Application,
            QStringLiteral("The item could not be found: %1 (%2)").arg(name, sheet));
    };
    switch (item.kind) {
        case Located::Kind::ChartSheet:
            break;
        case Located::Kind::ChartObject:
            // Charts may share a name: the first is the one the office's collection gives.
            for (const auto& co : read.chartObjects(*item.sheet, sheet))
                if (co->name() == name) {
                    item.chartObject = co;
                    break;
                }
            if (!item.chartObject) throw notFound();
            break;
        case Located::Kind::Range: {
            // A name of that sheet first, then the workbook's own.
            auto n = workbook->findName(office::quoteSheetName(sheet) + '!' + name);
            if (!n) n = workbook->findName(name);
            if (!n) throw notFound();
            item.range = n->refersToRange();
            break;
        }
    }
    return item;
}

}  // namespace inventory
