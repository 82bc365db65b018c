// Public workbooks nobody here wrote (tests/data/corpus), each opened in the suite's own
// LibreOffice: what the program lists and stores for batch mode, what the selection exports write
// for every chart and every listed range, and that the workbook is left as it was, all checked
// against what this test reads of it over UNO.
//
// The exports run in this process through the program's own functions over the adapter (one
// corvane process per item would take minutes); batch mode runs as the real program.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <map>
#include <set>

#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/XExporter.hpp>
#include <com/sun/star/document/XFilter.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/io/SequenceOutputStream.hpp>
#include <com/sun/star/io/XSequenceOutputStream.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeFormula.hpp>
#include <com/sun/star/sheet/XCellRangeReferrer.hpp>
#include <com/sun/star/sheet/XCellRangesAccess.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XNamedRange.hpp>
#include <com/sun/star/sheet/XNamedRanges.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include "Soffice.h"
#include "UnoNames.h"
#include "images/PasteToImagesFiles.h"
#include "office/libreoffice/LibreOffice.h"
#include "office/libreoffice/Uno.h"
#include "startup/Dispatch.h"
#include "statesheet/StateSheet.h"
#include "support/Program.h"
#include "support/TestRun.h"
#include "word/PasteSelectionToWord.h"

namespace {

using statesheet::StateSheetName;
const QStringList ReservedNames = {statesheet::ReservedName1, statesheet::ReservedName2};
const QString ChartClassId = QStringLiteral("12DCAE26-281F-416F-a234-c3086127382e");

template <typename T>
T get(const Reference<css::uno::XInterface>& object, const char* name) {
    T value{};
    Reference<css::beans::XPropertySet>(object, UNO_QUERY_THROW)->getPropertyValue(ous(name)) >>=
        value;
    return value;
}

QString nameOf(const Reference<css::uno::XInterface>& object) {
    return qs(Reference<css::container::XNamed>(object, UNO_QUERY_THROW)->getName());
}

std::vector<Reference<css::sheet::XSpreadsheet>> sheetsOf(
    const Reference<css::sheet::XSpreadsheetDocument>& doc) {
    Reference<css::container::XIndexAccess> all(doc->getSheets(), UNO_QUERY_THROW);
    std::vector<Reference<css::sheet::XSpreadsheet>> out;
    for (int i = 0; i < all->getCount(); ++i) out.emplace_back(all->getByIndex(i), UNO_QUERY_THROW);
    return out;
}

// ---- the workbook as this test reads it

struct Chart {
    QString sheet;
    int sheetIndex;
    Reference<css::drawing::XShape> shape;
};

struct ListedRange {
    QString name;  // as the list shows it
    QString sheet;
    std::vector<css::table::CellRangeAddress> areas;
};

struct Inventory {
    std::vector<Chart> charts;
    std::vector<ListedRange> ranges;
};

// The other office's own names for its print settings, which LibreOffice keeps with a prefix.
QString shownName(const QString& name, const std::set<QString>& scope) {
    static const QRegularExpression prefix(QStringLiteral("^(_xlnm\\.|Excel_BuiltIn_)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString bare = name;
    bare.remove(prefix);
    return bare != name && !scope.contains(bare.toLower()) ? bare : name;
}

// Names the other office keeps hidden: an AutoFilter's range, a custom view's settings.
bool hiddenName(const QString& name) {
    return name.contains(QLatin1String("_FilterDatabase"), Qt::CaseInsensitive) ||
           name.contains(QLatin1String(".wvu."), Qt::CaseInsensitive) ||
           name.contains(QLatin1String("__wvu_"), Qt::CaseInsensitive);
}

// The cells a name stands for: one or more areas on one sheet, none for anything else (a
// constant, a formula, a reference into another workbook, one that lost its cells).
std::vector<css::table::CellRangeAddress> cellsOf(
    const Reference<css::sheet::XSpreadsheetDocument>& doc,
    const Reference<css::sheet::XNamedRange>& name) {
    const QString content = qs(name->getContent());
    if (content.contains(QLatin1String("#REF!"), Qt::CaseInsensitive)) return {};
    std::vector<css::table::CellRangeAddress> areas;
    auto cells =
        Reference<css::sheet::XCellRangeReferrer>(name, UNO_QUERY_THROW)->getReferredCells();
    if (cells.is()) {
        areas.push_back(Reference<css::sheet::XCellRangeAddressable>(cells, UNO_QUERY_THROW)
                            ->getRangeAddress());
        return areas;
    }
    // Several areas: joined by ';' (imported) or '~' (made in Calc).
    if (!content.contains(';') && !content.contains('~')) return {};
    QString list = content;
    list.replace('~', ';');
    try {
        for (const auto& r :
             Reference<css::sheet::XCellRangesAccess>(doc->getSheets(), UNO_QUERY_THROW)
                 ->getCellRangesByName(ous(list)))
            areas.push_back(Reference<css::sheet::XCellRangeAddressable>(r, UNO_QUERY_THROW)
                                ->getRangeAddress());
    } catch (const css::lang::IllegalArgumentException&) {
        return {};
    }
    for (const auto& a : areas)
        if (a.Sheet != areas.front().Sheet) return {};
    return areas;
}

Inventory readInventory(const Reference<css::sheet::XSpreadsheetDocument>& doc) {
    Inventory inv;
    const auto sheets = sheetsOf(doc);
    std::vector<bool> listed;
    for (int index = 0; index < static_cast<int>(sheets.size()); ++index) {
        const auto& sheet = sheets[index];
        listed.push_back(get<bool>(sheet, "IsVisible") && nameOf(sheet) != StateSheetName);
        if (!listed.back()) continue;
        Reference<css::container::XIndexAccess> page(
            Reference<css::drawing::XDrawPageSupplier>(sheet, UNO_QUERY_THROW)->getDrawPage(),
            UNO_QUERY_THROW);
        for (int i = 0; i < page->getCount(); ++i) {
            Reference<css::drawing::XShape> shape(page->getByIndex(i), UNO_QUERY_THROW);
            if (qs(shape->getShapeType()) == "com.sun.star.drawing.OLE2Shape" &&
                qs(get<rtl::OUString>(shape, "CLSID")).compare(ChartClassId, Qt::CaseInsensitive) ==
                    0)
                inv.charts.push_back({nameOf(sheet), index, shape});
        }
    }
    auto names = [&](const Reference<css::uno::XInterface>& owner) {
        Reference<css::container::XIndexAccess> all(
            get<Reference<css::sheet::XNamedRanges>>(owner, "NamedRanges"), UNO_QUERY_THROW);
        std::vector<Reference<css::sheet::XNamedRange>> out;
        std::set<QString> scope;
        for (int i = 0; i < all->getCount(); ++i) {
            out.emplace_back(all->getByIndex(i), UNO_QUERY_THROW);
            scope.insert(qs(out.back()->getName()).toLower());
        }
        for (const auto& name : out) {
            const QString local = qs(name->getName());
            if (hiddenName(local) || ReservedNames.contains(local)) continue;
            const auto areas = cellsOf(doc, name);
            if (areas.empty() || !listed[areas.front().Sheet]) continue;
            inv.ranges.push_back(
                {shownName(local, scope), nameOf(sheets[areas.front().Sheet]), areas});
        }
    };
    names(doc);
    for (const auto& sheet : sheets) names(sheet);
    return inv;
}

// Everything of the workbook the program must leave as it was.
struct Snapshot {
    QStringList sheets;                   // name and visibility, in order
    QStringList names;                    // scope, name and content
    std::map<QString, QByteArray> cells;  // a digest of each sheet's used cells, formulas as typed
    std::map<QString, QStringList> shapes;  // each sheet's shapes: where they are and their size
};

Snapshot snapshot(const Reference<css::sheet::XSpreadsheetDocument>& doc) {
    Snapshot s;
    auto names = [&](const Reference<css::uno::XInterface>& owner, const QString& scope) {
        Reference<css::container::XIndexAccess> all(
            get<Reference<css::sheet::XNamedRanges>>(owner, "NamedRanges"), UNO_QUERY_THROW);
        for (int i = 0; i < all->getCount(); ++i) {
            Reference<css::sheet::XNamedRange> n(all->getByIndex(i), UNO_QUERY_THROW);
            s.names << scope + '|' + qs(n->getName()) + '|' + qs(n->getContent());
        }
    };
    names(doc, {});
    for (const auto& sheet : sheetsOf(doc)) {
        const QString name = nameOf(sheet);
        s.sheets << name + (get<bool>(sheet, "IsVisible") ? "" : " (hidden)");
        names(sheet, name);
        auto cursor = sheet->createCursor();
        Reference<css::sheet::XUsedAreaCursor> used(cursor, UNO_QUERY_THROW);
        used->gotoStartOfUsedArea(false);
        used->gotoEndOfUsedArea(true);
        QCryptographicHash digest(QCryptographicHash::Sha1);
        const auto a = Reference<css::sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)
                           ->getRangeAddress();
        digest.addData(QStringLiteral("%1:%2:%3:%4|")
                           .arg(a.StartRow)
                           .arg(a.StartColumn)
                           .arg(a.EndRow)
                           .arg(a.EndColumn)
                           .toUtf8());
        for (const auto& row :
             Reference<css::sheet::XCellRangeFormula>(cursor, UNO_QUERY_THROW)->getFormulaArray())
            for (const auto& cell : row) digest.addData((qs(cell) + '\t').toUtf8());
        s.cells[name] = digest.result();
        Reference<css::container::XIndexAccess> page(
            Reference<css::drawing::XDrawPageSupplier>(sheet, UNO_QUERY_THROW)->getDrawPage(),
            UNO_QUERY_THROW);
        auto& shapes = s.shapes[name];
        for (int i = 0; i < page->getCount(); ++i) {
            Reference<css::drawing::XShape> shape(page->getByIndex(i), UNO_QUERY_THROW);
            const auto at = shape->getPosition();
            const auto size = shape->getSize();
            shapes << QStringLiteral("%1,%2 %3x%4")
                          .arg(at.X)
                          .arg(at.Y)
                          .arg(size.Width)
                          .arg(size.Height);
        }
    }
    s.names.sort();
    return s;
}

// The stored rows of the state sheet, A to H.
struct StoredRow {
    QString name, sheet, type, key;
};

std::vector<StoredRow> storedRows(const Reference<css::sheet::XSpreadsheetDocument>& doc) {
    std::vector<StoredRow> out;
    Reference<css::sheet::XSpreadsheet> state(doc->getSheets()->getByName(ous(StateSheetName)),
                                              UNO_QUERY_THROW);
    for (int r = 0;; ++r) {
        auto cell = [&](int c) {
            return qs(
                Reference<css::text::XTextRange>(state->getCellByPosition(c, r), UNO_QUERY_THROW)
                    ->getString());
        };
        if (cell(0).isEmpty()) return out;
        out.push_back({cell(0), cell(1), cell(5), cell(7)});
    }
}

// ---- pictures

// The shape drawn by LibreOffice at its own size, 96 dpi: what the user sees of that chart.
QImage render(lo::Session& session, const Reference<css::drawing::XShape>& shape) {
    auto filter =
        Reference<css::lang::XMultiComponentFactory>(session.context()->getServiceManager())
            ->createInstanceWithContext(ous("com.sun.star.drawing.GraphicExportFilter"),
                                        session.context());
    Reference<css::document::XExporter>(filter, UNO_QUERY_THROW)
        ->setSourceDocument(Reference<css::lang::XComponent>(shape, UNO_QUERY_THROW));
    auto stream = css::io::SequenceOutputStream::create(session.context());
    css::beans::PropertyValue args[2];
    args[0].Name = ous("MediaType");
    args[0].Value <<= ous("image/png");
    args[1].Name = ous("OutputStream");
    args[1].Value <<= Reference<css::io::XOutputStream>(stream, UNO_QUERY_THROW);
    Reference<css::document::XFilter>(filter, UNO_QUERY_THROW)
        ->filter(Sequence<css::beans::PropertyValue>(args, 2));
    const auto bytes = stream->getWrittenBytes();
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.getConstArray()),
                            bytes.getLength(), "PNG");
}

