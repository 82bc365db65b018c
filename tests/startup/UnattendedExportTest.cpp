// The stored list exported without a person (/112 with CORVANE_EXPORT), run as a script would run
// it, on the built-in office: what lands in the presentation, the document and the files, what
// the run prints, its exit status, and the values it refuses before touching anything.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include "support/Desktop.h"
#include "support/Poppler.h"
#include "support/Program.h"

namespace {

using test::Corvane;

// The fixture's list: Chart 2 (slide 2, "Trend line"), Totals (no slide, "Totals table"),
// Chart 1 (unchecked), the chart sheet Pie (slide 3, "Share"), in that order.
QByteArray storedList() {
    // EXPECT rather than ASSERT because the function returns a value; a failed open yields an
    // empty array and the test goes on.
    QFile f(test::fixturePath("stored-list.json"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The default desktop is read afresh on each call; dumping lets c.dump() read the desktop as the
// run leaves it.
void exportList(Corvane& c, const QString& destination, const QByteArray& desktop = storedList()) {
    c.env.insert("CORVANE_EXPORT", destination);
    c.desktopJson(desktop).dumping().run("/112");
}

QStringList lines(const QString& text) {
    // SkipEmptyParts drops the empty piece after a final newline, so "a\n" gives one line and ""
    // gives none.
    return text.split('\n', Qt::SkipEmptyParts);
}

QString sourceOf(const QJsonValue& shape) {
    // E.g. a shape whose source has sheet "Data" and item "Chart 2" gives "Data/Chart 2".
    return shape["source"]["sheet"].toString() + '/' + shape["source"]["item"].toString();
}

// As the built-in office marks what was pasted: a range by its address, a chart sheet by its name.
const QStringList ExportedItems = {"Data/Chart 2", "Data/$A$1:$B$3", "Pie/Pie"};

TEST(UnattendedExport, NewSlidesWithCaptionsAndSourceLabels) {
    Corvane c;
    c.env.insert("CORVANE_EXPORT_CAPTIONS", "1");
    c.env.insert("CORVANE_EXPORT_SOURCE", "1");
    exportList(c, "slides");
    ASSERT_EQ(c.exitCode, 0) << c.err.toStdString();
    EXPECT_EQ(c.err, "");
    EXPECT_EQ(c.out, "");  // slides are no files
    const QJsonObject dump = c.dump();
    const QJsonArray slides = dump["powerpoint"]["presentations"][0]["slides"].toArray();
    // Six slides in all; the loop reads indices 3 to 5, the three slides the export added after
    // the existing ones.
    ASSERT_EQ(slides.size(), 6);
    QStringList items, titles, labels;
    for (int i = 3; i < 6; ++i) {
        const QJsonArray shapes = slides[i]["shapes"].toArray();
        // On each new slide the pasted item comes first and the source label second.
        ASSERT_EQ(shapes.size(), 2) << i;
        items << sourceOf(shapes[0]);
        labels << shapes[1]["text"].toString();
        titles << slides[i]["title"]["text"].toString();
    }
    // Chart 1 is unchecked, so only three items go out, in the stored list's order.
    EXPECT_EQ(items, ExportedItems);
    EXPECT_EQ(titles, (QStringList{"Trend line", "Totals table", "Share"}));
    // Every item gets the same label, the workbook's full path.
    EXPECT_EQ(labels, QStringList(3, "/home/ana/Report.xlsx"));
    // The form closed as "Close" closes it: alerts back on, the list stored in its order.
    EXPECT_TRUE(dump["excel"]["displayAlerts"].toBool());
    const QJsonArray sheets = dump["excel"]["workbooks"][0]["sheets"].toArray();
    // Index 2 of the dumped sheets is where the fixture's state sheet sits.
    const QJsonValue state = sheets[2];
    ASSERT_EQ(state["name"].toString(), "kukukukuVovezuv");
    // Chart 1 is still stored in row 3 with its check box off, and row 4 keeps the caption
    // "Share".
    EXPECT_EQ(state["cells"]["A3"].toString(), "Chart 1");
    EXPECT_FALSE(state["cells"]["E3"].toBool());
    EXPECT_EQ(state["cells"]["T4"].toString(), "Share");
}

TEST(UnattendedExport, PredefinedSlidesNameTheRowWithoutANumber) {
    Corvane c;
    // Predefined mode pastes into the slide numbers the list stores; Totals has none, so it is the
    // one item named and the exit code is 1.
    c.env.insert("CORVANE_EXPORT_MODE", "predefined");
    c.env.insert("CORVANE_EXPORT_FORMAT", "embedded");
    exportList(c, "slides");
    EXPECT_EQ(c.exitCode, 1);
    EXPECT_EQ(c.err, "Corvane: Not exported: Totals (Data)\n");
    const QJsonObject dump = c.dump();
    const QJsonArray slides = dump["powerpoint"]["presentations"][0]["slides"].toArray();
    ASSERT_EQ(slides.size(), 3);
    // Slide 1 stays empty; Chart 2 lands on slide 2 and Pie on slide 3, as their stored numbers
    // say.
    EXPECT_EQ(slides[0]["shapes"].toArray().size(), 0);
    ASSERT_EQ(slides[1]["shapes"].toArray().size(), 1);
    EXPECT_EQ(sourceOf(slides[1]["shapes"][0]), "Data/Chart 2");
    EXPECT_EQ(slides[1]["shapes"][0]["kind"].toString(), "embedded");
    ASSERT_EQ(slides[2]["shapes"].toArray().size(), 1);
    EXPECT_EQ(sourceOf(slides[2]["shapes"][0]), "Pie/Pie");
}

// What stops the dialog stops the unattended export with the dialog's own words: nothing is
// pasted, every checked item is named, and the list is still stored.
TEST(UnattendedExport, DialogRefusalsStopTheExport) {
    // from and to are a plain text replacement applied to the fixture's JSON; said is the dialog's
    // message and missing the items then named.
    struct Case {
        const char* name;
        const char* mode;
        QByteArray from, to;
        const char* said;
        QStringList missing;
    };
    const QStringList all = {"Chart 2 (Data)", "Totals (Data)", "{Chart Sheet} (Pie)"};
    const Case cases[] = {
        {"slide beyond the last", "predefined", R"("C4": "3")", R"("C4": "9")",
         "Corvane: At least one Slide Number in the list is greater than the number of slides in "
         "the PowerPoint file. Export can't take place ",
         all},
        {"no presentation", "new", R"("activePresentation": "Deck.pptx",)",
         R"("running": false, "activePresentation": "Deck.pptx",)",
         "Corvane: No open PowerPoint found.   Please open an existing presentation or create a "
         "new one",
         all},
        {"nothing checked",
         "new",
         R"("E4": true)",
         R"("E4": false)",
         "Corvane: No objects were selected for pasting",
         {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The replacement works on raw text: if from is not found, nothing changes and the case
        // runs on the plain fixture.
        QByteArray desktop = storedList().replace(k.from, k.to);
        // With no item names to expect, the rows left checked after E4 are unchecked too, so no
        // row of the list is checked.
        if (k.missing.isEmpty())
            desktop.replace(R"("E1": true)", R"("E1": false)")
                .replace(R"("E2": true)", R"("E2": false)");
        Corvane c;
        c.env.insert("CORVANE_EXPORT_MODE", k.mode);
        exportList(c, "slides", desktop);
        EXPECT_EQ(c.exitCode, 1);
        QStringList expected{k.said};
        // Each item not exported gets its own line after the dialog's message.
        for (const auto& item : k.missing) expected << "Corvane: Not exported: " + item;
        EXPECT_EQ(lines(c.err), expected);
        const QJsonObject dump = c.dump();
        // No slide gets a shape, whatever the refusal.
        for (const QJsonValue slide : dump["powerpoint"]["presentations"][0]["slides"].toArray())
            EXPECT_EQ(slide["shapes"].toArray().size(), 0);
        // G4 still holding 4 after the refused run shows the list was stored anyway.
        EXPECT_EQ(dump["excel"]["workbooks"][0]["sheets"][2]["cells"]["G4"].toDouble(), 4);
    }
}

TEST(UnattendedExport, DocumentWithCaptions) {
    Corvane c;
    c.env.insert("CORVANE_EXPORT_CAPTIONS", "1");
    exportList(c, "document");
    ASSERT_EQ(c.exitCode, 0) << c.err.toStdString();
    EXPECT_EQ(c.out, "");
    QStringList items, captions;
    const QJsonObject dump = c.dump();
    // Content blocks are walked in document order, collecting inline shapes and captions apart.
    for (const QJsonValue block : dump["word"]["documents"][0]["content"].toArray()) {
        if (block["inlineShape"].isObject()) items << sourceOf(block["inlineShape"]);
        if (block["caption"].isObject()) captions << block["caption"]["label"].toString();
    }
    EXPECT_EQ(items, ExportedItems);
    EXPECT_EQ(captions, (QStringList{"Trend line", "Totals table", "Share"}));
}

TEST(UnattendedExport, WebPageIntoTheChosenFolder) {
    Corvane c;
    const QString site = c.home.filePath("site/monthly");
    // A nested folder that does not exist yet; the run makes it.
    c.env.insert("CORVANE_EXPORT_TO", site);
    exportList(c, "web");
    ASSERT_EQ(c.exitCode, 0) << c.err.toStdString();
    // The numbers follow each item's place in the stored list, so the unchecked third item leaves
    // Temp3 unused.
    const QStringList pictures = {site + "/HTML101/Temp1.png", site + "/HTML101/Temp2.png",
                                  site + "/HTML101/Temp4.png"};
    // The pictures are printed first, then the page.
    EXPECT_EQ(lines(c.out), pictures + QStringList{site + "/CorvaneHTML101.html"});
    for (const auto& p : pictures) EXPECT_FALSE(QImage(p).isNull()) << p.toStdString();
    QFile page(site + "/CorvaneHTML101.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QStringList sources;
    // The page refers to its pictures by paths relative to its own folder.
    for (const auto& m : QRegularExpression("src='([^']*)'").globalMatch(html))
        sources << m.captured(1);
    EXPECT_EQ(sources,
              (QStringList{"HTML101/Temp1.png", "HTML101/Temp2.png", "HTML101/Temp4.png"}));
    EXPECT_TRUE(html.contains("Trend line"));  // captions as titles, as the dialog starts
    // Given a destination, the run does not make the default folder in the home.
    EXPECT_FALSE(QDir(c.home.filePath("CorvaneHTML")).exists());
}

TEST(UnattendedExport, PdfWithSourceLinesIntoTheChosenFile) {
    Corvane c;
    ASSERT_TRUE(QDir(c.home.path()).mkpath("reports"));
    const QString file = c.home.filePath("reports/monthly.pdf");
    // A relative path, resolved against the working directory set below.
    c.env.insert("CORVANE_EXPORT_TO", "reports/monthly.pdf");
    c.env.insert("CORVANE_EXPORT_SOURCE", "1");
    c.workingDirectory = c.home.path();  // a relative path is taken from here
    exportList(c, "pdf");
    ASSERT_EQ(c.exitCode, 0) << c.err.toStdString();
    EXPECT_EQ(lines(c.out), QStringList{file});
    const auto info = test::poppler("pdfinfo", {file});
    // Without poppler-utils the rest is skipped; the exit code and printed path have been checked
    // already.
    if (!info) GTEST_SKIP() << "poppler-utils missing";
    // Three pages, one per exported item.
    EXPECT_TRUE(info->contains(QRegularExpression("Pages:\\s+3\\n"))) << info->toStdString();
    const QString text = test::poppler("pdftotext", {file, "-"}).value_or("");
    for (const char* caption : {"Trend line", "Totals table", "Share"})
        EXPECT_TRUE(text.contains(caption)) << caption;
    // The source line holds the workbook's path, a comma and the sheet's name.
    EXPECT_TRUE(text.contains(QRegularExpression("/home/ana/Report\\.xlsx\\s*,\\s*Pie")))
        << text.toStdString();
}

TEST(UnattendedExport, ImageFilesIntoAFolderItMakes) {
    Corvane c;
    // Two levels of folder that do not exist; the run makes both.
    const QString folder = c.home.filePath("pictures/2026-12");
    c.env.insert("CORVANE_EXPORT_TO", folder);
    exportList(c, "images");
    ASSERT_EQ(c.exitCode, 0) << c.err.toStdString();
    // Each file is named item-sheet.png, after the item and its sheet.
    const QStringList files = {folder + "/Chart 2-Data.png", folder + "/Totals-Data.png",
                               folder + "/{Chart Sheet}-Pie.png"};
    EXPECT_EQ(lines(c.out), files);
    for (const auto& f : files) EXPECT_FALSE(QImage(f).isNull()) << f.toStdString();
}

// A file that cannot be written is an item not exported: the others are written and printed,
// the run names it and fails.
TEST(UnattendedExport, ItemsWhoseFileCannotBeWrittenAreNamed) {
    struct Case {
        const char* destination;
        QString inTheWay;  // a folder, or with a trailing "file:" a file, under the target
        int filesPrinted;
        QStringList missing;
    };
    const Case cases[] = {
        {"images", "Totals-Data.png", 2, {"Totals (Data)"}},
        // A page never goes out with a picture missing for want of a place to write it.
        {"web", "file:HTML101", 0, {"Chart 2 (Data)", "Totals (Data)", "{Chart Sheet} (Pie)"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.destination);
        Corvane c;
        const QString target = c.home.filePath("target");
        ASSERT_TRUE(QDir().mkpath(target));
        // mid(5) strips the "file:" prefix.
        if (k.inTheWay.startsWith("file:"))
            QFile(target + '/' + k.inTheWay.mid(5)).open(QIODevice::WriteOnly);
        else
            ASSERT_TRUE(QDir(target).mkdir(k.inTheWay));
        c.env.insert("CORVANE_EXPORT_TO", target);
        exportList(c, k.destination);
        EXPECT_EQ(c.exitCode, 1);
        EXPECT_EQ(lines(c.out).size(), k.filesPrinted) << c.out.toStdString();
        for (const auto& f : lines(c.out)) EXPECT_TRUE(QFileInfo(f).isFile()) << f.toStdString();
        const QStringList said = lines(c.err);
        ASSERT_GE(said.size(), k.missing.size());
        // The items not exported are the last lines of stderr; any earlier lines are not compared.
        QStringList named = said.mid(said.size() - k.missing.size());
        // Strips the prefix, leaving e.g. "Totals (Data)".
        for (auto& n : named) n.remove("Corvane: Not exported: ");
        EXPECT_EQ(named, k.missing) << c.err.toStdString();
    }
}

// With no items the main form does not open, so the export ends with exit 1 and makes no default
// PDF folder.
TEST(UnattendedExport, NoMainFormIsNoExport) {
    Corvane c;
    c.env.insert("CORVANE_EXPORT", "pdf");
    c.desktop(test::fixturePath("no-items.json")).run("/112");
    EXPECT_EQ(c.exitCode, 1);
    EXPECT_TRUE(c.err.endsWith("Corvane: Nothing was exported: the main form did not open.\n"))
        << c.err.toStdString();
    EXPECT_FALSE(QDir(c.home.filePath("CorvanePDF")).exists());
}

// Refused before anything is touched: one line naming the variable and its value, no office
// attached (no dump), no folder made.
TEST(UnattendedExport, BadValuesAreRefusedFirst) {
    // probe only provides a home holding the plain file and the folder the cases name by absolute
    // path; each case runs in a fresh helper of its own.
    Corvane probe;
    const QString aFile = probe.home.filePath("plain.txt");
    QFile(aFile).open(QIODevice::WriteOnly);
    const QString aFolder = probe.home.filePath("reports");
    ASSERT_TRUE(QDir().mkpath(aFolder));
    struct Case {
        QStringList env;  // NAME=VALUE pairs, CORVANE_EXPORT first
        QString code, said;
    };
    const Case cases[] = {
        {{"CORVANE_EXPORT=printer"}, "/112", "CORVANE_EXPORT=printer: no such destination"},
        {{"CORVANE_EXPORT=pdf"}, "/212", "CORVANE_EXPORT=pdf: exports the list of /112"},
        {{"CORVANE_EXPORT=pdf", "CORVANE_EXPORT_CAPTION=1"},
         "/112",
         "CORVANE_EXPORT_CAPTION=1: no such option"},
        {{"CORVANE_EXPORT=slides", "CORVANE_EXPORT_FORMAT=bitmap"},
         "/112",
         "CORVANE_EXPORT_FORMAT=bitmap: no such format"},
        {{"CORVANE_EXPORT=pdf", "CORVANE_EXPORT_FORMAT=editable"},
         "/112",
         "CORVANE_EXPORT_FORMAT=editable: the pdf export takes pictures only"},
        {{"CORVANE_EXPORT=slides", "CORVANE_EXPORT_MODE=sometimes"},
         "/112",
         "CORVANE_EXPORT_MODE=sometimes: no such mode"},
        {{"CORVANE_EXPORT=document", "CORVANE_EXPORT_MODE=predefined"},
         "/112",
         "CORVANE_EXPORT_MODE=predefined: only slides are predefined"},
        {{"CORVANE_EXPORT=web", "CORVANE_EXPORT_CAPTIONS=yes"},
         "/112",
         "CORVANE_EXPORT_CAPTIONS=yes: 1 or 0"},
        {{"CORVANE_EXPORT=images", "CORVANE_EXPORT_CAPTIONS=1"},
         "/112",
         "CORVANE_EXPORT_CAPTIONS=1: image files have no captions"},
        {{"CORVANE_EXPORT=slides", "CORVANE_EXPORT_MODE=predefined", "CORVANE_EXPORT_CAPTIONS=1"},
         "/112",
         "CORVANE_EXPORT_CAPTIONS=1: captions become the titles of new slides only"},
        {{"CORVANE_EXPORT=document", "CORVANE_EXPORT_FORMAT=linked", "CORVANE_EXPORT_CAPTIONS=0"},
         "/112",
         "CORVANE_EXPORT_CAPTIONS=0: embedded and linked objects"},
        {{"CORVANE_EXPORT=web", "CORVANE_EXPORT_SOURCE=1"},
         "/112",
         "CORVANE_EXPORT_SOURCE=1: the web export has no source line"},
        {{"CORVANE_EXPORT=slides", "CORVANE_EXPORT_TO=/tmp"},
         "/112",
         "CORVANE_EXPORT_TO=/tmp: the slides export goes into the open presentation"},
        {{"CORVANE_EXPORT=pdf", "CORVANE_EXPORT_TO=" + aFolder},
         "/112",
         "CORVANE_EXPORT_TO=" + aFolder + ": a folder, not a file"},
        {{"CORVANE_EXPORT=pdf", "CORVANE_EXPORT_TO=" + aFolder + "/no/such.pdf"},
         "/112",
         "CORVANE_EXPORT_TO=" + aFolder + "/no/such.pdf: no folder " + aFolder + "/no"},
        {{"CORVANE_EXPORT=images", "CORVANE_EXPORT_TO=" + aFile + "/pictures"},
         "/112",
         "CORVANE_EXPORT_TO=" + aFile + "/pictures: " + aFile + " is not a folder"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.said.toStdString());
        Corvane c;
        // section('=', 1) keeps everything after the first '=', so a value holding '=' stays
        // whole.
        for (const auto& pair : k.env) c.env.insert(pair.section('=', 0, 0), pair.section('=', 1));
        c.desktopJson(storedList()).dumping().run(k.code);
        // Every refused value exits with 2.
        EXPECT_EQ(c.exitCode, 2);
        EXPECT_EQ(lines(c.err).size(), 1) << c.err.toStdString();
        EXPECT_TRUE(c.err.startsWith("Corvane: " + k.said)) << c.err.toStdString();
        EXPECT_EQ(c.out, "");
        // No out.json: the refusal comes before anything is dumped.
        EXPECT_FALSE(QFile::exists(c.home.filePath("out.json")));
        // The run's own home has no subfolders afterwards, so a refused value makes no folder.
        EXPECT_EQ(QDir(c.home.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    }
}

}  // namespace
