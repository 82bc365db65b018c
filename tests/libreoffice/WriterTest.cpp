// The Word export's own operations on a Writer document of the shared headless LibreOffice, each
// result read back from the document over UNO.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/style/BreakType.hpp>
#include <com/sun/star/style/ParagraphAdjust.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/ShadowFormat.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/TextContentAnchorType.hpp>
#include <com/sun/star/text/XPageCursor.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextFieldsSupplier.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XLinkUpdate.hpp>
#include <com/sun/star/util/XMergeable.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include "Killed.h"
#include "Soffice.h"
#include "UnoNames.h"
#include "inventory/Items.h"
#include "office/libreoffice/LibreOffice.h"
#include "startup/Dispatch.h"
#include "support/FormDouble.h"
#include "support/Program.h"
#include "support/TestRun.h"
#include "word/DialogWord.h"
#include "word/PWordNewFile.h"
#include "word/PasteSelectionToWord.h"

namespace {

using css::beans::XPropertySet;

constexpr double HmmPerPoint = 2540.0 / 72.0;

// ---- the document read back over UNO

struct Object {
    QString kind;  // "graphic", "embedded"
    bool inlined = false;
    double width = 0, height = 0;  // points
    bool shadow = false;
    int page = 0;  // the page its anchor is on
};

struct Page {
    double textWidth = 0;  // points
};

std::vector<Object> objectsOf(const Reference<css::frame::XModel>& model) {
    std::vector<Object> out;
    Reference<css::drawing::XDrawPageSupplier> dp(model, UNO_QUERY_THROW);
    Reference<css::container::XIndexAccess> page(dp->getDrawPage(), UNO_QUERY_THROW);
    for (sal_Int32 i = 0; i < page->getCount(); ++i) {
        Reference<XPropertySet> p(page->getByIndex(i), UNO_QUERY_THROW);
        Reference<css::lang::XServiceInfo> info(p, UNO_QUERY_THROW);
        Object o;
        // A picture with effects comes back from .docx as a drawing's picture.
        o.kind = info->supportsService(ous("com.sun.star.text.TextGraphicObject")) ||
                         info->supportsService(ous("com.sun.star.drawing.GraphicObjectShape"))
                     ? "graphic"
                 : info->supportsService(ous("com.sun.star.text.TextEmbeddedObject")) ? "embedded"
                                                                                      : "other";
        css::text::TextContentAnchorType anchor{};
        p->getPropertyValue(ous("AnchorType")) >>= anchor;
        o.inlined = anchor == css::text::TextContentAnchorType_AS_CHARACTER;
        const auto size = Reference<css::drawing::XShape>(p, UNO_QUERY_THROW)->getSize();
        o.width = size.Width / HmmPerPoint;
        o.height = size.Height / HmmPerPoint;
        Reference<css::text::XTextContent> content(p, UNO_QUERY);
        Reference<css::text::XTextViewCursorSupplier> view(model->getCurrentController(),
                                                           UNO_QUERY);
        // The view cursor will not move while an object is selected: the page stays 0 then.
        if (content.is() && view.is()) try {
                auto cursor = view->getViewCursor();
                cursor->gotoRange(content->getAnchor(), false);
                o.page = Reference<css::text::XPageCursor>(cursor, UNO_QUERY_THROW)->getPage();
            } catch (const css::uno::RuntimeException&) {
            }
        css::table::ShadowFormat shadow;
        if (p->getPropertySetInfo()->hasPropertyByName(ous("ShadowFormat"))) {
            p->getPropertyValue(ous("ShadowFormat")) >>= shadow;
            o.shadow = shadow.Location != css::table::ShadowLocation_NONE && shadow.ShadowWidth > 0;
        } else if (p->getPropertySetInfo()->hasPropertyByName(ous("Shadow"))) {
            p->getPropertyValue(ous("Shadow")) >>= o.shadow;
        }
        out.push_back(o);
    }
    return out;
}

// The body as one token per paragraph or table: "P", "P*" (page break before), "P'text'",
// "P:I" (holds an inline object), "P^" (centred), "C'text'" (a caption), "T[a|b;c|d]" (a table's
// cells).
QStringList blocks(const Reference<css::frame::XModel>& model) {
    QStringList out;
    Reference<css::text::XTextDocument> doc(model, UNO_QUERY_THROW);
    Reference<css::container::XEnumerationAccess> body(doc->getText(), UNO_QUERY_THROW);
    auto e = body->createEnumeration();
    while (e->hasMoreElements()) {
        const Any element = e->nextElement();
        Reference<css::text::XTextTable> table(element, UNO_QUERY);
        if (table.is()) {
            QStringList rows;
            Reference<css::table::XCellRange> cells(table, UNO_QUERY_THROW);
            const int nRows =
                Reference<css::container::XIndexAccess>(table->getRows(), UNO_QUERY_THROW)
                    ->getCount();
            const int nCols =
                Reference<css::container::XIndexAccess>(table->getColumns(), UNO_QUERY_THROW)
                    ->getCount();
            for (int r = 0; r < nRows; ++r) {
                QStringList row;
                for (int c = 0; c < nCols; ++c)
                    row << qs(
                        Reference<css::text::XText>(cells->getCellByPosition(c, r), UNO_QUERY_THROW)
                            ->getString());
                rows << row.join('|');
            }
            out << "T[" + rows.join(';') + "]";
            continue;
        }
        Reference<css::text::XTextRange> para(element, UNO_QUERY_THROW);
        Reference<XPropertySet> props(para, UNO_QUERY_THROW);
        css::style::BreakType brk = css::style::BreakType_NONE;
        props->getPropertyValue(ous("BreakType")) >>= brk;
        rtl::OUString style;
        props->getPropertyValue(ous("ParaStyleName")) >>= style;
        QString text;
        bool holdsObject = false;
        Reference<css::container::XEnumerationAccess> portions(para, UNO_QUERY_THROW);
        auto pe = portions->createEnumeration();
        while (pe->hasMoreElements()) {
            Reference<XPropertySet> portion(pe->nextElement(), UNO_QUERY_THROW);
            rtl::OUString type;
            portion->getPropertyValue(ous("TextPortionType")) >>= type;
            if (type == "Frame")
                holdsObject = true;
            else
                text += qs(Reference<css::text::XTextRange>(portion, UNO_QUERY_THROW)->getString());
        }
        QString token = qs(style) == "Caption" ? "C" : "P";
        if (brk == css::style::BreakType_PAGE_BEFORE) token += '*';
        if (!text.isEmpty()) token += "'" + text + "'";
        if (holdsObject) token += ":I";
        sal_Int16 adjust = 0;
        props->getPropertyValue(ous("ParaAdjust")) >>= adjust;
        if (adjust == static_cast<sal_Int16>(css::style::ParagraphAdjust_CENTER)) token += "^";
        out << token;
    }
    return out;
}

Page pageOf(const Reference<css::frame::XModel>& model) {
    Reference<css::style::XStyleFamiliesSupplier> f(model, UNO_QUERY_THROW);
    Reference<css::container::XNameAccess> styles(
        f->getStyleFamilies()->getByName(ous("PageStyles")), UNO_QUERY_THROW);
    Reference<XPropertySet> style(styles->getByName(ous("Standard")), UNO_QUERY_THROW);
    sal_Int32 w = 0, l = 0, r = 0;
    style->getPropertyValue(ous("Width")) >>= w;
    style->getPropertyValue(ous("LeftMargin")) >>= l;
    style->getPropertyValue(ous("RightMargin")) >>= r;
    return {(w - l - r) / HmmPerPoint};
}

css::beans::PropertyValue prop(const char* name, const Any& value) {
    css::beans::PropertyValue p;
    p.Name = ous(name);
    p.Value = value;
    return p;
}

// A new text document holding "Intro" and "Body", the insertion point at the start of "Intro".
Reference<css::frame::XModel> newDocument(office::libreoffice::Session& s) {
    Reference<css::frame::XComponentLoader> loader(s.desktop(), UNO_QUERY_THROW);
    Reference<css::text::XTextDocument> doc(
        loader->loadComponentFromURL(ous("private:factory/swriter"), ous("_blank"), 0, {}),
        UNO_QUERY_THROW);
    auto text = doc->getText();
    text->setString(ous("Intro"));
    text->insertControlCharacter(text->getEnd(), css::text::ControlCharacter::PARAGRAPH_BREAK,
                                 false);
    text->insertString(text->getEnd(), ous("Body"), false);
    Reference<css::frame::XModel> model(doc, UNO_QUERY_THROW);
    Reference<css::text::XTextViewCursorSupplier> vc(model->getCurrentController(),
                                                     UNO_QUERY_THROW);
    vc->getViewCursor()->gotoStart(false);
    return model;
}

Reference<css::frame::XModel> load(office::libreoffice::Session& s, const QString& path) {
    Reference<css::frame::XComponentLoader> loader(s.desktop(), UNO_QUERY_THROW);
    const css::beans::PropertyValue hidden = prop("Hidden", Any(true));
    return {loader->loadComponentFromURL(ous(QUrl::fromLocalFile(path).toString()), ous("_blank"),
                                         0, Sequence<css::beans::PropertyValue>(&hidden, 1)),
            UNO_QUERY_THROW};
}

void storeAs(const Reference<css::frame::XModel>& model, const QString& path) {
    const bool docx = path.endsWith(".docx");
    const css::beans::PropertyValue args[] = {
        prop("FilterName", Any(ous(docx ? "MS Word 2007 XML" : "writer8"))),
        prop("Overwrite", Any(true))};
    Reference<css::frame::XStorable>(model, UNO_QUERY_THROW)
        ->storeToURL(ous(QUrl::fromLocalFile(path).toString()),
                     Sequence<css::beans::PropertyValue>(args, 2));
}

// ---- a stand-in main form for the batch export

// Its list stops no LibreOffice unless given one.
using Form = test::FormDouble<test::KillingList>;

run::ListRow row(const QString& name, const QString& sheet, const QString& type,
                 const QString& caption) {
    return {name, {sheet, "", "1", caption, type, "1", name + sheet}, true};
}

// ---- the fixture: the shared LibreOffice with a workbook and a text document open

class Writer : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static bool built = false;
        auto* soffice = test::Soffice::shared();
        if (!soffice || built) return;
        test::buildFixture(*soffice->session(), workbookPath());
        built = true;
    }
    static QString workbookPath() {
        return QDir(test::Soffice::shared()->folder()).filePath("writer-book.ods");
    }

    void SetUp() override {
        soffice = test::Soffice::shared();
        if (!soffice) GTEST_SKIP() << "Skipped: " << test::Soffice::reason().toStdString();
        test::closeAll(session());
        t = std::make_unique<test::TestRun>(office::libreoffice::makeHost(soffice->pipe()));
        t->host->attachExcel()->openWorkbook(workbookPath());
        startup::attachOffice(*t->host, t->state.office);
        ASSERT_TRUE(t->state.office.workbook);
        doc = newDocument(session());
    }
    void TearDown() override {
        if (t) t->host->finish();
    }

    office::libreoffice::Session& session() { return *soffice->session(); }
    // The workbook as LibreOffice has it, for what the program's interface does not reach.
    Reference<css::sheet::XSpreadsheetDocument> unoWorkbook() {
        Reference<css::sheet::XSpreadsheetDocument> book;
        auto e = session().desktop()->getComponents()->createEnumeration();
        while (e->hasMoreElements() && !book.is()) book.set(e->nextElement(), UNO_QUERY);
        if (!book.is()) throw std::runtime_error("no workbook open");
        return book;
    }
    office::Sheet& sheet(const QString& name) { return *t->state.office.workbook->sheet(name); }
    QStringList messages() const {
        QStringList out;
        for (const auto& m : t->prompt.messages()) out << m.text;
        return out;
    }

    test::Soffice* soffice = nullptr;
    std::unique_ptr<test::TestRun> t;
    Reference<css::frame::XModel> doc;
};