// How far two pictures lie apart, 0 to 255: the mean difference of their grey levels, both
// scaled to one small size.
double distance(const QImage& a, const QImage& b) {
    const QSize size(96, 64);
    // On white, as the user sees a chart whose background is transparent.
    auto grey = [&](const QImage& image) {
        QImage out(size, QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter(&out).drawImage(QRect(QPoint(0, 0), size), image);
        return out.convertToFormat(QImage::Format_Grayscale8);
    };
    const QImage x = grey(a);
    const QImage y = grey(b);
    double sum = 0;
    for (int r = 0; r < size.height(); ++r)
        for (int c = 0; c < size.width(); ++c)
            sum += std::abs(int(x.constScanLine(r)[c]) - int(y.constScanLine(r)[c]));
    return sum / (size.width() * size.height());
}

// ---- a range as the sheet shows it

// The part of a range a picture or a table of it holds: whole columns or rows are cut to the
// sheet's used area.
css::table::CellRangeAddress partShown(const Reference<css::sheet::XSpreadsheet>& sheet,
                                       css::table::CellRangeAddress a) {
    if (a.EndRow < 1048575 && a.EndColumn < 16383) return a;
    auto cursor = sheet->createCursor();
    Reference<css::sheet::XUsedAreaCursor> used(cursor, UNO_QUERY_THROW);
    used->gotoStartOfUsedArea(false);
    used->gotoEndOfUsedArea(true);
    const auto u =
        Reference<css::sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)->getRangeAddress();
    a.StartColumn = std::max(a.StartColumn, u.StartColumn);
    a.StartRow = std::max(a.StartRow, u.StartRow);
    a.EndColumn = std::min(a.EndColumn, u.EndColumn);
    a.EndRow = std::min(a.EndRow, u.EndRow);
    if (a.StartColumn > a.EndColumn || a.StartRow > a.EndRow)
        a.EndColumn = a.StartColumn, a.EndRow = a.StartRow;
    return a;
}

