#pragma once

// The main form's list as every export reads it: rows from top to bottom, each with its text,
// seven cells and its check box.

#include <QString>
#include <QStringList>
#include <functional>

#include "inventory/Locate.h"
#include "office/Linking.h"

namespace run {

struct ListRow {
    QString text;       // the name, or "{Chart Sheet}"
    QStringList cells;  // sheet, slide number, sheet order, caption, type, order, key
    bool checked = false;

    QString cell(int index) const {
        return index >= 1 && index <= cells.size() ? cells[index - 1] : QString();
    }
    QString sheet() const { return cell(1); }
    QString slide() const { return cell(2); }
    QString sheetOrder() const { return cell(3); }
    QString caption() const { return cell(4); }
    QString type() const { return cell(5); }
    QString order() const { return cell(6); }
    QString key() const { return cell(7); }
};

class ItemList {
  public:
    virtual ~ItemList() = default;
    virtual int rowCount() const = 0;
    virtual ListRow row(int index) const = 0;  // 0 is the top row
    virtual int selectedRow() const = 0;       // -1 when none is selected
    virtual void selectRow(int index) = 0;
};

int countChecked(const ItemList& list);

inline const QString SlideNumberTooHigh = QStringLiteral(
    "At least one Slide Number in the list is greater\rthan the number of slides in the PowerPoint "
    "file.\rExport can't take place ");

// An export to predefined slides: the checked rows that have a slide number, and the warning
// that stops it when one of those numbers, rounded to a whole number (halves to the even
// neighbour), is greater than the presentation's slide count. A slide count below 0 stands for
// one that could not be read: no number is then too high.
struct PredefinedSlides {
    int exportCount = 0;
    QString warning;  // empty, or SlideNumberTooHigh
};
PredefinedSlides countPredefinedSlides(const ItemList& list, int slideCount);

// The workbook object the row names; throws office::Error as inventory::LocateItem.
inventory::Located locate(office::Workbook* workbook, const ListRow& row);
inventory::Located locate(office::Workbook* workbook, const ListRow& row,
                          inventory::ReadItems& read);

// What an export that stopped at `row` says: the item, by name and sheet, and why.
QString stoppedAt(const ListRow& row, const QString& why);

// What a linked export must say before it changes anything: the office's reason (`why` of each
// kind, empty when it can link it) and the checked items it cannot link, one a line; empty when
// it can link every checked item.
QString linkRefusal(const ItemList& list, const std::function<QString(office::LinkedItem)>& why);

}  // namespace run