// ---- selection export

struct SelectionCase {
    const char* code;
    const char* range;   // the range of Data selected, or nullptr for its chart
    QStringList blocks;  // the document afterwards
    QString object;      // "" when no object is added
    bool inlined;
    bool textWidth;   // sized to the text width, keeping its proportions
    QString message;  // the one message shown, if any
};

class SelectionExport : public Writer, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionExport, PastesTheSelectionBelowTheInsertionPoint) {
    const auto& c = GetParam();
    auto data = t->state.office.workbook->sheet("Data");
    if (!c.range)
        data->chartObjects().at(0)->select();
    else
        data->range(c.range).select();
    word::PasteSelectionForCode(t->services, t->state, QString(c.code).mid(1, 1).toInt() - 5);

    EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    EXPECT_EQ(blocks(doc), c.blocks) << blocks(doc).join(' ').toStdString();
    const auto objects = objectsOf(doc);
    if (c.object.isEmpty()) {
        EXPECT_TRUE(objects.empty());
        return;
    }
    ASSERT_EQ(objects.size(), 1u);
    const auto& o = objects[0];
    EXPECT_EQ(o.kind, c.object);
    EXPECT_EQ(o.inlined, c.inlined);
    if (c.textWidth) {
        // The chart is 80 mm x 50 mm in the workbook.
        EXPECT_NEAR(o.width, pageOf(doc).textWidth, 1);
        EXPECT_NEAR(o.height / o.width, 50.0 / 80.0, 0.01);
    } else {
        EXPECT_LT(o.width, pageOf(doc).textWidth);
    }
}

