#include "run/ItemList.h"

namespace run {

int countChecked(const ItemList& list) {
    int n = 0;
    for (int i = 0; i < list.rowCount(); ++i) n += list.row(i).checked ? 1 : 0;
    return n;
}

inventory::Located locate(office::Workbook* workbook, const ListRow& row) {
    return inventory::LocateItem(workbook, row.text, row.sheet(), row.type());
}

QString stoppedAt(const ListRow& row, const QString& why) {
    return QStringLiteral("The export stopped at %1 (%2): %3").arg(row.text, row.sheet(), why);
}

}  // namespace run