// The texts a table of a range's cells holds, row by row, the empty ones left out and blanks
// folded as a table cell folds them. Calc copies a range with its hidden rows and columns (a
// range whose rows are all hidden too), but without the rows a filter hides; a cell that a
// merged cell covers shows nowhere.
QStringList tableTextsOf(const Reference<css::sheet::XSpreadsheet>& sheet,
                         const Reference<css::table::XCellRange>& range) {
    using namespace css::sheet::CellFlags;
    Reference<css::sheet::XCellRangesQuery> query(range, UNO_QUERY_THROW);
    const auto visible = query->queryVisibleCells()->getRangeAddresses();
    auto shown = [&](const css::table::CellAddress& at) {
        return std::any_of(visible.begin(), visible.end(), [&](const auto& a) {
            return at.Row >= a.StartRow && at.Row <= a.EndRow && at.Column >= a.StartColumn &&
                   at.Column <= a.EndColumn;
        });
    };
    Reference<css::container::XIndexAccess> rows(
        Reference<css::table::XColumnRowRange>(sheet, UNO_QUERY_THROW)->getRows(), UNO_QUERY_THROW);
    std::map<int, bool> filtered;
    std::map<std::pair<int, int>, QString> byPosition;
    auto cells = query->queryContentCells(VALUE | DATETIME | STRING | FORMULA);
    auto e = Reference<css::container::XEnumerationAccess>(cells->getCells(), UNO_QUERY_THROW)
                 ->createEnumeration();
    while (e->hasMoreElements()) {
        Reference<css::table::XCell> cell(e->nextElement(), UNO_QUERY_THROW);
        const auto at =
            Reference<css::sheet::XCellAddressable>(cell, UNO_QUERY_THROW)->getCellAddress();
        if (!shown(at)) {
            const auto [row, added] = filtered.emplace(at.Row, false);
            if (added)
                row->second = get<bool>(
                    Reference<css::uno::XInterface>(rows->getByIndex(at.Row), UNO_QUERY_THROW),
                    "IsFiltered");
            if (row->second) continue;
        }
        auto merged = sheet->createCursorByRange(
            Reference<css::sheet::XSheetCellRange>(cell, UNO_QUERY_THROW));
        merged->collapseToMergedArea();
        const auto area = Reference<css::sheet::XCellRangeAddressable>(merged, UNO_QUERY_THROW)
                              ->getRangeAddress();
        if (area.StartRow != at.Row || area.StartColumn != at.Column) continue;
        const QString text =
            qs(Reference<css::text::XTextRange>(cell, UNO_QUERY_THROW)->getString()).simplified();
        if (text.isEmpty()) continue;
        byPosition[{at.Row, at.Column}] = text;
    }
    QStringList out;
    for (const auto& [at, text] : byPosition) out << text;
    return out;
}