const QString Failed =
    QStringLiteral("Operation has failed!Please make sure that no graphic is selected");

INSTANTIATE_TEST_SUITE_P(
    Codes, SelectionExport,
    ::testing::Values(
        // A picture goes below the line of the insertion point, inline.
        SelectionCase{"/512", nullptr, {"P'Intro'", "P'Body':I"}, "graphic", true, true, ""},
        // A range picture keeps its size, centred.
        SelectionCase{"/512", "A1:C3", {"P'Intro'", "P'Body':I^"}, "graphic", true, false, ""},
        // Embedded: a floating chart at the text width, on a paragraph of its own.
        SelectionCase{"/612", nullptr, {"P'Intro'", "P", "P'Body'"}, "embedded", false, true, ""},
        // Writer cannot link a copied chart: the failure is shown, nothing is added.
        SelectionCase{"/712", nullptr, {"P'Intro'", "P'Body'"}, "", false, false, Failed},
        SelectionCase{"/812",
                      nullptr,
                      {"P'Intro'", "P'Body'"},
                      "",
                      false,
                      false,
                      "This icon refers to tables only"},
        // A range becomes a text table with its values (Writer keeps the empty paragraphs
        // its rich-text import brings around it).
        SelectionCase{
            "/812",
            "A1:C3",
            {"P'Intro'", "P", "T[Region|Revenue|Costs;North|12.5|7;South|9|4]", "P", "P'Body'"},
            "",
            false,
            false,
            ""},
        // One cell is a table too, of one cell, with the value as the sheet shows it.
        SelectionCase{"/812", "B2", {"P'Intro'", "P", "T[12.5]", "P'Body'"}, "", false, false, ""}),
    [](const auto& info) {
        return std::string(info.param.code + 1) + (!info.param.range ? "Chart"
                                                   : QString(info.param.range).contains(':')
                                                       ? "Range"
                                                       : "Cell");
    });

