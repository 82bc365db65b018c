// The contract's workbooks in the suite's own headless LibreOffice.

#include <QDir>
#include <QFile>
#include <QUrl>
#include <stdexcept>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/sheet/XNamedRanges.hpp>
#include <com/sun/star/sheet/XPrintAreas.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include "Offices.h"
#include "libreoffice/Soffice.h"
#include "libreoffice/UnoNames.h"
#include "office/libreoffice/LibreOffice.h"

namespace contract {

namespace {

// Loads the URL into a new frame (target "_blank") through the session's desktop, with no search
// flags and no load arguments. The factory URLs used below make an empty Calc, Impress or Writer
// document.
Reference<css::lang::XComponent> load(lo::Session& session, const QString& url) {
    Reference<css::frame::XComponentLoader> loader(session.desktop(), UNO_QUERY_THROW);
    return loader->loadComponentFromURL(lo::ous(url), lo::ous("_blank"), 0, {});
}

// Returns the shapes on the draw page of the first sheet only. Each query throws if its interface
// is missing, so a component that is not a spreadsheet fails here instead of giving a null
// reference.
Reference<css::container::XIndexAccess> shapesOf(const Reference<css::lang::XComponent>& doc) {
    Reference<css::sheet::XSpreadsheetDocument> book(doc, UNO_QUERY_THROW);
    Reference<css::container::XIndexAccess> sheets(book->getSheets(), UNO_QUERY_THROW);
    Reference<css::drawing::XDrawPageSupplier> page(sheets->getByIndex(0), UNO_QUERY_THROW);
    return Reference<css::container::XIndexAccess>(page->getDrawPage(), UNO_QUERY_THROW);
}

// Adds a name through the owner's "NamedRanges" property. Passing a sheet gives a sheet-level
// name, and passing the document gives a workbook name. The content is in Calc's syntax
// ($Data.$A$1, with '.' between sheet and cell), taken relative to A1 of sheet 0, with type flags
// 0.
void addName(const lo::Any& owner, const char* name, const char* content) {
    Reference<css::beans::XPropertySet> props(owner, UNO_QUERY_THROW);
    Reference<css::sheet::XNamedRanges> names(props->getPropertyValue(lo::ous("NamedRanges")),
                                              UNO_QUERY_THROW);
    names->addNewByName(lo::ous(name), lo::ous(content), css::table::CellAddress(0, 0, 0), 0);
}
// Wraps the document as an Any of XInterface so that the same property lookup serves workbook
// names.
void addName(const Reference<css::lang::XComponent>& owner, const char* name, const char* content) {
    addName(lo::Any(Reference<css::uno::XInterface>(owner, UNO_QUERY_THROW)), name, content);
}

// Print titles on Data (column A, row 1), saved in the other office's format: LibreOffice reads
// them back as a name of two areas joined by ';'.
void buildPrintTitles(lo::Session& session, const QString& path) {
    auto doc = load(session, QStringLiteral("private:factory/scalc"));
    Reference<css::sheet::XSpreadsheetDocument> book(doc, UNO_QUERY_THROW);
    Reference<css::container::XIndexAccess> sheets(book->getSheets(), UNO_QUERY_THROW);
    Reference<css::container::XNamed>(sheets->getByIndex(0), UNO_QUERY_THROW)
        ->setName(lo::ous("Data"));
    Reference<css::sheet::XSpreadsheet> data(sheets->getByIndex(0), UNO_QUERY_THROW);
    data->getCellByPosition(0, 0)->setFormula(lo::ous("Region"));
    data->getCellByPosition(1, 0)->setFormula(lo::ous("Revenue"));
    data->getCellByPosition(0, 1)->setFormula(lo::ous("North"));
    data->getCellByPosition(1, 1)->setValue(12.5);
    Reference<css::sheet::XPrintAreas> print(data, UNO_QUERY_THROW);
    // Column A and row 1 are each given as a one-cell range (sheet 0, column 0, row 0 to column 0,
    // row 0). Each set call is followed by the flag that turns printing of those titles on.
    print->setTitleColumns(css::table::CellRangeAddress(0, 0, 0, 0, 0));
    print->setPrintTitleColumns(true);
    print->setTitleRows(css::table::CellRangeAddress(0, 0, 0, 0, 0));
    print->setPrintTitleRows(true);
    css::beans::PropertyValue args[2];
    args[0].Name = lo::ous("FilterName");
    // The Excel 2007 XML filter writes the titles into the other office's format, and "Overwrite"
    // replaces a file already at the path.
    args[0].Value <<= lo::ous("Calc MS Excel 2007 XML");
    args[1].Name = lo::ous("Overwrite");
    args[1].Value <<= true;
    Reference<css::frame::XStorable>(doc, UNO_QUERY_THROW)
        ->storeToURL(lo::ous(QUrl::fromLocalFile(path).toString()),
                     lo::Sequence<css::beans::PropertyValue>(args, 2));
    // storeToURL writes a copy and leaves the document open, so it is closed here and the next
    // case starts without it.
    Reference<css::util::XCloseable>(doc, UNO_QUERY_THROW)->close(true);
}

class LibreOffice : public Office {
  public:
    // Only a reference is kept, so the shared soffice must outlive this object.
    explicit LibreOffice(test::Soffice& soffice) : soffice_(soffice) {}