// The texts of a text table's cells, row by row, the empty ones left out.
QStringList tableTexts(const Reference<css::text::XTextTable>& table) {
    QStringList out;
    for (const auto& name : table->getCellNames()) {
        const QString text =
            qs(Reference<css::text::XText>(table->getCellByName(name), UNO_QUERY_THROW)
                   ->getString())
                .simplified();
        if (!text.isEmpty()) out << text;
    }
    return out;
}

// ---- the test

QStringList corpusFiles() {
    return QDir(QStringLiteral(CORVANE_CORPUS))
        .entryList({"*.xls", "*.xlsx", "*.ods"}, QDir::Files, QDir::Name);
}

class Corpus : public ::testing::TestWithParam<QString> {
  protected:
    void SetUp() override {
        soffice = test::Soffice::shared();
        if (!soffice) GTEST_SKIP() << "Skipped: " << test::Soffice::reason().toStdString();
        session = soffice->session();
        test::closeAll(*session);
        path = QDir(work.path()).filePath(GetParam());
        ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(CORVANE_CORPUS)).filePath(GetParam()), path));
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // As a user opens it: no load arguments.
        Reference<css::frame::XComponentLoader> loader(session->desktop(), UNO_QUERY_THROW);
        doc.set(loader->loadComponentFromURL(ous(QUrl::fromLocalFile(path).toString()),
                                             ous("_default"), 0, {}),
                UNO_QUERY_THROW);
        sheets = sheetsOf(doc);
    }
    void TearDown() override {
        if (soffice) test::closeAll(*session);
    }

    bool readOnly() const {
        return Reference<css::frame::XStorable>(doc, UNO_QUERY_THROW)->isReadonly();
    }

    void select(const Any& object) {
        Reference<css::frame::XModel> model(doc, UNO_QUERY_THROW);
        Reference<css::view::XSelectionSupplier> s(model->getCurrentController(), UNO_QUERY_THROW);
        ASSERT_TRUE(s->select(object));
    }
    Reference<css::sheet::XSpreadsheet> showSheet(int index) {
        auto sheet = sheets.at(index);
        Reference<css::frame::XModel> model(doc, UNO_QUERY_THROW);
        Reference<css::sheet::XSpreadsheetView> view(model->getCurrentController(),
                                                     UNO_QUERY_THROW);
        // Switching sheets redraws the view: only when the sheet is another.
        if (nameOf(view->getActiveSheet()) != nameOf(sheet)) view->setActiveSheet(sheet);
        return sheet;
    }
    void selectRange(const ListedRange& r) {
        auto sheet = showSheet(r.areas.front().Sheet);
        if (r.areas.size() == 1) {
            const auto& a = r.areas.front();
            select(Any(
                sheet->getCellRangeByPosition(a.StartColumn, a.StartRow, a.EndColumn, a.EndRow)));
            return;
        }
        Reference<css::sheet::XSheetCellRangeContainer> ranges(
            Reference<css::lang::XMultiServiceFactory>(doc, UNO_QUERY_THROW)
                ->createInstance(ous("com.sun.star.sheet.SheetCellRanges")),
            UNO_QUERY_THROW);
        for (const auto& a : r.areas) ranges->addRangeAddress(a, false);
        select(Any(ranges));
    }

    test::Soffice* soffice = nullptr;
    std::shared_ptr<lo::Session> session;
    QTemporaryDir work;
    QString path;
    Reference<css::sheet::XSpreadsheetDocument> doc;
    // As loaded, in the order the inventory numbers them, whatever sheet the program adds.
    std::vector<Reference<css::sheet::XSpreadsheet>> sheets;
};