// One cell pasted as a table holds what the sheet shows of it, whatever its number format makes
// of it: formatted values, and errors as errors (Calc's HTML of one cell shows an error as its
// format would show zero).
TEST_F(Writer, OneCellTableHoldsWhatTheSheetShows) {
    struct Case {
        const char* formula;
        const char* format;
        const char* shown;
    };
    const Case cases[] = {{"=1/8", "0.00%", "12.50%"},
                          {"=1/0", "0;-0;\"-\"", "#DIV/0!"},
                          {"=\"a\"&\" b\"", "@", "a b"}};
    const auto book = unoWorkbook();
    Reference<css::table::XCellRange> data(book->getSheets()->getByName(ous("Data")),
                                           UNO_QUERY_THROW);
    auto formats =
        Reference<css::util::XNumberFormatsSupplier>(book, UNO_QUERY_THROW)->getNumberFormats();
    int column = 7;  // H, away from the fixture's cells
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        auto cell = data->getCellByPosition(column, 0);
        cell->setFormula(ous(c.formula));
        sal_Int32 key = formats->queryKey(ous(c.format), css::lang::Locale(), false);
        if (key < 0) key = formats->addNew(ous(c.format), css::lang::Locale());
        Reference<css::beans::XPropertySet>(cell, UNO_QUERY_THROW)
            ->setPropertyValue(ous("NumberFormat"), css::uno::Any(key));
        ASSERT_EQ(qs(Reference<css::text::XText>(cell, UNO_QUERY_THROW)->getString()), c.shown);

        sheet("Data").range(QStringLiteral("%1%2").arg(QChar('A' + column)).arg(1)).select();
        word::PasteSelectionTable(t->services, t->state);
        EXPECT_EQ(messages(), QStringList());
        EXPECT_TRUE(blocks(doc).contains(QStringLiteral("T[%1]").arg(c.shown)))
            << blocks(doc).join(' ').toStdString();
        ++column;
    }
}

