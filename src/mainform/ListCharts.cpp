/*
 * Shows the inventory rows in an eight-column list, with a check box and an icon in the first
 * column. Rows come from stored state-sheet rows, and each item keeps a row key, an icon index and
 * the last check state seen in data roles. Programmatic changes raise suppress_, so onItemChanged
 * reports only real check toggles through rowCheckToggled. Presses on a check box go straight to
 * the delegate, while sorting and row moves rebuild or swap item data and keep the keys tied to
 * positions.
 */
#include "mainform/ListCharts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>

#include "chrome/Twips.h"
#include "inventory/Items.h"
#include "mainform/SortKeys.h"

namespace mainform {

namespace {

// The stored-row key, such as "K7", kept in column 0.
constexpr int KeyRole = Qt::UserRole + 1;
// The icon index (1, 3 or 4) the row was given, kept so it can be read back and moved with the
// row.
constexpr int IconRole = Qt::UserRole + 2;
// The last check state seen, which lets onItemChanged tell a check toggle from any other change to
// column 0.
constexpr int CheckSeenRole = Qt::UserRole + 3;

const QStringList Headers = {"Name/Type", "Excel sheet", "Slide Nb", "Sheet order",
                             "Caption",   "TypeObject",  "Order",    "Name&Sheet"};
// Widths are in twips; Slide Nb, TypeObject, Order and Name&Sheet are 0, so they keep their data
// but are not visible.
const int WidthsTwips[] = {1875, 1400, 0, 1400, 2376, 0, 0, 0};

// ImageList1: 1 chart sheet, 3 chart object, 4 named range, and the ascending arrow.
QIcon rowIcon(int index) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Index 1 and index 3 have their own drawings; 4 and any other index get the grid.
    switch (index) {
        case 1:  // a sheet with a chart on it
            p.setPen(QColor(40, 70, 140));
            p.setBrush(QColor(220, 230, 250));
            p.drawRect(1, 1, 13, 13);
            p.fillRect(4, 8, 2, 5, QColor(40, 70, 140));
            p.fillRect(7, 5, 2, 8, QColor(40, 70, 140));
            p.fillRect(10, 3, 2, 10, QColor(40, 70, 140));
            break;
        case 3:  // bars
            p.fillRect(2, 8, 3, 7, QColor(30, 120, 200));
            p.fillRect(6, 4, 3, 11, QColor(220, 110, 30));
            p.fillRect(10, 1, 3, 14, QColor(60, 160, 60));
            break;
        default:  // a grid of cells
            p.setPen(QColor(70, 70, 70));
            p.setBrush(QColor(250, 250, 230));
            p.drawRect(1, 3, 13, 10);
            p.drawLine(1, 8, 14, 8);
            p.drawLine(6, 3, 6, 13);
            break;
    }
    return QIcon(pm);
}

QIcon ascIcon() {
    QPixmap pm(10, 10);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(90, 90, 90));
    p.setPen(Qt::NoPen);
    const QPointF up[3] = {{5, 2}, {9, 8}, {1, 8}};
    p.drawPolygon(up, 3);
    return QIcon(pm);
}

}  // namespace

QColor colors::buttonText() {
    // The colour is read from the application palette at each call, so it follows a palette
    // change.
    return QGuiApplication::palette().color(QPalette::ButtonText);
}

ListCharts::ListCharts(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("listCharts"));
    setColumnCount(8);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::Box);
    // Sorting is done by SotrListView, not by the view itself.
    setSortingEnabled(false);
    auto* header = new QTreeWidgetItem;
    for (int c = 0; c < 8; ++c) {
        header->setText(c, Headers[c]);
        // Only the Name, Sheet and SheetOrder headers carry the ascending arrow.
        if (c == column::Name || c == column::Sheet || c == column::SheetOrder)
            header->setIcon(c, ascIcon());
        header->setTextAlignment(
            c, c == column::Slide || c == column::SheetOrder ? Qt::AlignCenter : Qt::AlignLeft);
    }
    setHeaderItem(header);
    // A minimum section size of 0 is what lets the zero widths below hide their columns.
    this->header()->setMinimumSectionSize(0);
    this->header()->setSectionsClickable(true);
    this->header()->setStretchLastSection(false);
    for (int c = 0; c < 8; ++c) setColumnWidth(c, chrome::twips(WidthsTwips[c]));
    setStyleSheet(QStringLiteral(
        "QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"
        "QTreeView::item:selected { background: #cfe2f7; color: black; }"));
    connect(this, &QTreeWidget::itemChanged, this, &ListCharts::onItemChanged);
}

int ListCharts::loadWidthTwips(int col) {
    // Columns outside 0..7 give 0.
    return col >= 0 && col < 8 ? WidthsTwips[col] : 0;
}