    // Only the answers where LibreOffice differs are set; every other member keeps the default in
    // Traits.
    Traits traits() const override {
        Traits t;
        t.hiddenReadsAs = office::xlSheetVeryHidden;
        t.booleanCells = false;
        t.vectorPictures = false;
        t.chartSheets = false;
        t.hiddenNames = false;
        t.selectedChart = office::Selection::Kind::ChartArea;
        t.newPresentationSlides = 1;
        t.slideInFront = false;
        t.linkedPaste = false;
        t.pastedShapeNames = false;
        t.rangePastesAsTable = false;
        t.shortSheetNames = false;
        t.linkedRangeAsTable = true;
        t.documentLinksCharts = false;
        t.pictureCopyEmbeds = true;
        t.pictureEffects = false;
        t.shadowSize = false;
        t.rangePictureAsCellsShow = true;
        t.veryHiddenSheetLast = true;
        return t;
    }

    // Each case first closes whatever the session holds, then makes a host on the session's pipe.
    // Workbooks opened through the host are fresh copies, so one test's edits never reach the
    // next. ReadOnly, SharedChartNames and HiddenNames are built through the session and left open
    // for the host to find, not opened through it.
    std::unique_ptr<office::Host> open(Book book) override {
        auto& session = *soffice_.session();
        test::closeAll(session);
        auto host = lo::makeHost(soffice_.pipe());
        switch (book) {
            case Book::Fixture:
                host->attachExcel()->openWorkbook(copy(fixture(), "ods"));
                break;
            case Book::ReadOnly:
                test::openReadOnly(session, copy(fixture(), "ods"));
                break;
            case Book::SharedChartNames: {
                test::newChartWorkbook(session, 3);
                // The open workbook is the one just made: its shapes, renamed as the other
                // office's files have them.
                auto doc = Reference<css::lang::XComponent>(
                    session.desktop()->getCurrentComponent(), UNO_QUERY_THROW);
                // The loop renames shapes 0 to 2 of the first sheet, so the workbook just made
                // must hold at least three shapes there.
                auto shapes = shapesOf(doc);
                const char* names[] = {"Chart 1", "Chart 1", "Chart 1 (2)"};
                for (int i = 0; i < 3; ++i)
                    Reference<css::container::XNamed>(shapes->getByIndex(i), UNO_QUERY_THROW)
                        ->setName(lo::ous(names[i]));
                break;
            }
            case Book::PrintTitles: {
                const QString path = file("titles.xlsx");
                // The .xlsx is built once per soffice folder and reused by later tests. Each test
                // still opens its own copy.
                if (!QFile::exists(path)) buildPrintTitles(session, path);
                host->attachExcel()->openWorkbook(copy(path, "xlsx"));
                break;
            }
            case Book::WithPresentation:
            case Book::WithDocument:
                // The Impress or Writer document is made first and stays open beside the workbook
                // the host then opens.
                load(session, book == Book::WithPresentation
                                  ? QStringLiteral("private:factory/simpress")
                                  : QStringLiteral("private:factory/swriter"));
                host->attachExcel()->openWorkbook(copy(fixture(), "ods"));
                break;
            case Book::HiddenNames: {
                // As an import of the other office's .xls leaves them; Calc cannot hide a name.
                auto doc = load(session, QStringLiteral("private:factory/scalc"));
                Reference<css::sheet::XSpreadsheetDocument> book(doc, UNO_QUERY_THROW);
                Reference<css::container::XIndexAccess> sheets(book->getSheets(), UNO_QUERY_THROW);
                Reference<css::container::XNamed>(sheets->getByIndex(0), UNO_QUERY_THROW)
                    ->setName(lo::ous("Data"));
                // The first call passes the sheet, so the name is sheet-level on Data. The second
                // call passes the document, so "Secret" is a workbook name.
                addName(sheets->getByIndex(0), "Excel_BuiltIn__FilterDatabase", "$Data.$A$1:$C$5");
                addName(doc, "Secret", "$Data.$A$1");
                break;
            }
            case Book::ChartSheet:
                // Tests are kept from asking for this book by traits().chartSheets being false.
                throw std::logic_error("Calc has no chart sheets");
        }
        return host;
    }