// Cells merged over rows keep each cell's text in a table cell of its own: Calc's rich text
// marks them as merges across columns, which Writer's import took for joined cells.
TEST_F(Writer, CellsMergedOverRowsStayApartInTheTable) {
    const auto book = unoWorkbook();
    Reference<css::table::XCellRange> data(book->getSheets()->getByName(ous("Data")),
                                           UNO_QUERY_THROW);
    // Rows 21 and 22 of H:M, away from the fixture's cells: a label over two rows and two
    // columns, a heading and a note across three columns, an amount over two rows.
    const std::pair<const char*, const char*> cells[] = {
        {"H21", "2."}, {"J21", "Monthly income"}, {"J22", "From line 9"}, {"M21", "$-"}};
    for (const auto& [at, text] : cells)
        Reference<css::text::XText>(data->getCellRangeByName(ous(at))->getCellByPosition(0, 0),
                                    UNO_QUERY_THROW)
            ->setString(ous(text));
    for (const char* area : {"H21:I22", "J21:L21", "J22:L22", "M21:M22"})
        Reference<css::util::XMergeable>(data->getCellRangeByName(ous(area)), UNO_QUERY_THROW)
            ->merge(true);

    sheet("Data").range("H21:M22").select();
    word::PasteSelectionTable(t->services, t->state);
    EXPECT_EQ(messages(), QStringList());
    Reference<css::container::XIndexAccess> tables(
        Reference<css::text::XTextTablesSupplier>(doc, UNO_QUERY_THROW)->getTextTables(),
        UNO_QUERY_THROW);
    ASSERT_EQ(tables->getCount(), 1);
    Reference<css::text::XTextTable> table(tables->getByIndex(0), UNO_QUERY_THROW);
    QStringList texts;
    for (const auto& name : table->getCellNames()) {
        const QString text = qs(
            Reference<css::text::XText>(table->getCellByName(name), UNO_QUERY_THROW)->getString());
        if (!text.isEmpty()) texts << text;
    }
    EXPECT_EQ(texts, QStringList({"2.", "Monthly income", "$-", "From line 9"}));
}

// The program itself, started as a user would, with a range selected in the workbook and a
// text document open: "/812" puts the range's values in a table.
TEST_F(Writer, ProgramPutsTheSelectedRangeInATable) {
    t->state.office.workbook->sheet("Data")->range("A1:C3").select();
    // The user works in Calc: the workbook's window is the active one, not the document's.
    auto e = session().desktop()->getComponents()->createEnumeration();
    while (e->hasMoreElements()) {
        Reference<css::lang::XServiceInfo> info(e->nextElement(), UNO_QUERY);
        if (info.is() && info->supportsService(ous("com.sun.star.sheet.SpreadsheetDocument")))
            Reference<css::frame::XModel>(info, UNO_QUERY_THROW)
                ->getCurrentController()
                ->getFrame()
                ->activate();
    }
    Reference<css::lang::XServiceInfo> current(session().desktop()->getCurrentComponent(),
                                               UNO_QUERY_THROW);
    ASSERT_TRUE(current->supportsService(ous("com.sun.star.sheet.SpreadsheetDocument")));
    test::Corvane corvane;
    corvane.libreOffice(soffice->pipe()).run("/812");
    EXPECT_EQ(corvane.exitCode, 0) << corvane.err.toStdString();
    EXPECT_TRUE(blocks(doc).contains("T[Region|Revenue|Costs;North|12.5|7;South|9|4]"))
        << blocks(doc).join(' ').toStdString() << "\n"
        << corvane.err.toStdString();
}

// Without a text document the export stops with its message; a document closed while the
// program holds it fails as a missing object, never as a lost LibreOffice.
TEST_F(Writer, NoDocumentIsAMessageAndAClosedOneAnError) {
    auto word = t->host->attachWord();
    auto document = word->activeDocument();
    ASSERT_TRUE(document);
    auto range = document->range();
    Reference<css::util::XCloseable>(doc, UNO_QUERY_THROW)->close(true);

    t->state.office.workbook->sheet("Data")->range("A1:C3").select();
    word::PasteSelectionForCode(t->services, t->state, 3);
    EXPECT_EQ(messages(), QStringList{"The action requires an open Word document"});
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { document->inlineShapeCount(); }, [&] { range->setPageBreakBefore(true); },
             [&] { word->paste(); }, [&] { word->selectionPageSetup(); }}) {
        try {
            call();
            ADD_FAILURE() << "a closed document answered";
        } catch (const office::Error& e) {
            EXPECT_NE(e.number(), office::errors::Disconnected) << e.what();
        }
    }
}

// Text selected in the document: the user is asked first; on Yes the picture goes below the
// selected line and the text stays, on No nothing changes.
TEST_F(Writer, SelectedTextIsKeptOrLeftAlone) {
    for (const auto answer : {platform::Answer::No, platform::Answer::Yes}) {
        SCOPED_TRACE(answer == platform::Answer::Yes ? "Yes" : "No");
        doc = newDocument(session());
        Reference<css::text::XTextViewCursorSupplier> vcs(doc->getCurrentController(),
                                                          UNO_QUERY_THROW);
        vcs->getViewCursor()->goRight(5, true);  // "Intro"
        t->state.office.workbook->sheet("Data")->chartObjects().at(0)->select();
        t->prompt.answerNext(answer);
        const size_t before = t->prompt.messages().size();
        word::PasteSelectionForCode(t->services, t->state, 0);

        ASSERT_EQ(t->prompt.messages().size(), before + 1);
        EXPECT_EQ(t->prompt.messages().back().text,
                  "Warning!Inseted object may override the current selected text");
        EXPECT_EQ(blocks(doc), answer == platform::Answer::Yes
                                   ? QStringList({"P'Intro'", "P'Body':I"})
                                   : QStringList({"P'Intro'", "P'Body'"}));
        Reference<css::util::XCloseable>(doc, UNO_QUERY_THROW)->close(true);
    }
}

