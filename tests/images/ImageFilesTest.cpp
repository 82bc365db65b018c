/*
 * Tests ExportCheckedItemsToImageFiles end to end on the built-in desktop. Each test fills the
 * fixture's list and runs one export. It then reads back the output folder, decoding each file by
 * its content, and checks the prompts, shell opens, form unload and state the run leaves behind.
 * safeFileName and isDirectlyInside are also called directly on hostile names.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>

#include "images/ExportFixture.h"
#include "images/FileNames.h"
#include "images/PasteToImagesFiles.h"

namespace {

using images::ImageFilesOptions;
using imaging::Format;
using test::ExportFixture;

// Holds what the file's bytes say it is. An empty format and a null size mean the file could not
// be opened or read.
struct Decoded {
    QByteArray format;
    QSize size;
};

Decoded decode(const QString& path) {
    // The format from the content, not from the name.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The format is sniffed from the content, so a PNG written under a .jpg name would report
    // "png" and fail the case.
    const QByteArray format = QImageReader::imageFormat(&file);
    // The reader is rewound so it decodes from the first byte, wherever the sniffing left the
    // position.
    file.seek(0);
    QImageReader reader(&file, format);
    return {format, reader.read().size()};
}

TEST(ImageFiles, EachFormatDecodesWithThePicturesSize) {
    struct Case {
        Format format;
        const char* file;
        QByteArray decodedAs;
    };
    const Case cases[] = {{Format::Png, "Chart 1-Data.png", "png"},
                          {Format::Gif, "Chart 1-Data.gif", "gif"},
                          {Format::Jpeg, "Chart 1-Data.jpg", "jpeg"},
                          {Format::Bmp, "Chart 1-Data.bmp", "bmp"},
                          {Format::Tiff, "Chart 1-Data.tiff", "tiff"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The whole TIFF case is skipped when the imaging layer has no TIFF support.
        if (c.format == Format::Tiff && !imaging::tiffAvailable()) continue;
        ExportFixture f;
        f.list.rows = {test::chartRow("Chart 1", "Data")};
        auto run = f.exportRun();
        // The options are format, name-and-sheet naming and folder opening. That is why the
        // expected file is "Chart 1-Data" plus the extension.
        images::ExportCheckedItemsToImageFiles(run, {c.format, true, false});
        const QString folder = f.t.services.folders.images();
        ASSERT_EQ(ExportFixture::files(folder), QStringList{c.file});
        const Decoded d = decode(QDir(folder).filePath(c.file));
        EXPECT_EQ(d.format, c.decodedAs);
        // Chart1Pixels is 5 columns of 64 by 11 rows of 20, doubled, which gives 640 by 440.
        // tiffinfo below must report the same size.
        EXPECT_EQ(d.size, test::Chart1Pixels);
        if (c.format == Format::Tiff) {
            const QString tiffinfo = QStandardPaths::findExecutable(QStringLiteral("tiffinfo"));
            // The external tiffinfo check runs only where that tool is installed.
            if (tiffinfo.isEmpty()) continue;
            QProcess p;
            p.start(tiffinfo, {QDir(folder).filePath(c.file)});
            ASSERT_TRUE(p.waitForFinished());
            EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            EXPECT_TRUE(p.readAllStandardOutput().contains("Image Width: 640 Image Length: 440"));
        }
    }
}

TEST(ImageFiles, NamesFollowTheSchemeAndSkipUncheckedAndHiddenRows) {
    struct Case {
        bool nameAndSheet;
        QStringList expected;
    };
    // The rows sit at positions 1 to 5: Sales, Chart 1 (unchecked), Chart 2, Totals, and Chart 9
    // on the hidden sheet. Numbered names keep those positions, so 2 and 5 are gaps.
    // Name-and-sheet files list as Chart, Totals, then "{", which sorts after letters.
    const Case cases[] = {
        {false, {"1.png", "3.png", "4.png"}},
        {true, {"Chart 2-Data.png", "Totals-Data.png", "{Chart Sheet}-Sales.png"}}};
    for (const auto& c : cases) {
        ExportFixture f;
        f.list.rows = {test::chartSheetRow("Sales"), test::chartRow("Chart 1", "Data", false),
                       test::chartRow("Chart 2", "Data"), test::rangeRow("Totals", "Data"),
                       test::chartRow("Chart 9", "Hidden")};
        auto run = f.exportRun();
        images::ExportCheckedItemsToImageFiles(run, {Format::Png, c.nameAndSheet, false});
        const QString folder = f.t.services.folders.images();
        EXPECT_EQ(ExportFixture::files(folder), c.expected);
        EXPECT_EQ(f.t.state.imageExportFolder, folder);
        // The hidden sheet's chart is skipped silently, without a prompt.
        EXPECT_TRUE(f.t.prompt.messages().empty()) << f.t.prompt.texts().join('|').toStdString();
        // The first file by name is the Sales chart sheet (480 by 300, doubled) under numbering.
        // Under name-and-sheet it is Chart 2, at 3×64×2 by 5×20×2, which is 384 by 200.
        EXPECT_EQ(decode(QDir(folder).filePath(c.expected[0])).size,
                  c.nameAndSheet ? test::Chart2Pixels : QSize(480 * 2, 300 * 2));
        EXPECT_EQ(f.formClosed(), 1);
        // Screen updating must be back on after the run.
        EXPECT_TRUE(f.t.state.office.excel->screenUpdating());
    }
}

// Ghost is not a chart on Data, so its copy fails. 2.png is missing rather than holding a
// neighbour's picture, and the single prompt names Ghost with its sheet.
TEST(ImageFiles, AnItemThatCannotBeCopiedIsNamedAndNeverGetsAnotherItemsPicture) {
    ExportFixture f;
    f.list.rows = {test::chartRow("Chart 1", "Data"), test::chartRow("Ghost", "Data"),
                   test::chartRow("Chart 2", "Data")};
    auto run = f.exportRun();
    images::ExportCheckedItemsToImageFiles(run, {Format::Png, false, false});
    EXPECT_EQ(ExportFixture::files(f.t.services.folders.images()), (QStringList{"1.png", "3.png"}));
    ASSERT_EQ(f.t.prompt.texts().size(), 1);
    EXPECT_EQ(f.t.prompt.texts()[0],
              QStringLiteral("These items could not be saved as image files:\rGhost (Data)"));
}

TEST(ImageFiles, OpensTheChosenFolderOnlyWhenAsked) {
    for (const bool open : {true, false}) {
        ExportFixture f;
        const QString chosen = QDir(f.root()).filePath(QStringLiteral("mine"));
        QDir().mkpath(chosen);
        // A stored imageExportFolder becomes the destination in place of the default images
        // folder.
        f.t.state.imageExportFolder = chosen;
        f.list.rows = {test::chartRow("Chart 2", "Data")};
        auto run = f.exportRun();
        images::ExportCheckedItemsToImageFiles(run, {Format::Png, true, open});
        EXPECT_EQ(ExportFixture::files(chosen), QStringList{"Chart 2-Data.png"});
        EXPECT_EQ(f.t.shell.opened(), open ? QStringList{chosen} : QStringList{});
    }
}

TEST(ImageFiles, NamesNeverLeaveTheFolder) {
    struct Case {
        QString name;
        QString expected;
    };
    // Separators, reserved characters and tabs become "_", and a leading dot becomes "_". For
    // example, "../../etc/passwd" becomes ".._.._etc_passwd" and then "_._.._etc_passwd", and ""
    // becomes "_". Braces are kept.
    const Case cases[] = {
        {"Chart 2-Data", "Chart 2-Data"},
        {"../../etc/passwd", "_._.._etc_passwd"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
        {"..", "_."},
        {".hidden", "_hidden"},
        {"", "_"},
        {QString("tab\there"), "tab_here"},
        {"{Chart Sheet}-Sales", "{Chart Sheet}-Sales"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(images::safeFileName(c.name), c.expected) << c.name.toStdString();
        // Even with the extension added, the name joined to /tmp/x must stay a direct child of it.
        EXPECT_TRUE(images::isDirectlyInside(
            "/tmp/x", QDir("/tmp/x").filePath(images::safeFileName(c.name, ".png") + ".png")));
    }
    // Long names are cut to what a file system takes, on a character boundary.
    const QString longName = QString(300, QChar(0x00E9));  // two bytes each in UTF-8
    // 300 two-byte characters make 600 bytes. With ".png" (4 bytes) the result must fit in 255
    // bytes, and staying above 250 shows it was not cut far short.
    const QString cut = images::safeFileName(longName, ".png");
    EXPECT_LE(cut.toUtf8().size() + 4, 255);
    EXPECT_GT(cut.toUtf8().size() + 4, 250);
}

TEST(ImageFiles, AChartNamedLikeAPathIsWrittenInsideTheFolder) {
    QByteArray json = test::ExportDesktop;
    // Renaming the chart in the JSON desktop lets its copy succeed under a name that looks like a
    // path.
    json.replace("\"Chart 2\"", "\"../Chart 2\"");
    ExportFixture f(json);
    f.list.rows = {test::chartRow("../Chart 2", "Data")};
    auto run = f.exportRun();
    images::ExportCheckedItemsToImageFiles(run, {Format::Png, true, false});
    EXPECT_EQ(ExportFixture::files(f.t.services.folders.images()),
              QStringList{"_._Chart 2-Data.png"});
    // files() lists only plain files, so this checks that nothing was written directly into the
    // root.
    EXPECT_EQ(ExportFixture::files(f.root()), QStringList{});
}

}  // namespace
