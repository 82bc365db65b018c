/*
 * Tests the web export: the HTML fragment for one item under the width, blank-line and title
 * settings, the alt text chosen for an item, the whole page written to a numbered file with its
 * pictures in a folder of the same number, and publication through the workbook's publish objects.
 * Written pages are read back two ways. parse loads the HTML into a QTextDocument to see the text
 * and picture paths as a browser shows them. readStrictly reads it as XML, so any unbalanced tag
 * fails the read. Each page test fills an ExportFixture's list rows, takes exportRun(), calls the
 * build or publish entry, then checks files, prompts, the opened page and the form closing.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <QXmlStreamReader>

#include "images/ExportFixture.h"
#include "web/PHTML.h"

namespace {

using test::ExportFixture;

// Joined into the expected fragment so the comparison matches its line breaks exactly.
const QString LF = QStringLiteral("\n");

// Returns the whole file as UTF-8 text, or an empty string when the file cannot be opened, so a
// missing page shows up as failed content checks.
QString readUtf8(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The page as a browser reads it: its text and its pictures.
struct Parsed {
    // Visible text with picture placeholders removed and runs of whitespace collapsed to single
    // spaces.
    QString text;
    // Image sources in document order, percent escapes undone so they compare with the paths as
    // typed.
    QStringList pictures;
};

// Walks every block and every fragment in it; a fragment whose character format is an image format
// is a picture, and that format's name is its src.
Parsed parse(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    // Pictures stand in the text as object characters.
    Parsed p{doc.toPlainText().remove(QChar::ObjectReplacementCharacter).simplified(), {}};
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            // The name is decoded in case it holds percent escapes, so a path such as "HTML
            // 101/..." compares with its space intact.
            p.pictures << QUrl::fromPercentEncoding(format.toImageFormat().name().toUtf8());
        }
    return p;
}

// Each case appends one fragment and compares the exact string. The title block appears only with
// titles on and a non-empty caption. Blank lines become that many <br />, with 150 capped at 100
// and -3 giving none. The width is written as given, 12.5 included.
TEST(WebFragment, PiecesFollowTheSettings) {
    const QString image = "<div style='text-align: center;'> " + LF +
                          "<img style='width:700px; height:auto;' alt='Sales chart'" + LF +
                          "src='HTML101/Temp2.png' /></div>" + LF + LF;
    const QString title =
        "<div style='text-align: center; font-size: 173%;'>Sales<br /></div>"
        "<br /><br />";
    struct Case {
        const char* what;
        // width becomes the img width in px; blankLines is a double so negative and oversized
        // counts can be tried.
        double width, blankLines;
        bool titles;
        QString caption, expected;
    };
    const Case cases[] = {
        {"caption as title", 700, 10, true, "Sales",
         title + image + QString("<br />").repeated(10)},
        {"titles off", 700, 10, false, "Sales", image + QString("<br />").repeated(10)},
        {"empty caption", 700, 10, true, "", image + QString("<br />").repeated(10)},
        {"no blank lines", 700, 0, true, "", image},
        {"at most 100 blank lines", 700, 150, true, "", image + QString("<br />").repeated(100)},
        {"width factor 150", 1500, 1, true, "",
         QString(image).replace("width:700px", "width:1500px") + "<br />"},
        {"width of a fraction", 12.5, -3, true, "",
         QString(image).replace("width:700px", "width:12.5px")},
    };
    for (const auto& c : cases) {
        QString page = QStringLiteral("before");
        web::AppendItemFragment(page, c.width, c.blankLines, c.titles, "HTML101/Temp2.png",
                                c.caption, "Sales chart");
        // The "before" prefix shows the fragment is appended rather than replacing the page;
        // c.what names the failing case.
        EXPECT_EQ(page, "before" + c.expected) << c.what;
    }
}

// Markup and quotes in caption, alt text and path must reach the browser literally. The parsed
// text equals the raw caption, and the picture path decodes back to the typed path. The alt
// attribute holds the entity-escaped form, with &#39; for the single quote that delimits it.
TEST(WebFragment, CaptionsAltTextsAndPathsShowAsTyped) {
    QString page;
    web::AppendItemFragment(page, 700, 0, true, "HTML 101/it's & <that>.png",
                            "<b>Profit & 'loss'</b>", "<b>Profit & 'loss'</b>");
    const Parsed p = parse(page);
    EXPECT_EQ(p.text, QStringLiteral("<b>Profit & 'loss'</b>"));
    EXPECT_EQ(p.pictures, QStringList{"HTML 101/it's & <that>.png"});
    EXPECT_TRUE(page.contains("alt='&lt;b&gt;Profit &amp; &#39;loss&#39;&lt;/b&gt;'"));
}

// The caption is used when it has text; a blank or whitespace-only caption, as in "  ", falls back
// to the item name. Chart sheets and ranges follow the same rule.
TEST(WebFragment, AltTextIsTheCaptionElseTheItemsName) {
    EXPECT_EQ(web::altText(test::chartRow("Chart 2", "Data", true, "Trend")), "Trend");
    EXPECT_EQ(web::altText(test::chartRow("Chart 2", "Data", true, "  ")), "Chart 2");
    EXPECT_EQ(web::altText(test::chartSheetRow("Sales", true)), "Sales");
    EXPECT_EQ(web::altText(test::rangeRow("Totals", "Data", true)), "Totals");
}

// The page's elements in document order, each with its attributes, read as XML (the page is
// XHTML-compatible HTML5): any tag left open or misnested fails the read.
struct Element {
    QString path;  // "html/body/div/img"
    QXmlStreamAttributes attributes;
    // Text directly inside the element, trimmed and concatenated; text after a child's end tag is
    // added to the last element opened, not to its parent.
    QString text;
};

// Keeps a stack of open tag names, so each path is the element's ancestors joined by '/'. The
// DOCTYPE text goes to *doctype. Any XML error, such as an unclosed <br> or a misnested tag,
// returns nullopt so the caller can assert the page is well formed.
std::optional<std::vector<Element>> readStrictly(const QString& html, QString* doctype) {
    QXmlStreamReader xml(html);
    std::vector<Element> out;
    QStringList open;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
            case QXmlStreamReader::DTD:
                *doctype = xml.text().toString();
                break;
            case QXmlStreamReader::StartElement:
                open << xml.name().toString();
                out.push_back({open.join('/'), xml.attributes(), {}});
                break;
            case QXmlStreamReader::EndElement:
                // QXmlStreamReader itself rejects an end tag that does not match, so the stack
                // stays aligned with the document.
                open.removeLast();
                break;
            case QXmlStreamReader::Characters:
                if (!out.empty()) out.back().text += xml.text().toString().trimmed();
                break;
            default:
                break;
        }
    }
    if (xml.hasError()) return std::nullopt;
    return out;
}

// Of five rows, only rows 2 and 5 produce pictures. Each picture file is named by the row's
// 1-based list position, giving Temp2.png and Temp5.png.
TEST(WebPage, BuildsPicturesNamedByListPositionAndAWholePageThatShowsThem) {
    ExportFixture f;
    f.list.rows = {test::chartRow("Chart 1", "Data", false),
                   test::chartRow("Chart 2", "Data", true, "Trend & <more>"),
                   test::chartRow("Chart 9", "Hidden"), test::chartSheetRow("Sales", false),
                   test::rangeRow("Totals", "Data", true, "")};
    auto run = f.exportRun();
    web::BuildWebPage(run, {});
    const QString folder = f.t.services.folders.html();
    // On an empty folder the first free page number is 101, and the pictures go to the folder with
    // that number.
    const QString page = QDir(folder).filePath(QStringLiteral("CorvaneHTML101.html"));
    EXPECT_EQ(ExportFixture::files(QDir(folder).filePath("HTML101")),
              (QStringList{"Temp2.png", "Temp5.png"}));
    // The picture is written at the chart's pixel size.
    EXPECT_EQ(QImage(QDir(folder).filePath("HTML101/Temp2.png")).size(), test::Chart2Pixels);

    const QString html = readUtf8(page);
    QString doctype;
    const auto elements = readStrictly(html, &doctype);
    // On failure the whole page is printed to help find the unbalanced tag.
    ASSERT_TRUE(elements) << html.toStdString();
    EXPECT_EQ(doctype, QStringLiteral("<!DOCTYPE html>"));
    ASSERT_GE(elements->size(), 4u);
    EXPECT_EQ((*elements)[0].path, "html");
    EXPECT_EQ((*elements)[1].path, "html/head");
    QString charset, title;
    std::vector<Element> pictures;
    for (const auto& e : *elements) {
        if (e.path == "html/head/meta") charset = e.attributes.value("charset").toString();
        if (e.path == "html/head/title") title = e.text;
        // Every picture must sit inside body.
        if (e.path.endsWith("/img")) {
            EXPECT_TRUE(e.path.startsWith("html/body/")) << e.path.toStdString();
            pictures.push_back(e);
        }
    }
    EXPECT_EQ(charset, "utf-8");
    EXPECT_EQ(title, "Book1.xlsx");
    ASSERT_EQ(pictures.size(), 2u);
    // The alt text is the caption when it is set, "Trend & <more>", and the item name "Totals"
    // when it is empty; the XML reader has already unescaped the entities.
    EXPECT_EQ(pictures[0].attributes.value("alt"), QStringLiteral("Trend & <more>"));
    EXPECT_EQ(pictures[1].attributes.value("alt"), QStringLiteral("Totals"));
    for (const auto& picture : pictures) {
        // Every length in the style is a number with its unit, or auto.
        static const QRegularExpression length(R"(^\s*(width|height):\s*(\d+(\.\d+)?px|auto)\s*$)");
        for (const QString& rule :
             picture.attributes.value("style").toString().split(';', Qt::SkipEmptyParts))
            EXPECT_TRUE(length.match(rule).hasMatch()) << rule.toStdString();
    }

    const Parsed p = parse(html);
    EXPECT_EQ(p.pictures, (QStringList{"HTML101/Temp2.png", "HTML101/Temp5.png"}));
    // The one non-empty caption is the page's only visible text.
    EXPECT_EQ(p.text, QStringLiteral("Trend & <more>"));
    // The finished page is opened once, no message is shown and the form closes exactly once.
    EXPECT_EQ(f.t.shell.opened(), QStringList{page});
    EXPECT_TRUE(f.t.prompt.messages().empty());
    EXPECT_EQ(f.formClosed(), 1);
}

// With 101 and 102 taken, the page becomes 103 and its folder HTML103, holding Temp1.png for the
// single row. Once every number up to 999 is taken, build and publish both show AllNumbersTaken
// for the folder. They then create no folder, add no publish objects and still close the form.
TEST(WebPage, TakesTheNextFreeNumberOrSaysNoneIsLeft) {
    ExportFixture f;
    f.list.rows = {test::chartRow("Chart 2", "Data")};
    const QString folder = f.t.services.folders.html();
    QDir().mkpath(folder);
    for (int n : {101, 102})
        QFile(QDir(folder).filePath(QStringLiteral("CorvaneHTML%1.html").arg(n)))
            .open(QIODevice::WriteOnly);
    auto run = f.exportRun();
    web::BuildWebPage(run, {});
    EXPECT_TRUE(QFileInfo(QDir(folder).filePath("CorvaneHTML103.html")).size() > 0);
    EXPECT_EQ(ExportFixture::files(QDir(folder).filePath("HTML103")), QStringList{"Temp1.png"});

    for (int n = 104; n <= 999; ++n)
        QFile(QDir(folder).filePath(QStringLiteral("CorvaneHTML%1.html").arg(n)))
            .open(QIODevice::WriteOnly);
    for (const bool publish : {false, true}) {
        ExportFixture again;
        // Shares the folder settings so this fixture sees the files the first one created.
        again.t.services.folders = f.t.services.folders;
        again.list.rows = {test::chartRow("Chart 2", "Data")};
        auto run2 = again.exportRun();
        publish ? web::PublishWebPage(run2, {}) : web::BuildWebPage(run2, {});
        EXPECT_EQ(again.t.prompt.texts(), QStringList{web::AllNumbersTaken.arg(folder)});
        EXPECT_FALSE(QDir(folder).exists("HTML104"));
        EXPECT_TRUE(test::activeWorkbook(*again.t.host)->publishObjects().empty());
        EXPECT_EQ(again.formClosed(), 1);
    }
}

// Inserts one publish object before the workbook's names, a publication of the user's own, so the
// tests can check that it is replaced.
QByteArray desktopWithUserPublication() {
    QByteArray json = test::ExportDesktop;
    json.replace(R"("names": [)", R"("publishObjects": [ { "fileName": "/tmp/mine.html",
                   "sheet": "Data", "source": "A1:B3" } ],
      "names": [)");
    return json;
}

// After publishing, every publish object points at the new page and the list is rebuilt in order.
// It starts with a spacer-sheet entry and Chart 1's cell range. Then each item's source follows,
// trailed by a spacer range as tall as blankLines: $A$1:$A$3 for 3, nothing for 0. The user's
// /tmp/mine.html entry is gone.
TEST(WebPublication, ReplacesEveryPublicationAndPublishesItemsWithSpacers) {
    struct Case {
        double blankLines;
        int spacers;
    };
    for (const Case c : {Case{3, 3}, Case{0, 0}}) {
        ExportFixture f(desktopWithUserPublication());
        f.list.rows = {test::chartRow("Chart 1", "Data", true, "Revenue"),
                       test::rangeRow("Totals", "Data", true, "Totals <sum>"),
                       test::chartSheetRow("Sales", true, "Share"),
                       test::chartRow("Chart 9", "Hidden")};
        run::WebExportSettings s;
        s.blankLines = c.blankLines;
        s.sameWidth = 0;
        auto run = f.exportRun();
        web::PublishWebPage(run, s);

        const QString folder = f.t.services.folders.html();
        const QString page = QDir(folder).filePath(QStringLiteral("CorvaneHTML101.html"));
        auto wb = test::activeWorkbook(*f.t.host);
        QStringList sources;
        for (const auto& p : wb->publishObjects()) {
            EXPECT_EQ(p->fileName(), page);
            sources << p->sheet() + '!' + p->source();
        }
        QStringList expected{web::SpacerSheet + "!B1:B4", "Data!$D$2:$H$12"};
        if (c.spacers) expected << web::SpacerSheet + "!$A$1:$A$3";
        expected << "Data!$A$1:$B$3";
        if (c.spacers) expected << web::SpacerSheet + "!$A$1:$A$3";
        expected << "Sales!";
        if (c.spacers) expected << web::SpacerSheet + "!$A$1:$A$3";
        EXPECT_EQ(sources, expected);
        // The spacer sheet exists only while publishing; afterwards the workbook is back to three
        // sheets.
        EXPECT_FALSE(wb->sheet(web::SpacerSheet));
        EXPECT_EQ(wb->sheets().size(), 3u);

        const Parsed p = parse(readUtf8(page));
        EXPECT_TRUE(p.text.contains("Revenue")) << p.text.toStdString();
        // The range arrives as a table, so its header and values appear between its caption and
        // the chart sheet's caption.
        EXPECT_TRUE(p.text.contains("Totals <sum> Month Sales Jan 10 Feb 12 Share"))
            << p.text.toStdString();
        // Chart 1 stands on its cells; the chart sheet is a picture of its own.
        ASSERT_EQ(p.pictures.size(), 2);
        // Each picture path must resolve to a readable image in the page folder.
        for (const auto& picture : p.pictures)
            EXPECT_FALSE(QImage(QDir(folder).filePath(picture)).isNull()) << picture.toStdString();
        EXPECT_EQ(f.t.shell.opened(), QStringList{page});
        EXPECT_TRUE(f.t.prompt.messages().empty());
        // Rows 0 to 2 were selected in turn; row 3 was never selected.
        EXPECT_EQ(f.list.selections, (std::vector<int>{0, 1, 2}));
    }
}

// A chart gone since the list was filled stops the publication, named as every export names it.
TEST(WebPublication, AChartGoneSinceTheListWasFilledIsNamed) {
    ExportFixture f;
    f.list.rows = {test::chartRow("Gone", "Data")};
    run::WebExportSettings s;
    s.sameWidth = 0;
    auto run = f.exportRun();
    web::PublishWebPage(run, s);
    // The message wraps the item-not-found text, naming the item with its sheet in parentheses.
    EXPECT_EQ(f.t.prompt.texts(),
              QStringList{"The web page could not be published: The item could not be found: "
                          "Gone (Data)"});
    auto wb = test::activeWorkbook(*f.t.host);
    // Even when publishing stops, no spacer sheet is left behind and no page is opened.
    EXPECT_FALSE(wb->sheet(web::SpacerSheet));
    EXPECT_TRUE(f.t.shell.opened().isEmpty());
    EXPECT_EQ(f.formClosed(), 1);
}

// With structure protection on, publishing fails with one prefixed message. The sheet count stays
// at three, nothing is opened and the form still closes once.
TEST(WebPublication, AStructureProtectedWorkbookIsReportedAndLeftAsItWas) {
    QByteArray json = desktopWithUserPublication();
    json.replace(R"("activeSheet": "Data")", R"("activeSheet": "Data", "protectStructure": true)");
    ExportFixture f(json);
    f.list.rows = {test::chartRow("Chart 1", "Data")};
    run::WebExportSettings s;
    s.sameWidth = 0;
    auto run = f.exportRun();
    web::PublishWebPage(run, s);
    ASSERT_EQ(f.t.prompt.texts().size(), 1);
    EXPECT_TRUE(f.t.prompt.texts()[0].startsWith("The web page could not be published: "));
    auto wb = test::activeWorkbook(*f.t.host);
    EXPECT_EQ(wb->sheets().size(), 3u);
    EXPECT_TRUE(f.t.shell.opened().isEmpty());
    EXPECT_EQ(f.formClosed(), 1);
}

}  // namespace