// What Writer cannot do is refused with an error that says so, and nothing is pasted; a
// floating object is placed from the left edge of the text.
TEST_F(Writer, RefusalsAndPlacementOfAFloatingObject) {
    auto word = t->host->attachWord();
    t->state.office.workbook->sheet("Data")->chartObjects().at(0)->chart()->copy();
    office::PasteSpecialOptions link, icon, text, ole;
    link.link = true;
    icon.displayAsIcon = true;
    text.dataType = 2;
    ole.dataType = office::wdPasteOLEObject;
    ole.placement = office::wdFloatOverText;
    struct Case {
        const char* what;
        std::function<void()> call;
        int number;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"link", [&] { word->pasteSpecial(link); }, office::errors::Application, "link"},
        {"icon", [&] { word->pasteSpecial(icon); }, office::errors::NotSupported, "Icon"},
        {"text", [&] { word->pasteSpecial(text); }, office::errors::Application, "unavailable"},
        {"chart as a table", [&] { word->pasteExcelTable(false, false, false); },
         office::errors::Application, "no cells"},
        {"no shape selected", [&] { word->setShapeRangeLeft(0); }, office::errors::Application,
         "no shape"},
        {"unknown label", [&] { word->insertCaption("Nobody added me", {}); },
         office::errors::Application, "caption label"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            ADD_FAILURE() << "accepted";
        } catch (const office::Error& e) {
            EXPECT_EQ(e.number(), c.number) << e.what();
            EXPECT_TRUE(e.description().contains(c.says)) << e.what();
        }
    }
    EXPECT_TRUE(objectsOf(doc).empty());

    word->pasteSpecial(ole);
    word->setShapeRangeLeft(36);
    Reference<css::drawing::XDrawPageSupplier> dp(doc, UNO_QUERY_THROW);
    Reference<XPropertySet> object(dp->getDrawPage()->getByIndex(0), UNO_QUERY_THROW);
    sal_Int32 left = 0;
    object->getPropertyValue(ous("HoriOrientPosition")) >>= left;
    EXPECT_NEAR(left / HmmPerPoint, 36, 0.1);
}

// ---- batch export

QStringList captions(const QStringList& blocks) {
    return blocks.filter(QRegularExpression("^C"));
}

// Three items, each on a page of its own at the end, as pictures with the dialog's options:
// text width, a caption, a shadow. Saved as .odt and .docx, they come back.
TEST_F(Writer, BatchExportOfPicturesWithCaptionsSurvivesSaving) {
    auto form = std::make_shared<Form>();
    form->items.rows = {row("Revenue", "Data", inventory::TypeEmbedded, "Sales"),
                        row("Line", "Trend", inventory::TypeEmbedded, "Sales"),
                        row("Totals", "Data", inventory::TypeRange, "Totals table")};
    auto& state = t->state;
    state.exportCount = 3;
    state.wordSameWidth = 1;
    state.wordCaption = 1;
    state.wordShadow = 1;
    state.word = t->host->attachWord();
    word::WordRun run{t->services, state, form, nullptr};
    word::ExportToWord(run, 0);

    EXPECT_EQ(form->count("unload"), 1);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    const QStringList page = {"P*", "P", "P:I"};
    // Each caption as typed, without a number after it.
    const QStringList want = QStringList{"P'Intro'", "P'Body'"} + page + QStringList{"C'Sales'"} +
                             page + QStringList{"C'Sales'"} + page + QStringList{"C'Totals table'"};
    EXPECT_EQ(blocks(doc), want) << blocks(doc).join(' ').toStdString();
    const double textWidth = pageOf(doc).textWidth;
    // .docx counts the shadow (3 pt) into the picture's extent.
    auto check = [&](const std::vector<Object>& objects, double slack) {
        ASSERT_EQ(objects.size(), 3u);
        for (size_t i = 0; i < objects.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(objects[i].kind, "graphic");
            EXPECT_TRUE(objects[i].inlined);
            EXPECT_TRUE(objects[i].shadow);
            EXPECT_NEAR(objects[i].width, textWidth - slack, 1);
        }
        // The charts keep their proportions (80 mm x 50 mm).
        EXPECT_NEAR(objects[0].height, textWidth * 50 / 80 - slack, 1);
        EXPECT_NEAR(objects[1].height, textWidth * 50 / 80 - slack, 1);
    };
    check(objectsOf(doc), 0);

    for (const QString ext : {"odt", "docx"}) {
        SCOPED_TRACE(ext.toStdString());
        const QString path = QDir(soffice->folder()).filePath("batch." + ext);
        storeAs(doc, path);
        Reference<css::frame::XModel> again;
        try {
            again = load(session(), path);
        } catch (const css::uno::Exception& e) {
            FAIL() << qs(e.Message).toStdString();
        }
        try {
            const auto back = blocks(again);
            EXPECT_EQ(captions(back), captions(want)) << back.join(' ').toStdString();
            EXPECT_EQ(back.filter("*").size(), 3);
            EXPECT_EQ(back.filter(":I").size(), 3);
            check(objectsOf(again), ext == "docx" ? 3 : 0);
        } catch (const css::uno::Exception& e) {
            ADD_FAILURE() << qs(e.Message).toStdString();
        }
        Reference<css::util::XCloseable>(again, UNO_QUERY_THROW)->close(true);
    }
}