run::ListRow ListCharts::row(int index) const {
    run::ListRow r;
    auto* item = topLevelItem(index);
    if (!item) return r;
    // Column 0 goes into text and columns 1..7 fill cells in order, so cells[0] is the sheet.
    r.text = item->text(0);
    for (int c = 1; c < 8; ++c) r.cells << item->text(c);
    r.checked = item->checkState(0) == Qt::Checked;
    return r;
}

int ListCharts::selectedRow() const {
    auto* item = currentItem();
    return item ? indexOfTopLevelItem(item) : -1;
}

void ListCharts::selectRow(int index) {
    if (auto* item = topLevelItem(index)) {
        setCurrentItem(item);
        item->setSelected(true);
    }
}

QString ListCharts::cell(int index, int col) const {
    auto* item = topLevelItem(index);
    return item ? item->text(col) : QString();
}

void ListCharts::setCell(int index, int col, const QString& text) {
    if (auto* item = topLevelItem(index)) {
        // suppress_ is a counter, so nested suppressed changes still end at 0.
        ++suppress_;
        item->setText(col, text);
        --suppress_;
    }
}

bool ListCharts::isChecked(int index) const {
    auto* item = topLevelItem(index);
    return item && item->checkState(0) == Qt::Checked;
}

void ListCharts::setChecked(int index, bool checked) {
    if (auto* item = topLevelItem(index)) {
        ++suppress_;
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        // CheckSeenRole is kept in step, so this programmatic check is not later taken for a user
        // toggle.
        item->setData(0, CheckSeenRole, checked);
        --suppress_;
    }
}

QColor ListCharts::rowColor(int index) const {
    auto* item = topLevelItem(index);
    if (!item) return {};
    const QVariant fg = item->data(0, Qt::ForegroundRole);
    // A row that was never coloured reports the palette's text colour.
    return fg.isValid() ? fg.value<QBrush>().color() : palette().color(QPalette::Text);
}

void ListCharts::setRowColor(int index, const QColor& color) {
    if (auto* item = topLevelItem(index)) {
        ++suppress_;
        item->setForeground(0, color);
        --suppress_;
        // Column 0 is coloured above; ColorListviewRow colours columns 1..7.
        ColorListviewRow(index, color);
    }
}

void ListCharts::ColorListviewRow(int index, const QColor& color) {
    auto* item = topLevelItem(index);
    if (!item) return;
    ++suppress_;
    for (int c = 1; c < 8; ++c) item->setForeground(c, color);
    --suppress_;
}

int ListCharts::iconIndex(int index) const {
    auto* item = topLevelItem(index);
    return item ? item->data(0, IconRole).toInt() : 0;
}

QString ListCharts::rowKey(int index) const {
    auto* item = topLevelItem(index);
    return item ? item->data(0, KeyRole).toString() : QString();
}

void ListCharts::addStoredRows(const std::vector<statesheet::StoredRow>& rows) {
    // Each row goes on top: build the reversed order once instead of inserting at the front.
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    // Iterating in reverse puts the stored rows in reverse order: stored A, B, C are listed C, B,
    // A.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const auto& r = *it;
        auto* item = new QTreeWidgetItem;
        // A chart-sheet name gives icon 1, an embedded type gives 3 and anything else 4; the name
        // test wins.
        const int icon = r.name == inventory::ChartSheetText ? 1
                         : r.type == inventory::TypeEmbedded ? 3
                                                             : 4;
        item->setData(0, KeyRole, QStringLiteral("K%1").arg(r.row));
        item->setData(0, IconRole, icon);
        item->setIcon(0, rowIcon(icon));
        item->setText(0, r.name);
        const QString cells[7] = {r.sheet, r.slide, r.sheetOrder, r.caption,
                                  r.type,  r.order, r.key};
        for (int c = 0; c < 7; ++c) item->setText(c + 1, cells[c]);
        item->setTextAlignment(column::Slide, Qt::AlignCenter);
        item->setTextAlignment(column::SheetOrder, Qt::AlignCenter);
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        // A multi-area row is never checked and shows red in column 0, whatever it stored.
        const bool checked = r.checked && !r.multiArea;
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        item->setData(0, CheckSeenRole, checked);
        if (r.multiArea) item->setForeground(0, colors::Red);
        items << item;
    }
    ++suppress_;
    // The rows are appended after any existing rows, with suppress_ raised so the check states set
    // above raise no toggles.
    addTopLevelItems(items);
    --suppress_;
}

QString ListCharts::sortType(int col) {
    switch (col) {
        case column::Name:
        case column::Sheet:
        case column::Caption:
        case column::Type:
            return QStringLiteral("STRING");
        case column::Slide:
            // Slide gives an empty type, so it is sorted as text like the STRING columns.
            return QString();
        default:
            return QStringLiteral("NUMBER");
    }
}

