// The stored list exported without a person on the suite's LibreOffice, with a presentation and
// a text document open beside the workbook: every destination, read back from Impress, Writer
// and the files.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <functional>

#include <com/sun/star/frame/XComponentLoader.hpp>

#include "Soffice.h"
#include "UnoNames.h"
#include "office/libreoffice/LibreOffice.h"
#include "statesheet/StateSheet.h"
#include "support/Poppler.h"
#include "support/Program.h"

namespace {

// Opens an empty document of the given factory in a new frame.
void openNew(office::libreoffice::Session& s, const char* factory) {
    Reference<css::frame::XComponentLoader> loader(s.desktop(), css::uno::UNO_QUERY_THROW);
    loader->loadComponentFromURL(ous(QString::fromLatin1(factory)), ous("_blank"), 0, {});
}

QStringList lines(const QString& text) {
    // Empty parts are dropped, so a trailing newline adds no entry: "a\nb\n" gives two lines.
    return text.split('\n', Qt::SkipEmptyParts);
}

class UnattendedOnLibreOffice : public ::testing::Test {
  protected:
    // Each test starts from the same state: the fixture rebuilt on disk, a fresh presentation and
    // text document open, and the workbook opened through the host.
    void SetUp() override {
        soffice = test::Soffice::shared();
        // GTEST_SKIP returns from SetUp, so the test body does not run without LibreOffice.
        if (!soffice) GTEST_SKIP() << "Skipped: " << test::Soffice::reason().toStdString();
        test::closeAll(*soffice->session());
        path = QDir(soffice->folder()).filePath(QStringLiteral("unattended.ods"));
        // Removed first, so nothing from an earlier test is left in the file.
        QFile::remove(path);
        test::buildFixture(*soffice->session(), path);
        // Closes the documents left by earlier tests, so the presentation and text document opened
        // next are the only ones besides the workbook.
        test::closeAll(*soffice->session());
        openNew(*soffice->session(), "private:factory/simpress");
        openNew(*soffice->session(), "private:factory/swriter");
        host = office::libreoffice::makeHost(soffice->pipe());
        host->attachExcel()->openWorkbook(path);
    }
    void TearDown() override {
        if (host) host->finish();
    }

    // Each entry of env is KEY=VALUE split at the first '=', so "A=b=c" sets A to "b=c".
    test::Corvane exportList(const QString& destination, const QStringList& env) {
        test::Corvane c;
        c.libreOffice(soffice->pipe());
        c.env.insert("CORVANE_EXPORT", destination);
        for (const auto& pair : env) c.env.insert(pair.section('=', 0, 0), pair.section('=', 1));
        c.run("/112");
        return c;
    }