// The other paste formats of the batch: editable charts inline and ranges as tables, both
// captioned; embedded objects floating at the text width, each anchored on its own page; links,
// which Writer cannot make to a chart, refused before anything is added.
struct FormatCase {
    int pasteFormat;
    QStringList blocks;   // after "Intro" and "Body"
    QStringList objects;  // kinds, "~" for floating
    bool refused = false;
};

class BatchFormats : public Writer, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(BatchFormats, ChartAndRangeEachOnAPage) {
    const auto& c = GetParam();
    auto form = std::make_shared<Form>();
    form->items.rows = {row("Revenue", "Data", inventory::TypeEmbedded, "Sales"),
                        row("Totals", "Data", inventory::TypeRange, "Totals")};
    auto& state = t->state;
    state.exportCount = 2;
    state.wordCaption = 1;
    state.word = t->host->attachWord();
    word::WordRun run{t->services, state, form, nullptr};
    word::ExportToWord(run, c.pasteFormat);

    EXPECT_EQ(form->count("unload") == 1, !c.refused);
    EXPECT_EQ(blocks(doc), QStringList({"P'Intro'", "P'Body'"}) + c.blocks)
        << blocks(doc).join(' ').toStdString();
    QStringList kinds;
    const double textWidth = pageOf(doc).textWidth;
    const auto objects = objectsOf(doc);
    for (size_t i = 0; i < objects.size(); ++i) {
        const auto& o = objects[i];
        kinds << (o.inlined ? "" : "~") + o.kind;
        if (!o.inlined) {
            EXPECT_NEAR(o.width, textWidth, 1);
        }
        // One item per page after the first: never piled up on the last one.
        EXPECT_EQ(o.page, static_cast<int>(i) + 2) << i;
    }
    EXPECT_EQ(kinds, c.objects);
    if (c.refused) {
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].endsWith("\rRevenue (Data)")) << messages()[0].toStdString();
        EXPECT_TRUE(messages()[0].contains("chart")) << messages()[0].toStdString();
        // The dialog says so when it opens, and offers no button to go on.
        state.pasteFormat = 3;
        auto* dialog = word::PrepareWordExport(run);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->refusal(), messages()[0]);
        dialog->close();
    } else {
        EXPECT_EQ(messages(), QStringList());
    }
}

const QString Totals = "T[Region|Revenue;North|12.5;South|9;East|15;West|11]";

INSTANTIATE_TEST_SUITE_P(
    Formats, BatchFormats,
    ::testing::Values(
        FormatCase{
            1, {"P*", "P", "P:I", "C'Sales'", "P*", "P", Totals, "P", "C'Totals'"}, {"embedded"}},
        FormatCase{2, {"P*", "P", "P", "P*", "P", "P"}, {"~embedded", "~embedded"}},
        FormatCase{3, {}, {}, true}),
    [](const auto& info) { return std::to_string(info.param.pasteFormat); });

// The names of the document's DDE links.
QStringList ddeLinks(const Reference<css::frame::XModel>& model) {
    Reference<css::text::XTextFieldsSupplier> fields(model, UNO_QUERY_THROW);
    QStringList out;
    for (const auto& name : fields->getTextFieldMasters()->getElementNames())
        if (qs(name).startsWith("com.sun.star.text.fieldmaster.DDE.")) out << qs(name);
    return out;
}