void ListCharts::SotrListView(int col) {
    if (col < 0 || col >= 8) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Any type but "NUMBER" sorts case-insensitively as text.
    const bool numbers = sortType(col).toUpper() == QLatin1String("NUMBER");
    QTreeWidgetItem* current = currentItem();
    ++suppress_;
    // All rows are taken out, sorted and put back; the current item pointer survives because the
    // same items are reinserted.
    QList<QTreeWidgetItem*> items = invisibleRootItem()->takeChildren();
    std::vector<std::pair<QString, QTreeWidgetItem*>> keyed;
    keyed.reserve(static_cast<size_t>(items.size()));
    for (auto* item : items)
        keyed.emplace_back(numbers ? numberSortKey(item->text(col)) : item->text(col), item);
    // stable_sort keeps rows with equal keys in their previous order, and the order is always
    // ascending.
    std::stable_sort(keyed.begin(), keyed.end(), [numbers](const auto& a, const auto& b) {
        return numbers ? a.first < b.first : a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    items.clear();
    for (auto& [key, item] : keyed) items << item;
    addTopLevelItems(items);
    --suppress_;
    if (current) setCurrentItem(current);
    QApplication::restoreOverrideCursor();
}

void ListCharts::moveSelected(int delta) {
    const int from = selectedRow();
    const int to = from + delta;
    // With no selection, or when the move would pass either end, nothing happens: row 0 with delta
    // -1 gives to = -1.
    if (from < 0 || to < 0 || to >= rowCount()) return;
    // The row keys stay with the positions; everything the user sees moves with the item.
    auto* a = topLevelItem(from);
    auto* b = topLevelItem(to);
    ++suppress_;
    const QString keyA = a->data(0, KeyRole).toString(), keyB = b->data(0, KeyRole).toString();
    // The clone keeps a's values while a is overwritten with b's.
    QTreeWidgetItem* copyA = a->clone();
    for (int c = 0; c < 8; ++c) {
        for (int role : {int(Qt::DisplayRole), int(Qt::ForegroundRole), int(Qt::DecorationRole),
                         int(Qt::CheckStateRole), IconRole, CheckSeenRole}) {
            // Check state, icon index and last-seen check exist on column 0 only.
            if (c > 0 && (role == Qt::CheckStateRole || role == IconRole || role == CheckSeenRole))
                continue;
            a->setData(c, role, b->data(c, role));
            b->setData(c, role, copyA->data(c, role));
        }
    }
    // The keys are put back so that each key stays with its position.
    a->setData(0, KeyRole, keyA);
    b->setData(0, KeyRole, keyB);
    delete copyA;
    --suppress_;
    selectRow(to);
}

bool ListCharts::checkBoxEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Only presses in the Name column can hit a check box.
    if (!index.isValid() || index.column() != column::Name) return false;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    // The delegate knows where it draws the box; it takes a press there and toggles on release.
    return itemDelegateForIndex(index)->editorEvent(event, model(), option, index);
}

bool ListCharts::takeCheckPress(QMouseEvent* event) {
    // The recorded press is cleared on every press, so a stale press never toggles a box.
    checkPressed_ = QPersistentModelIndex();
    if (event->button() != Qt::LeftButton || !checkBoxEvent(event)) return false;
    // The pressed index is kept so that the release can be matched against it.
    checkPressed_ = indexAt(event->position().toPoint());
    event->accept();
    return true;
}

void ListCharts::mousePressEvent(QMouseEvent* event) {
    if (!takeCheckPress(event)) QTreeWidget::mousePressEvent(event);
}

// The second press of a double click on a box toggles it again on its release.
void ListCharts::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!takeCheckPress(event)) QTreeWidget::mouseDoubleClickEvent(event);
}

void ListCharts::mouseReleaseEvent(QMouseEvent* event) {
    // Without a recorded box press, the release gets the normal handling.
    if (!checkPressed_.isValid()) return QTreeWidget::mouseReleaseEvent(event);
    const QModelIndex pressed = checkPressed_;
    checkPressed_ = QPersistentModelIndex();
    // Only a release over the same cell is forwarded, letting the delegate toggle the box; a
    // release elsewhere is simply consumed.
    if (indexAt(event->position().toPoint()) == pressed) checkBoxEvent(event);
    event->accept();
}

void ListCharts::onItemChanged(QTreeWidgetItem* item, int col) {
    // Programmatic changes and other columns are ignored.
    if (suppress_ > 0 || col != 0) return;
    const bool checked = item->checkState(0) == Qt::Checked;
    if (item->data(0, CheckSeenRole).toBool() == checked) return;  // not a check change
    // The seen state is updated before emitting, so a handler that changes the row again is
    // compared against the new state.
    item->setData(0, CheckSeenRole, checked);
    emit rowCheckToggled(indexOfTopLevelItem(item));
}

}  // namespace mainform