TEST_P(Corpus, BatchModeListsEveryItemOnceAndChangesNothingElse) {
    const Snapshot before = snapshot(doc);
    const Inventory inv = readInventory(doc);

    test::Corvane corvane;
    corvane.libreOffice(soffice->pipe()).run("/112");
    const Snapshot after = snapshot(doc);

    if (readOnly()) {
        // One clear message, and not a sheet or a name more.
        EXPECT_EQ(corvane.err.count("Corvane: "), 1) << corvane.err.toStdString();
        EXPECT_TRUE(corvane.err.contains("is open read-only in LibreOffice"))
            << corvane.err.toStdString();
        EXPECT_EQ(after.sheets, before.sheets);
        EXPECT_EQ(after.names, before.names);
        return;
    }
    // Nothing to count at all (hidden ones included): batch mode does not open.
    if (corvane.err.contains("didn't find any chart ot named range")) {
        EXPECT_TRUE(inv.charts.empty() && inv.ranges.empty());
        EXPECT_EQ(after.sheets, before.sheets);
        EXPECT_EQ(after.names, before.names);
        return;
    }
    ASSERT_TRUE(corvane.err.contains("Corvane: window UserformObj")) << corvane.err.toStdString();

    // Nothing added but the hidden state sheet and the two reserved names; no cell changed.
    QStringList sheets = after.sheets;
    ASSERT_EQ(sheets.removeAll(StateSheetName + " (hidden)"), 1) << sheets.join('|').toStdString();
    EXPECT_EQ(sheets, before.sheets);
    QStringList names = after.names;
    for (const auto& reserved : ReservedNames) {
        const QStringList added = names.filter(QRegularExpression("^\\|" + reserved + "\\|"));
        ASSERT_EQ(added.size(), 1) << reserved.toStdString();
        EXPECT_TRUE(added[0].contains("$" + StateSheetName + ".")) << added[0].toStdString();
        names.removeAll(added[0]);
    }
    EXPECT_EQ(names, before.names);
    for (const auto& [sheet, digest] : before.cells) {
        SCOPED_TRACE(sheet.toStdString());
        EXPECT_EQ(after.cells.at(sheet), digest);
        EXPECT_EQ(after.shapes.at(sheet), before.shapes.at(sheet)) << "shapes moved";
    }

    // One row per chart on a visible sheet and per listed range, each with a key of its own.
    const auto rows = storedRows(doc);
    std::map<QString, int> chartsBySheet, chartRowsBySheet;
    for (const auto& c : inv.charts) ++chartsBySheet[c.sheet];
    QStringList ranges, rangeRows;
    for (const auto& r : inv.ranges) ranges << r.name + '|' + r.sheet;
    std::set<QString> keys;
    for (const auto& row : rows) {
        EXPECT_TRUE(keys.insert(row.key).second) << "key twice: " << row.key.toStdString();
        EXPECT_EQ(row.key, row.name + row.sheet);
        EXPECT_FALSE(row.name.trimmed().isEmpty() || row.name.startsWith(' '))
            << "a name no user would recognise: '" << row.name.toStdString() << "'";
        if (row.type == "Embedded") ++chartRowsBySheet[row.sheet];
        if (row.type == "Range") rangeRows << row.name + '|' + row.sheet;
    }
    EXPECT_EQ(chartRowsBySheet, chartsBySheet);
    ranges.sort();
    rangeRows.sort();
    EXPECT_EQ(rangeRows, ranges);
    EXPECT_EQ(rows.size(), inv.charts.size() + inv.ranges.size());
}