// Ranges linked to the document: a table on a page of its own whose contents follow the
// workbook when the links are updated.
TEST_F(Writer, LinkedRangesFollowTheWorkbook) {
    auto form = std::make_shared<Form>();
    form->items.rows = {row("Totals", "Data", inventory::TypeRange, "")};
    auto& state = t->state;
    state.exportCount = 1;
    state.word = t->host->attachWord();
    word::WordRun run{t->services, state, form, nullptr};
    ASSERT_EQ(word::LinkRefusal(run), QString());
    word::ExportToWord(run, 3);
    EXPECT_EQ(messages(), QStringList());
    const QStringList after = blocks(doc);
    ASSERT_TRUE(after.contains(Totals)) << after.join(' ').toStdString();
    EXPECT_EQ(after.mid(0, 3), QStringList({"P'Intro'", "P'Body'", "P*"}));
    EXPECT_EQ(ddeLinks(doc).size(), 1) << ddeLinks(doc).join(' ').toStdString();

    sheet("Data").setCell(2, 2, 99.0);
    Reference<css::util::XLinkUpdate>(doc, UNO_QUERY_THROW)->updateLinks();
    EXPECT_TRUE(blocks(doc).contains(QString(Totals).replace("12.5", "99")))
        << blocks(doc).join(' ').toStdString();
    sheet("Data").setCell(2, 2, 12.5);
}

// The selected range linked into the document: a text table at the insertion point whose DDE
// link names the workbook and the range, and which follows a change once the links are updated.
TEST_F(Writer, LinkedSelectionIsATableThatFollowsTheWorkbook) {
    sheet("Data").range("A1:C3").select();
    word::PasteSelectionForCode(t->services, t->state, 2);  // /712
    EXPECT_EQ(messages(), QStringList());
    const QString table = "T[Region|Revenue|Costs;North|12.5|7;South|9|4]";
    ASSERT_TRUE(blocks(doc).contains(table)) << blocks(doc).join(' ').toStdString();
    EXPECT_TRUE(objectsOf(doc).empty());
    const auto links = ddeLinks(doc);
    ASSERT_EQ(links.size(), 1) << links.join(' ').toStdString();
    Reference<css::text::XTextFieldsSupplier> fields(doc, UNO_QUERY_THROW);
    Reference<XPropertySet> master(fields->getTextFieldMasters()->getByName(ous(links[0])),
                                   UNO_QUERY_THROW);
    OUString file, element;
    master->getPropertyValue(ous("DDECommandFile")) >>= file;
    master->getPropertyValue(ous("DDECommandElement")) >>= element;
    EXPECT_TRUE(qs(file).endsWith("writer-book.ods")) << qs(file).toStdString();
    EXPECT_TRUE(qs(element).contains("A1:C3") || qs(element).contains("R1C1:R3C3"))
        << qs(element).toStdString();

    sheet("Data").setCell(3, 3, 40.0);
    Reference<css::util::XLinkUpdate>(doc, UNO_QUERY_THROW)->updateLinks();
    EXPECT_TRUE(blocks(doc).contains(QString(table).replace("9|4", "9|40")))
        << blocks(doc).join(' ').toStdString();
}

// LibreOffice killed while the batch export fills the document: the export stops at that item
// and says so, instead of skipping the rest as if their sheets were hidden.
TEST(WriterKilled, BatchExportStopsAtTheItemAndSaysSo) {
    QString why;
    auto soffice = test::Soffice::start(&why);
    if (!soffice) GTEST_SKIP() << "Skipped: " << why.toStdString();
    auto fixture = test::runOnFixture(*soffice);
    auto& t = *fixture;
    newDocument(*soffice->session());

    auto form = std::make_shared<Form>();
    form->items.rows = {row("Revenue", "Data", inventory::TypeEmbedded, ""),
                        row("Line", "Trend", inventory::TypeEmbedded, ""),
                        row("Totals", "Data", inventory::TypeRange, "")};
    form->items.soffice = soffice.get();
    t.state.exportCount = 3;
    t.state.word = t.host->attachWord();
    word::WordRun run{t.services, t.state, form, nullptr};
    word::ExportToWord(run, 0);

    EXPECT_EQ(form->count("unload"), 1);
    ASSERT_EQ(t.prompt.texts().size(), 1) << t.prompt.texts().join('|').toStdString();
    EXPECT_TRUE(
        t.prompt.texts()[0].startsWith("The export stopped at Line (Trend): LibreOffice went away"))
        << t.prompt.texts()[0].toStdString();
    EXPECT_NO_THROW(t.host->finish());
}

}  // namespace
