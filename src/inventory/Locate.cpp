#include "inventory/Locate.h"

#include "inventory/Items.h"
#include "office/Address.h"
#include "office/Error.h"

namespace inventory {

Located::Kind kindOf(const QString& name, const QString& type) {
    if (name == ChartSheetText) return Located::Kind::ChartSheet;
    if (type == TypeEmbedded) return Located::Kind::ChartObject;
    return Located::Kind::Range;
}

Located LocateItem(office::Workbook* workbook, const QString& name, const QString& sheet,
                   const QString& type) {
    if (!workbook)
        throw office::Error(office::errors::ObjectNotSet,
                            QStringLiteral("Object variable or With block variable not set"));
    Located item;
    item.kind = kindOf(name, type);
    item.sheet = workbook->sheet(sheet);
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
            for (const auto& co : item.sheet->chartObjects())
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