    test::Soffice* soffice = nullptr;
    QString path;
    std::unique_ptr<office::Host> host;
};

TEST_F(UnattendedOnLibreOffice, EachDestinationFromTheStoredList) {
    // A first run stores the list; then the user's choices: three items checked and captioned.
    test::Corvane first;
    // Runs with no export destination set.
    first.libreOffice(soffice->pipe()).run("/112");
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    const QMap<QString, QString> captions = {{"RevenueData", "Revenue by year"},
                                             {"LineTrend", "The trend"},
                                             {"TotalsData", "All totals"}};
    auto state = host->attachExcel()->activeWorkbook()->sheet(statesheet::StateSheetName);
    ASSERT_TRUE(state);
    const QMap<QString, QString> imageFiles = {{"RevenueData", "Revenue-Data.png"},
                                               {"LineTrend", "Line-Trend.png"},
                                               {"TotalsData", "Totals-Data.png"}};
    QStringList titlesInOrder, filesInOrder;  // the state sheet holds the list in its order
    // Walks the state sheet from row 1 until the first empty key; every row gets Checked and
    // Caption, so items outside captions are unchecked and given an empty caption.
    for (int r = 1; !office::isEmpty(state->cell(r, statesheet::col::Key)); ++r) {
        const QString key = office::toText(state->cell(r, statesheet::col::Key));
        state->setCell(r, statesheet::col::Checked, office::Value(captions.contains(key)));
        state->setCell(r, statesheet::col::Caption, office::Value(captions.value(key)));
        if (!captions.contains(key)) continue;
        titlesInOrder << captions.value(key);
        filesInOrder << imageFiles.value(key);
    }
    // All three keys must be present in the stored list, or the checks below would compare against
    // a shorter list.
    ASSERT_EQ(titlesInOrder.size(), 3);

    const auto png = [](const QString& file) { return !QImage(file).isNull(); };
    struct Case {
        const char* destination;
        QStringList env;
        std::function<void(const test::Corvane&)> check;
    };
    // The cases run in order against the same open documents, so each destination adds to what the
    // previous ones left.
    const Case cases[] = {
        {"slides",
         {"CORVANE_EXPORT_CAPTIONS=1"},
         [&](const test::Corvane& c) {
             EXPECT_EQ(c.out, "");
             auto deck = host->attachPowerPoint()->activePresentation();
             // The new presentation's own slide plus one per checked item, with the items on
             // slides 2 to 4.
             ASSERT_EQ(deck->slideCount(), 4);
             QStringList titles;
             for (int i = 2; i <= 4; ++i) {
                 titles << deck->slide(i)->title()->text();
                 EXPECT_EQ(deck->slide(i)->shapeCount(), 2) << i;  // title and item
             }
             EXPECT_EQ(titles, titlesInOrder);
         }},
        {"document",
         {},
         [&](const test::Corvane& c) {
             EXPECT_EQ(c.out, "");
             EXPECT_EQ(host->attachWord()->activeDocument()->inlineShapeCount(), 3);
         }},
        {"web",
         {},
         [&](const test::Corvane& c) {
             const QStringList files = lines(c.out);
             // Three images first, then the HTML page that shows them.
             ASSERT_EQ(files.size(), 4);
             for (int i = 0; i < 3; ++i) EXPECT_TRUE(png(files[i])) << files[i].toStdString();
             QFile page(files[3]);
             ASSERT_TRUE(page.open(QIODevice::ReadOnly));
             const QString html = QString::fromUtf8(page.readAll());
             EXPECT_EQ(html.count("<img "), 3);
             EXPECT_TRUE(html.contains("The trend"));
         }},
        {"pdf",
         {"CORVANE_EXPORT_SOURCE=1"},
         [&](const test::Corvane& c) {
             const QStringList files = lines(c.out);
             ASSERT_EQ(files.size(), 1);
             const auto info = test::poppler("pdfinfo", {files[0]});
             // Without the poppler tools the file's content is not checked.
             if (!info) return;
             // One page per checked item.
             EXPECT_TRUE(info->contains(QRegularExpression("Pages:\\s+3\\n")));
             const QString text = test::poppler("pdftotext", {files[0], "-"}).value_or("");
             EXPECT_TRUE(text.contains("All totals"));
             // The source file's name appears because this case sets CORVANE_EXPORT_SOURCE.
             EXPECT_TRUE(text.contains("unattended.ods")) << text.toStdString();
         }},
        {"images",
         {},
         [&](const test::Corvane& c) {
             const QStringList files = lines(c.out);
             ASSERT_EQ(files.size(), 3);
             for (int i = 0; i < 3; ++i) {
                 // File names follow the order of the state sheet.
                 EXPECT_EQ(QFileInfo(files[i]).fileName(), filesInOrder[i]);
                 EXPECT_TRUE(png(files[i])) << files[i].toStdString();
             }
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.destination);
        const test::Corvane c = exportList(k.destination, k.env);
        EXPECT_EQ(c.exitCode, 0) << c.err.toStdString();
        EXPECT_EQ(c.err, "");
        k.check(c);
    }
}

// A slide number beyond the presentation's last slide stops the export as the dialog does.
TEST_F(UnattendedOnLibreOffice, SlideNumberBeyondTheLastStopsIt) {
    test::Corvane first;
    first.libreOffice(soffice->pipe()).run("/112");
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    auto state = host->attachExcel()->activeWorkbook()->sheet(statesheet::StateSheetName);
    // Slide 5 of a presentation that has only one slide.
    state->setCell(1, statesheet::col::Slide, office::Value(QStringLiteral("5")));
    const test::Corvane c = exportList("slides", {"CORVANE_EXPORT_MODE=predefined"});
    EXPECT_EQ(c.exitCode, 1);
    EXPECT_TRUE(c.err.startsWith("Corvane: At least one Slide Number")) << c.err.toStdString();
    auto deck = host->attachPowerPoint()->activePresentation();
    // The presentation is left as it was: nothing was added before the export stopped.
    ASSERT_EQ(deck->slideCount(), 1);
    EXPECT_EQ(deck->slide(1)->shapeCount(), 2);  // the new presentation's title and subtitle
}

}  // namespace