// The selection saved as a picture: each chart as itself, the ranges as their cells show, and
// each of them pasted as a table into a text document.
TEST_P(Corpus, SelectionExportsWriteEachItemItself) {
    const Inventory inv = readInventory(doc);
    if (inv.charts.empty() && inv.ranges.empty()) GTEST_SKIP() << "no items";
    const Snapshot before = snapshot(doc);

    // The text document the tables are pasted into. Writer grows slower as one document takes
    // table after table, even with each deleted again: every few dozen go to a new one.
    Reference<css::frame::XComponentLoader> loader(session->desktop(), UNO_QUERY_THROW);
    Reference<css::text::XTextDocument> text;
    Reference<css::container::XIndexAccess> tables;
    auto newText = [&] {
        if (text.is()) Reference<css::util::XCloseable>(text, UNO_QUERY_THROW)->close(true);
        text.set(loader->loadComponentFromURL(ous("private:factory/swriter"), ous("_blank"), 0, {}),
                 UNO_QUERY_THROW);
        tables.set(
            Reference<css::text::XTextTablesSupplier>(text, UNO_QUERY_THROW)->getTextTables(),
            UNO_QUERY_THROW);
    };
    newText();
    int pasted = 0;

    test::TestRun t(lo::makeHost(soffice->pipe()));
    startup::attachOffice(*t.host, t.state.office);
    ASSERT_TRUE(t.state.office.workbook);
    int number = 10001;
    // The message and the picture of one "/111".
    auto saveSelection = [&]() -> std::pair<QString, QImage> {
        const int n = number++;
        const auto shown = t.prompt.texts().size();
        images::ExportSelectionToImageFile(t.services, t.state, [n] { return n; });
        const QString file =
            QDir(t.services.folders.images()).filePath(QStringLiteral("Corvane%1.png").arg(n));
        return {t.prompt.texts().mid(shown).join('|'), QImage(file, "PNG")};
    };

    std::vector<QImage> drawn;
    for (const auto& c : inv.charts) drawn.push_back(render(*session, c.shape));
    for (size_t i = 0; i < inv.charts.size(); ++i) {
        SCOPED_TRACE(
            QStringLiteral("chart %1 on %2").arg(i).arg(inv.charts[i].sheet).toStdString());
        showSheet(inv.charts[i].sheetIndex);
        select(Any(inv.charts[i].shape));
        const auto [message, picture] = saveSelection();
        ASSERT_TRUE(message.startsWith("Selection saved as ")) << message.toStdString();
        ASSERT_FALSE(picture.isNull());
        // That very chart: nearer its own drawing than the drawing of any other chart of its
        // sheet (those it could be taken for) that does not look the same. The clipboard's
        // picture and LibreOffice's drawing differ a little, so charts of other sizes on other
        // sheets could come nearer.
        const double own = distance(picture, drawn[i]);
        EXPECT_LT(own, 40.0);
        // The main form's preview, and what slides and documents paste: the chart's copy on the
        // clipboard, also where Calc copies no object (a protected sheet's).
        // Both list a sheet's charts in drawing order.
        const auto before =
            std::count_if(inv.charts.begin(), inv.charts.begin() + i,
                          [&](const auto& c) { return c.sheet == inv.charts[i].sheet; });
        t.state.office.workbook->sheet(inv.charts[i].sheet)
            ->chartObjects()
            .at(before)
            ->chart()
            ->copy();
        const auto copied = t.host->clipboard().picture(office::Clipboard::Format::Any);
        ASSERT_TRUE(copied);
        EXPECT_LT(distance(copied->bitmap, drawn[i]), 40.0);
        for (size_t k = 0; k < inv.charts.size(); ++k)
            if (k != i && inv.charts[k].sheetIndex == inv.charts[i].sheetIndex &&
                distance(drawn[i], drawn[k]) > 1.0) {
                EXPECT_LT(own, distance(picture, drawn[k])) << "looks like chart " << k;
            }
    }

    // What each range picture shows: its cells' values and its size. Ranges that differ in
    // those must not get one picture.
    std::map<QByteArray, std::pair<QString, QString>> shownBy;  // what shows, and the range
    for (const auto& r : inv.ranges) {
        SCOPED_TRACE((r.name + " on " + r.sheet).toStdString());
        selectRange(r);
        const auto [message, picture] = saveSelection();
        if (r.areas.size() > 1) {
            EXPECT_TRUE(message.startsWith("Nothing was saved")) << message.toStdString();
            continue;
        }
        auto sheet = sheets.at(r.areas.front().Sheet);
        const auto a = partShown(sheet, r.areas.front());
        Reference<css::table::XCellRange> cells =
            sheet->getCellRangeByPosition(a.StartColumn, a.StartRow, a.EndColumn, a.EndRow);
        const QStringList expected = tableTextsOf(sheet, cells);
        const auto size = get<css::awt::Size>(cells, "Size");
        // On screen at 96 pixels to the inch.
        const QSize pixels(qRound(size.Width * 96.0 / 2540.0), qRound(size.Height * 96.0 / 2540.0));
        if (pixels.isEmpty()) {
            // Hidden rows or columns: nothing to draw, and the user is told so.
            EXPECT_TRUE(message.contains("takes no room on the sheet")) << message.toStdString();
        } else {
            ASSERT_TRUE(message.startsWith("Selection saved as ")) << message.toStdString();
            ASSERT_FALSE(picture.isNull());
            // The range's proportions, within a pixel or two of the picture's scale (and the
            // rounding of thousands of row heights on very tall ranges).
            const double scale = double(picture.width()) / pixels.width();
            EXPECT_NEAR(picture.height(), pixels.height() * scale,
                        2.0 + scale + 0.002 * pixels.height() * scale)
                << picture.width() << "x" << picture.height() << " for " << pixels.width() << "x"
                << pixels.height();
            const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
            const QByteArray digest = QCryptographicHash::hash(
                QByteArray(reinterpret_cast<const char*>(rgb.constBits()), rgb.sizeInBytes()),
                QCryptographicHash::Sha1);
            // Its size and values: a number format can make equal values show otherwise.
            QString shown = QStringLiteral("%1x%2").arg(pixels.width()).arg(pixels.height());
            for (const auto& row :
                 Reference<css::sheet::XCellRangeData>(cells, UNO_QUERY_THROW)->getDataArray())
                for (const auto& value : row) {
                    double number = 0;
                    rtl::OUString text;
                    shown += '|' + ((value >>= number) ? QString::number(number, 'g', 17)
                                    : (value >>= text) ? qs(text)
                                                       : QString());
                }
            if (const auto [at, added] = shownBy.emplace(digest, std::pair(shown, r.name));
                !added) {
                EXPECT_EQ(at->second.first, shown)
                    << "the same picture as " << at->second.second.toStdString();
            }
        }

        // "/812": a table holding the very texts the sheet shows.
        if (++pasted % 25 == 0) newText();
        const auto shownMessages = t.prompt.texts().size();
        word::PasteSelectionTable(t.services, t.state);
        if (tables->getCount() == 0) {
            // Of rows a filter hides nothing reaches the clipboard, and the HTML a single cell
            // is pasted from leaves out a hidden row or column: the paste fails and says so.
            EXPECT_TRUE(pixels.isEmpty()) << "no table";
            EXPECT_EQ(t.prompt.texts().size(), shownMessages + 1);
            continue;
        }
        EXPECT_EQ(t.prompt.texts().size(), shownMessages)
            << t.prompt.texts().join('|').toStdString();
        ASSERT_EQ(tables->getCount(), 1);
        Reference<css::text::XTextTable> table(tables->getByIndex(0), UNO_QUERY_THROW);
        EXPECT_EQ(tableTexts(table), expected);
        // The next range's table is then the only one.
        Reference<css::lang::XComponent>(table, UNO_QUERY_THROW)->dispose();
    }
    t.host->finish();

    const Snapshot after = snapshot(doc);
    EXPECT_EQ(after.sheets, before.sheets);
    EXPECT_EQ(after.names, before.names);
    EXPECT_EQ(after.cells, before.cells);
    EXPECT_EQ(after.shapes, before.shapes);
}

INSTANTIATE_TEST_SUITE_P(Files, Corpus, ::testing::ValuesIn(corpusFiles()), [](const auto& info) {
    return ("f" + QString(info.param).replace(QRegularExpression("[^A-Za-z0-9]"), "_"))
        .toStdString();
});

}  // namespace
