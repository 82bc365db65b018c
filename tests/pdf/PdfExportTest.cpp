/*
 * Checks the PDF export from end to end. The placement and naming functions are tested on plain
 * numbers, while whole exports run through an ExportFixture and the written file is read back with
 * the Poppler command-line tools. The helpers turn tool output into page sizes, page texts, word
 * boxes, bitmap lists and drawn extents in centimetres, so tests can assert where captions, page
 * numbers and pictures land. Most helpers return an empty result when their tool fails, but
 * bitmaps returns a non-empty marker instead.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>

#include "images/ExportFixture.h"
#include "pdf/PdfExport.h"
#include "support/Poppler.h"

namespace {

using test::PointsPerCm;
using test::poppler;

using test::ExportFixture;

// Only pdfinfo is looked for here; the tall-item test checks for pdftoppm itself. The if has no
// braces, so GTEST_SKIP, which returns from the test, is its whole body.
#define REQUIRE_POPPLER()                                                    \
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) \
    GTEST_SKIP() << "poppler-utils is not installed"

// Each page's size in centimetres.
std::vector<QSizeF> pageSizes(const QString& pdf) {
    std::vector<QSizeF> sizes;
    // A page range is given because pdfinfo prints one size line per page only for a range. A
    // missing tool or a failed run gives an empty list.
    const auto info = poppler("pdfinfo", {"-f", "1", "-l", "99", pdf});
    if (!info) return sizes;
    static const QRegularExpression size(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)");
    for (auto it = size.globalMatch(*info); it.hasNext();) {
        const auto m = it.next();
        // pdfinfo reports points, so dividing by PointsPerCm gives centimetres, width first.
        sizes.emplace_back(m.captured(1).toDouble() / PointsPerCm,
                           m.captured(2).toDouble() / PointsPerCm);
    }
    return sizes;
}

QString infoField(const QString& pdf, const QString& field) {
    const auto info = poppler("pdfinfo", {pdf});
    if (!info) return {};
    // The field name goes into the pattern as given and is anchored at a line start by
    // MultilineOption. A field that is absent yields an empty string.
    const QRegularExpression line("^" + field + R"(:\s*(.*)$)",
                                  QRegularExpression::MultilineOption);
    return line.match(*info).captured(1).trimmed();
}

// The text of each page.
QStringList pageTexts(const QString& pdf) {
    const auto text = poppler("pdftotext", {"-enc", "UTF-8", "-layout", pdf, "-"});
    if (!text) return {};
    // pdftotext ends each page with a form feed, so the split leaves one empty piece after the
    // last page, and that piece is dropped. simplified then folds the layout's runs of spaces and
    // newlines into single spaces.
    QStringList pages = text->split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    for (auto& p : pages) p = p.simplified();
    return pages;
}

// The bitmaps in the file, one line each, by pdfimages -list.
QStringList bitmaps(const QString& pdf) {
    const auto list = poppler("pdfimages", {"-list", pdf});
    // The first two lines of pdfimages -list are its header. A failed run gives a non-empty
    // marker, so a test expecting no bitmaps fails rather than passes.
    return list ? list->split('\n', Qt::SkipEmptyParts).mid(2) : QStringList{"unreadable"};
}

// The width in centimetres of what each page draws in the band from 5.5 to 11.5 cm below its
// top, clear of the caption and of the bottom line: the picture's width, 0 without a picture.
// Rendered by pdftoppm, at 0.01 cm a pixel.
std::vector<double> drawnWidths(const QString& pdf) {
    // At 254 dots per inch there are 100 pixels to a centimetre, so each pixel is 0.01 cm and the
    // band runs from row 550 to row 1150.
    constexpr double Dpi = 254;
    std::vector<double> widths;
    QTemporaryDir dir;
    if (!poppler("pdftoppm", {"-r", QString::number(Dpi), "-gray", pdf, dir.filePath("p")}))
        return widths;
    for (const QString& file : QDir(dir.path()).entryList(QDir::Files, QDir::Name)) {
        const QImage page(QDir(dir.path()).filePath(file));
        int left = page.width(), right = -1;
        const double pixelsPerCm = Dpi / 2.54;
        for (int y = int(5.5 * pixelsPerCm); y < int(11.5 * pixelsPerCm) && y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 230) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // When nothing is dark, right stays -1 and left stays at the page width, which gives 0.
        // Otherwise, for example, columns 100 to 1899 give 1800 pixels, which is 18 cm.
        widths.push_back(right < left ? 0.0 : (right - left + 1) / pixelsPerCm);
    }
    return widths;
}

struct Word {
    QString text;
    QPointF centre;  // centimetres from the top-left corner
    double bottom;   // centimetres from the top
    QRectF box;      // centimetres from the top-left corner
};

// The words of each page, by pdftotext -bbox.
std::vector<std::vector<Word>> words(const QString& pdf) {
    std::vector<std::vector<Word>> pages;
    const auto html = poppler("pdftotext", {"-bbox", "-enc", "UTF-8", pdf, "-"});
    if (!html) return pages;
    // One pattern matches both page starts and words in document order, so each word joins the
    // page opened last. Words before any page tag are dropped.
    static const QRegularExpression tag(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = tag.globalMatch(*html); it.hasNext();) {
        const auto m = it.next();
        // pdftotext coordinates are points from the top-left corner. The centre is the mean of min
        // and max, bottom is yMax, and every value is divided by PointsPerCm.
        if (m.captured(0).startsWith(QLatin1String("<page")))
            pages.emplace_back();
        else if (!pages.empty())
            pages.back().push_back(
                {m.captured(5),
                 QPointF(m.captured(1).toDouble() + m.captured(3).toDouble(),
                         m.captured(2).toDouble() + m.captured(4).toDouble()) /
                     2 / PointsPerCm,
                 m.captured(4).toDouble() / PointsPerCm,
                 QRectF(
                     QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) / PointsPerCm,
                     QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()) / PointsPerCm)});
    }
    return pages;
}

// Returns the first matching word, so a word that appears twice on a page resolves to its first
// occurrence.
std::optional<Word> find(const std::vector<Word>& page, const QString& text) {
    for (const auto& w : page)
        if (w.text == text) return w;
    return std::nullopt;
}

run::PdfExportSettings settings(double sizeFactor = 70) {
    run::PdfExportSettings s;
    s.sizeFactor = sizeFactor;
    // open is off so an export does not hand its file to the shell unless a test turns it back on.
    s.open = false;
    return s;
}

// The number 101 name is the one outputPath picks first in an empty folder, so every export
// without a chosen file lands there.
QString firstPdf(ExportFixture& f) {
    return QDir(f.t.services.folders.pdf()).filePath(QStringLiteral("CorvanePDF101.pdf"));
}

TEST(PdfPlacement, PicturesAreCappedAt18CmThenScaledAndCentred) {
    struct Case {
        double widthPt, heightPt, factor;
        double x, y, w, h;
    };
    // 720 points is 25.2 units before the cap.
    const Case cases[] = {
        {720, 360, 100, 1, 3, 18, 9},
        {720, 360, 70, 3.7, 4.35, 12.6, 6.3},
        {300, 150, 100, 4.75, 4.875, 10.5, 5.25},
    };
    for (const auto& c : cases) {
        // Widths come out at 0.035 a point, so 720 points is 25.2, which is capped at 18 with the
        // height following to 9. At 70 % that becomes 12.6 by 6.3. x centres on the 20 cm page:
        // (20 - 12.6) / 2 = 3.7. y is measured upward and centres on 7.5: 7.5 - 6.3 / 2 = 4.35.
        const auto p = pdf::placePicture(c.widthPt, c.heightPt, c.factor);
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->x, c.x, 1e-9);
        EXPECT_NEAR(p->y, c.y, 1e-9);
        EXPECT_NEAR(p->width, c.w, 1e-9);
        EXPECT_NEAR(p->height, c.h, 1e-9);
    }
    // A zero width gives no placement at all.
    EXPECT_FALSE(pdf::placePicture(0, 100, 100));
}

// What does not fit is made smaller, never stretched: within the page's width and the band the
// caption and the footer leave, as low as the band allows when it cannot be centred.
TEST(PdfPlacement, WhatDoesNotFitIsFittedKeepingItsProportions) {
    // fullBand is the band with no caption. placeCaption returns, among other things, the band
    // left below its caption. Both bands measure top and bottom upward from the page's bottom
    // edge.
    const pdf::Band full = pdf::fullBand();
    const pdf::Band captioned = pdf::placeCaption(QStringLiteral("Sales")).band;
    const pdf::Band twoLines = pdf::placeCaption(QStringLiteral("One\r\nTwo")).band;
    const pdf::Band sixLines = pdf::placeCaption(QStringLiteral("1\r2\r3\r4\r5\r6")).band;
    EXPECT_GT(full.bottom, 0.7);                     // above the 6-point footer at 0.5
    EXPECT_LT(captioned.top, 14);                    // below the caption's baseline at 14
    EXPECT_NEAR(twoLines.top, captioned.top, 1e-9);  // the line above 14 fits on the page
    EXPECT_LT(sixLines.top, captioned.top - 2);      // these push the picture down
    struct Case {
        const char* what;
        double widthPt, heightPt, factor;
        pdf::Band band;
    };
    const Case cases[] = {
        {"tall", 360, 720, 100, full},
        {"tall under a caption", 360, 720, 100, captioned},
        {"very tall at 70 %", 100, 2000, 70, captioned},
        {"wide at 150 %", 720, 360, 150, captioned},
        {"under six lines", 720, 720, 100, sixLines},
    };
    for (const auto& c : cases) {
        const auto p = pdf::placePicture(c.widthPt, c.heightPt, c.factor, c.band);
        ASSERT_TRUE(p) << c.what;
        EXPECT_NEAR(p->width / p->height, c.widthPt / c.heightPt, 1e-9) << c.what;
        EXPECT_LE(p->width, 18 + 1e-9) << c.what;
        // The horizontal centre stays at 10 cm, half the 20 cm page, whatever the band.
        EXPECT_NEAR(p->x + p->width / 2, 10, 1e-9) << c.what;
        // The picture must lie inside the band. With the check below, it must also fill either the
        // band's height or the 18 cm width.
        EXPECT_GE(p->y, c.band.bottom - 1e-9) << c.what;
        EXPECT_LE(p->y + p->height, c.band.top + 1e-9) << c.what;
        // As large as the page allows: it touches the band or the page's width.
        EXPECT_TRUE(std::abs(p->height - (c.band.top - c.band.bottom)) < 1e-9 ||
                    std::abs(p->width - 18) < 1e-9)
            << c.what;
    }
}

TEST(PdfOutput, TheChosenFileOrTheNextFreeNumber) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    // A chosen file is returned unchanged, even when it lies outside the folder.
    EXPECT_EQ(pdf::outputPath(folder, "/elsewhere/report.pdf"), QString("/elsewhere/report.pdf"));
    EXPECT_EQ(pdf::outputPath(folder, {}), QDir(folder).filePath("CorvanePDF101.pdf"));
    QFile(QDir(folder).filePath("CorvanePDF101.pdf")).open(QIODevice::WriteOnly);
    EXPECT_EQ(pdf::outputPath(folder, {}), QDir(folder).filePath("CorvanePDF102.pdf"));
    // With 101 already made, this loop takes 102 to 999, so no number is left and outputPath
    // returns nothing.
    for (int n = 102; n <= 999; ++n)
        QFile(QDir(folder).filePath(QStringLiteral("CorvanePDF%1.pdf").arg(n)))
            .open(QIODevice::WriteOnly);
    EXPECT_FALSE(pdf::outputPath(folder, {}));
}

TEST(PdfExport, OnePagePerItemWithCaptionsSourceAndNumbers) {
    REQUIRE_POPPLER();
    ExportFixture f;
    // The second chart row is passed false and is left out. Three of the four rows make three
    // pages, and selections records rows 0, 2 and 3.
    f.list.rows = {test::chartRow("Chart 1", "Data", true, "Revenue"),
                   test::chartRow("Chart 2", "Data", false), test::chartSheetRow("Sales", true),
                   test::rangeRow("Totals", "Data", true, "Totals table")};
    auto s = settings();
    s.source = true;
    auto run = f.exportRun();
    pdf::YesPaste6PDF(run, s);

    const QString path = firstPdf(f);
    ASSERT_TRUE(QFile::exists(path)) << f.t.prompt.texts().join('|').toStdString();
    const auto sizes = pageSizes(path);
    ASSERT_EQ(sizes.size(), 3u);
    for (const auto& size : sizes) {
        EXPECT_NEAR(size.width(), 20, 0.01);
        EXPECT_NEAR(size.height(), 17, 0.01);
    }
    const QStringList pages = pageTexts(path);
    ASSERT_EQ(pages.size(), 3);
    const QString source = QStringLiteral("/home/ana/Book1.xlsx , ");
    EXPECT_TRUE(pages[0].contains("Revenue")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(source + " Data") || pages[0].contains(source + "Data"));
    EXPECT_TRUE(pages[1].contains("Sales"));
    EXPECT_TRUE(pages[2].contains("Totals table"));
    // The number at the bottom left, the caption centred near the top, on a 17 cm page.
    const auto placed = words(path);
    ASSERT_EQ(placed.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const auto number = find(placed[static_cast<size_t>(i)], QString::number(i + 1));
        ASSERT_TRUE(number) << i;
        EXPECT_NEAR(number->centre.x(), 1, 0.1);
        // pdftotext measures from the top, so 17 - 0.5 puts the page number's bottom 0.5 cm above
        // the page's lower edge, centred near x 1 cm.
        EXPECT_NEAR(number->bottom, 17 - 0.5, 0.15);
    }
    const auto caption = find(placed[0], "Revenue");
    ASSERT_TRUE(caption);
    EXPECT_NEAR(caption->centre.x(), 10, 0.05);
    // The caption sits 14 cm above the lower edge, which is 3 cm from the top, and is centred on x
    // 10.
    EXPECT_NEAR(caption->bottom, 17 - 14, 0.3);
    EXPECT_EQ(f.list.selections, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(infoField(path, "Creator"), QStringLiteral("Corvane"));
    EXPECT_TRUE(f.t.prompt.messages().empty());
    EXPECT_EQ(f.formClosed(), 1);
}

TEST(PdfExport, CoverPageComesFirstAtItsOwnSizeAndIsNotNumbered) {
    REQUIRE_POPPLER();
    ExportFixture f;
    f.list.rows = {test::chartRow("Chart 1", "Data", true, "Revenue")};
    auto s = settings();
    s.cover = true;
    s.coverText = QStringLiteral("Quarterly ÄÖ report");
    s.captions = false;
    s.open = true;
    auto run = f.exportRun();
    pdf::YesPaste6PDF(run, s);
    const QString path = firstPdf(f);
    const auto sizes = pageSizes(path);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_NEAR(sizes[0].height(), 15, 0.01);
    EXPECT_NEAR(sizes[1].height(), 17, 0.01);
    const QStringList pages = pageTexts(path);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Quarterly ÄÖ report")) << pages[0].toStdString();
    // With captions off, the item page's only text is its number, 1, so the cover page is not
    // counted.
    EXPECT_EQ(pages[1], QStringLiteral("1"));  // no caption: only the page number
    // open is on here, so the written file is handed to the shell exactly once.
    EXPECT_EQ(f.t.shell.opened(), QStringList{path});
}

TEST(PdfExport, SizeFactorScalesTheCappedWidth) {
    REQUIRE_POPPLER();
    for (const double factor : {100.0, 70.0}) {
        // The JSON is edited so Chart 1 ends at R12 instead of H12, which makes it 720 points
        // wide, above the 18 cm cap. The drawn width is then 18 at 100 % and 12.6 at 70 %.
        QByteArray json = test::ExportDesktop;
        // A chart object of 15 columns is 720 points wide: capped at 18.
        ExportFixture wide(json.replace("\"bottomRight\": \"H12\"", "\"bottomRight\": \"R12\""));
        wide.list.rows = {test::chartRow("Chart 1", "Data")};
        auto run = wide.exportRun();
        pdf::YesPaste6PDF(run, settings(factor));
        const auto widths = drawnWidths(firstPdf(wide));
        ASSERT_EQ(widths.size(), 1u);
        EXPECT_NEAR(widths[0], 18 * factor / 100, 0.05);
        // Drawn as vector: no bitmap in the file.
        EXPECT_EQ(bitmaps(firstPdf(wide)), QStringList{});
    }
}

// The bounding box, in centimetres from the top-left corner, of what is drawn on a page apart
// from its words: the picture.
std::optional<QRectF> pictureBox(const QString& pdf, int page, const std::vector<Word>& texts) {
    // Renders the single page at 72 dpi, so one pixel is one point, 2.54 / 72 cm. -singlefile
    // writes prefix.pgm with no page number in its name.
    QTemporaryDir dir;
    const QString prefix = QDir(dir.path()).filePath("page");
    constexpr double dpi = 72;
    if (!poppler("pdftoppm", {"-gray", "-r", QString::number(dpi), "-f", QString::number(page),
                              "-l", QString::number(page), "-singlefile", pdf, prefix}))
        return std::nullopt;
    const QImage image(prefix + ".pgm");
    if (image.isNull()) return std::nullopt;
    const double cmPerPixel = 2.54 / dpi;
    QRectF box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Pixels lighter than 245 grey are treated as background.
            if (qGray(image.pixel(x, y)) > 245) continue;
            const QPointF at((x + 0.5) * cmPerPixel, (y + 0.5) * cmPerPixel);
            // Glyphs reach a little past the boxes pdftotext gives their words.
            const auto inWord = [&](const Word& w) {
                return w.box.adjusted(-0.1, -0.1, 0.1, 0.1).contains(at);
            };
            if (std::any_of(texts.begin(), texts.end(), inWord)) continue;
            const QRectF dot(at, QSizeF(cmPerPixel, cmPerPixel));
            // Each remaining pixel adds its own one-pixel square, and the box starts from the
            // first one. With no such pixel the result is a null rectangle, which the caller
            // rejects.
            box = box.isNull() ? dot : box.united(dot);
        }
    return box;
}

TEST(PdfExport, ATallItemIsFittedBetweenItsCaptionAndTheFooterUndistorted) {
    REQUIRE_POPPLER();
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "no pdftoppm";
    QByteArray json = test::ExportDesktop;
    // Chart 1 two columns wide and 60 rows high: on the built-in office's 64 x 20 pixel cells,
    // 1200 / 128 times as high as wide.
    ExportFixture f(json.replace("\"bottomRight\": \"H12\"", "\"bottomRight\": \"E61\""));
    // The \r in the caption is a line break, so the caption takes two lines and the band under it
    // starts lower.
    f.list.rows = {test::chartRow("Chart 1", "Data", true, "Tall\rsecond line")};
    auto s = settings(100);
    s.source = true;
    auto run = f.exportRun();
    pdf::YesPaste6PDF(run, s);
    const QString path = firstPdf(f);
    const auto placed = words(path);
    ASSERT_EQ(placed.size(), 1u);
    const auto first = find(placed[0], "Tall");
    const auto second = find(placed[0], "second");
    const auto number = find(placed[0], "1");
    ASSERT_TRUE(first && second && number);
    // The caption keeps its line break: two lines, both centred.
    EXPECT_GT(second->bottom, first->bottom + 0.5);
    EXPECT_NEAR(first->centre.x(), 10, 0.1);
    // "line" and "second" are the two words of the caption's second line. Their centres averaging
    // 10 means that line is centred too.
    EXPECT_NEAR(find(placed[0], "line")->centre.x() + second->centre.x(), 2 * 10, 1);

    const auto box = pictureBox(path, 1, placed[0]);
    ASSERT_TRUE(box && !box->isNull());
    EXPECT_GT(box->top(), second->bottom);           // below the caption
    EXPECT_LT(box->bottom(), number->bottom - 0.3);  // above the page number and source line
    EXPECT_GT(box->left(), 0);
    EXPECT_LT(box->right(), 20);
    EXPECT_GT(box->height(), 10);  // fitted, not shrunk to nothing

    // Not distorted: the drawn box keeps the chart's own proportions.
    EXPECT_NEAR(box->height() / box->width(), 1200.0 / 128, 0.2);
}

TEST(PdfExport, PropertiesNameTheWorkbookAndTheProgram) {
    REQUIRE_POPPLER();
    ExportFixture f;
    f.list.rows = {test::chartRow("Chart 1", "Data")};
    auto run = f.exportRun();
    pdf::YesPaste6PDF(run, settings());
    const QString path = firstPdf(f);
    EXPECT_EQ(infoField(path, "Title"), QStringLiteral("Book1.xlsx"));
    EXPECT_EQ(infoField(path, "Creator"), QStringLiteral("Corvane"));
    EXPECT_EQ(infoField(path, "Producer"), QStringLiteral("Corvane"));
    EXPECT_EQ(infoField(path, "Author"), QString());
}

TEST(PdfExport, AnItemThatCannotBeCopiedGetsAPageWithoutAnotherItemsPicture) {
    REQUIRE_POPPLER();
    ExportFixture f;
    // The "Ghost" row's object cannot be copied. Its page still exists, drawnWidths finds nothing
    // in its band (0), and the prompt lists it with its sheet.
    f.list.rows = {test::chartRow("Chart 1", "Data"), test::chartRow("Ghost", "Data")};
    auto run = f.exportRun();
    pdf::YesPaste6PDF(run, settings());
    EXPECT_EQ(pageSizes(firstPdf(f)).size(), 2u);
    const auto widths = drawnWidths(firstPdf(f));
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_GT(widths[0], 0);
    EXPECT_EQ(widths[1], 0);
    EXPECT_EQ(f.t.prompt.texts(),
              QStringList{"These items could not be copied; their pages have no picture:\rGhost "
                          "(Data)"});
}

// This test reads no PDF, so it runs without Poppler.
TEST(PdfExport, AFileThatCannotBeWrittenOrNoFreeNumberIsReportedAndWritesNothing) {
    ExportFixture f;
    f.list.rows = {test::chartRow("Chart 1", "Data")};
    auto s = settings();
    s.chosenFile = QDir(f.root()).filePath(QStringLiteral("missing/folder/report.pdf"));
    auto run = f.exportRun();
    pdf::YesPaste6PDF(run, s);
    // Writing into a folder that does not exist fails, and exactly one message reports it.
    ASSERT_EQ(f.t.prompt.messages().size(), 1u);
    // With the reason, which names the file.
    EXPECT_TRUE(f.t.prompt.messages()[0].text.startsWith(pdf::BuildFailed + '\r'));
    EXPECT_TRUE(f.t.prompt.messages()[0].text.contains(s.chosenFile));
    EXPECT_EQ(f.t.prompt.messages()[0].icon, platform::Icon::Exclamation);
    EXPECT_FALSE(QFile::exists(s.chosenFile));
    EXPECT_EQ(f.formClosed(), 1);

    ExportFixture full;
    full.list.rows = {test::chartRow("Chart 1", "Data")};
    const QString folder = full.t.services.folders.pdf();
    QDir().mkpath(folder);
    // Every number from 101 to 999 is taken by an empty file, 899 in all, so no free name is left.
    for (int n = 101; n <= 999; ++n)
        QFile(QDir(folder).filePath(QStringLiteral("CorvanePDF%1.pdf").arg(n)))
            .open(QIODevice::WriteOnly);
    auto fullRun = full.exportRun();
    pdf::YesPaste6PDF(fullRun, settings());
    ASSERT_EQ(full.t.prompt.texts().size(), 1);
    EXPECT_TRUE(full.t.prompt.texts()[0].startsWith("Every file name from CorvanePDF101.pdf"));
    // The failed run leaves the folder as it was: still 899 files, with 101 still empty.
    EXPECT_EQ(ExportFixture::files(folder).size(), 899);
    EXPECT_TRUE(QFileInfo(QDir(folder).filePath("CorvanePDF101.pdf")).size() == 0);
}

}  // namespace