    // Starts a separate soffice, so stopping it leaves the shared one untouched. The fixture is
    // built in its folder, the session is closed, and the file is opened through a new host
    // without a copy. The goAway lambda captures `own`, which keeps that process object alive
    // until the function is dropped, and calling it stops the process.
    Losable openToLose() override {
        QString why;
        std::shared_ptr<test::Soffice> own = test::Soffice::start(&why);
        if (!own) throw std::runtime_error("no LibreOffice of its own: " + why.toStdString());
        const QString path = QDir(own->folder()).filePath(QStringLiteral("lost.ods"));
        test::buildFixture(*own->session(), path);
        test::closeAll(*own->session());
        auto host = lo::makeHost(own->pipe());
        host->attachExcel()->openWorkbook(path);
        return {std::move(host), [own] { own->stop(); }};
    }

    std::unique_ptr<office::Host> openUnreachable() override {
        // The "-nobody" suffix points the host at a pipe on which no soffice listens.
        return lo::makeHost(soffice_.pipe() + QStringLiteral("-nobody"));
    }

  private:
    // Every file this office makes lives in the shared soffice's folder.
    QString file(const QString& name) const { return QDir(soffice_.folder()).filePath(name); }
    QString fixture() {
        const QString path = file(QStringLiteral("contract-fixture.ods"));
        // Built only when absent, so a fixture left from an earlier test is reused. copy() keeps
        // it unchanged.
        if (!QFile::exists(path)) test::buildFixture(*soffice_.session(), path);
        return path;
    }
    // A fresh copy for each test, so that its changes stay in it.
    QString copy(const QString& from, const char* ext) {
        // The counter numbers the copies per object: with "ods" the first call gives
        // contract-1.ods and the next contract-2.ods. Any file left at that name is removed first,
        // because QFile::copy fails when the target exists.
        const QString to = file(QStringLiteral("contract-%1.%2").arg(++copies_).arg(ext));
        QFile::remove(to);
        if (!QFile::copy(from, to)) throw std::runtime_error("cannot copy " + from.toStdString());
        return to;
    }

    test::Soffice& soffice_;
    // Only ever incremented, so no two copies in one run share a name.
    int copies_ = 0;
};

}  // namespace

// Uses the shared soffice. When it cannot be had, the reason goes to whyNot and null is returned,
// which Contract::SetUp turns into a skipped test. This path writes through whyNot, so whyNot must
// not be null.
std::unique_ptr<Office> makeLibreOffice(QString* whyNot) {
    auto* soffice = test::Soffice::shared();
    if (!soffice) {
        *whyNot = test::Soffice::reason();
        return nullptr;
    }
    return std::make_unique<LibreOffice>(*soffice);
}

}  // namespace contract
