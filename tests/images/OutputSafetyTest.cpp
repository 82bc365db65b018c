// The files the exports write, under faults: a name held by a symbolic link, a disk that fills
// up. A file is complete under its final name or absent, nothing is written through a link,
// and nothing that failed is reported as saved or opened.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <cerrno>
#include <cstring>

#include "images/ExportFixture.h"
#include "images/PasteToImagesFiles.h"
#include "pdf/PdfExport.h"
#include "support/Poppler.h"
#include "web/PHTML.h"

namespace {

using test::ExportFixture;

// Two embedded charts on Data and the Sales chart sheet. The full-disk checks count prompts by
// these sheet names.
std::vector<run::ListRow> threeItems() {
    return {test::chartRow("Chart 1", "Data"), test::chartRow("Chart 2", "Data"),
            test::chartSheetRow("Sales")};
}

// An ASSERT failing here ends only this helper, not the calling test.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // A missing file reads as empty, so it never compares equal to "mine".
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hands out the numbers in order, then keeps repeating the last one. For {5, 6}, min(next, 1)
// gives 5, then 6, then 6 again, so at() never throws.
void exportSelection(ExportFixture& f, std::vector<int> numbers) {
    size_t next = 0;
    images::ExportSelectionToImageFile(
        f.t.services, f.t.state, [&] { return numbers.at(std::min(next++, numbers.size() - 1)); });
}

TEST(OutputSafety, ANameHeldByASymbolicLinkIsTakenAndNeverWrittenThrough) {
    // The same checks run once with links to existing targets and once with dangling links.
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling links" : "links to files");
        ExportFixture f;
        f.list.rows = {test::chartRow("Chart 1", "Data"), test::chartRow("Chart 2", "Data")};
        const auto& folders = f.t.services.folders;
        const QString outside = QDir(f.root()).filePath("outside");
        QDir().mkpath(outside);
        QStringList links;
        // Each link points at a name of its own outside the output folders; a live one at a
        // file (or a folder) holding the user's data.
        auto plant = [&](const QString& folder, const QString& name, bool folderTarget = false) {
            const QString target = QDir(outside).filePath(name);
            if (!dangling) {
                if (folderTarget)
                    QDir().mkpath(target);
                else
                    writeFile(target, "mine");
            }
            QDir().mkpath(folder);
            const QString at = QDir(folder).filePath(name);
            ASSERT_TRUE(QFile::link(target, at));
            links << at;
        };
        // Each planted name is the first one its export would try: 1.png for the first checked
        // row, Corvane5 for selection number 5, PDF and page number 101, and picture folder 102.
        plant(folders.images(), "1.png");
        plant(folders.images(), "Corvane5.png");
        plant(folders.pdf(), "CorvanePDF101.pdf");
        plant(folders.html(), "CorvaneHTML101.html");
        plant(folders.html(), "HTML102", true);
        // The contents of the outside folder are recorded, and they must be unchanged after all
        // four exports.
        const QStringList before = QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        {
            auto run = f.exportRun();
            images::ExportCheckedItemsToImageFiles(run, {imaging::Format::Png, false, false});
        }
        // The selection export is offered 5 first, then 6.
        exportSelection(f, {5, 6});
        {
            auto run = f.exportRun();
            pdf::YesPaste6PDF(run, {});
        }
        {
            auto run = f.exportRun();
            web::BuildWebPage(run, {});
        }

        // Every link must still be a link, not replaced by a regular file.
        for (const QString& at : links) EXPECT_TRUE(QFileInfo(at).isSymLink()) << at.toStdString();
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        if (!dangling) {
            for (const char* name : {"1.png", "Corvane5.png", "CorvanePDF101.pdf"})
                EXPECT_EQ(readFile(QDir(outside).filePath(name)), "mine") << name;
            // Nothing is written into the linked folder either.
            EXPECT_TRUE(QDir(QDir(outside).filePath("HTML102")).isEmpty());
        }
        // The link's item is reported; every other output went to the next free name.
        const QStringList texts = f.t.prompt.texts();
        ASSERT_FALSE(texts.isEmpty());
        // The image export does not move Chart 1 to another name: its taken name is reported as a
        // failure.
        EXPECT_TRUE(
            texts[0].startsWith("These items could not be saved as image files:\r"
                                "Chart 1 (Data)\r"))
            << texts[0].toStdString();
        // Chart 2 still gets its own name, 2.png.
        EXPECT_TRUE(QFileInfo(QDir(folders.images()).filePath("2.png")).isFile());
        EXPECT_TRUE(QFileInfo(QDir(folders.images()).filePath("Corvane6.png")).isFile());
        EXPECT_TRUE(QFileInfo(QDir(folders.pdf()).filePath("CorvanePDF102.pdf")).isFile());
        EXPECT_TRUE(QFileInfo(QDir(folders.html()).filePath("CorvaneHTML103.html")).isFile());
        // The page and its pictures share number 103, because 101 (the page) and 102 (the folder)
        // were both held by links.
        EXPECT_TRUE(QFileInfo(QDir(folders.html()).filePath("HTML103/Temp1.png")).isFile());
    }
}

// A tmpfs of its own, so that the disk can be filled to any level. Needs the right to mount.
class SmallDisk {
  public:
    // Mounts a tmpfs of the given size over a fresh temporary folder. On failure it keeps
    // strerror's text and mounted_ stays false, which the test turns into a skip.
    explicit SmallDisk(const char* size) {
        const QByteArray at = QFile::encodeName(dir_.path());
        const QByteArray options = QByteArray("size=") + size;
        mounted_ = ::mount("corvane-test", at.constData(), "tmpfs", 0, options.constData()) == 0;
        if (!mounted_) why_ = QString::fromLocal8Bit(strerror(errno));
    }
    ~SmallDisk() {
        // The lazy detach lets the unmount proceed even if files are still open. It happens in the
        // destructor body, before dir_ is removed.
        if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    QString why() const { return why_; }
    // Output goes into a subfolder, so the filler file sits beside it and survives clearing the
    // output.
    QString root() const { return QDir(dir_.path()).filePath("out"); }

    // Empties the disk, then fills it until `free` bytes are left.
    void fillLeaving(qint64 free) {
        // Clears everything, including the previous export's output and the old filler, so that
        // available space can be measured afresh.
        for (const QString& entry :
             QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            QFileInfo(QDir(dir_.path()).filePath(entry)).isDir()
                ? (void)QDir(QDir(dir_.path()).filePath(entry)).removeRecursively()
                : (void)QFile::remove(QDir(dir_.path()).filePath(entry));
        QDir().mkpath(root());
        struct statvfs s {};
        ASSERT_EQ(::statvfs(QFile::encodeName(dir_.path()).constData(), &s), 0);
        // Available bytes are available blocks times the fragment size.
        const qint64 available = qint64(s.f_bavail) * qint64(s.f_frsize);
        QFile filler(QDir(dir_.path()).filePath("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        // If less than `free` is already available, no filler is written.
        if (available > free) filler.write(QByteArray(available - free, 'x'));
    }

  private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString why_;
};

bool decodes(const QString& path) {
    QImageReader reader(path);
    // A truncated or corrupt file reads as a null image.
    return !reader.read().isNull();
}

// Every picture a page shows is there and complete.
void expectPicturesOf(const QString& page) {
    const QString html = QString::fromUtf8(readFile(page));
    // Captures src values in single or double quotes. Each is percent-decoded and resolved against
    // the page's own folder.
    static const QRegularExpression src(QStringLiteral("src=[\"']([^\"']+)[\"']"));
    auto it = src.globalMatch(html);
    while (it.hasNext()) {
        const QString picture = QFileInfo(page).dir().filePath(
            QUrl::fromPercentEncoding(it.next().captured(1).toUtf8()));
        EXPECT_TRUE(decodes(picture)) << picture.toStdString();
    }
}

// Files a failed save may leave: QSaveFile's temporary names.
QStringList leftovers(const QString& root) {
    QStringList out;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    // QSaveFile appends a dot and six alphanumerics. For example, "1.png.Ab12Cd" matches, while
    // "1.png" and "CorvaneHTML101.html" do not.
    static const QRegularExpression temporary(QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    while (it.hasNext())
        if (const QString f = it.next(); temporary.match(f).hasMatch()) out << f;
    return out;
}

TEST(OutputSafety, AFullDiskLeavesCompleteFilesOrNoneAndSaysWhatWasNotSaved) {
    // A 1 MiB tmpfs.
    SmallDisk disk("1m");
    if (!disk.mounted())
        GTEST_SKIP() << "Skipped: cannot mount a small tmpfs here (" << disk.why().toStdString()
                     << "); it needs root or CAP_SYS_ADMIN";
    using Check = std::function<void(ExportFixture&)>;
    const std::vector<std::pair<const char*, Check>> exports = {
        {"image files",
         [](ExportFixture& f) {
             f.list.rows = threeItems();
             auto run = f.exportRun();
             images::ExportCheckedItemsToImageFiles(run, {imaging::Format::Png, false, true});
             const QString folder = f.t.services.folders.images();
             const QStringList files = ExportFixture::files(folder);
             for (const QString& file : files)
                 EXPECT_TRUE(decodes(QDir(folder).filePath(file))) << file.toStdString();
             // All three saved means the folder is opened. Otherwise nothing is opened, and the
             // single prompt names each unsaved item with its sheet. For example, one saved file
             // means two names.
             if (files.size() == 3) {
                 EXPECT_EQ(f.t.shell.opened(), QStringList{folder});
             } else {
                 EXPECT_TRUE(f.t.shell.opened().isEmpty());
                 ASSERT_EQ(f.t.prompt.texts().size(), 1);
                 EXPECT_EQ(f.t.prompt.texts()[0].count(" (Data)") +
                               f.t.prompt.texts()[0].count(" (Sales)"),
                           3 - files.size());
             }
         }},
        {"selection",
         [](ExportFixture& f) {
             exportSelection(f, {7});
             const QString file =
                 QDir(f.t.services.folders.images()).filePath(QStringLiteral("Corvane7.png"));
             ASSERT_EQ(f.t.prompt.texts().size(), 1);
             const QString said = f.t.prompt.texts()[0];
             if (QFileInfo::exists(file)) {
                 EXPECT_TRUE(decodes(file));
                 // Either the file exists, decodes and is reported saved, or it is absent and the
                 // failure is reported, never a mix.
                 EXPECT_EQ(said, "Selection saved as " + file);
             } else {
                 EXPECT_TRUE(said.startsWith("The selection could not be saved"))
                     << said.toStdString();
             }
         }},
        {"PDF",
         [](ExportFixture& f) {
             f.list.rows = threeItems();
             auto run = f.exportRun();
             pdf::YesPaste6PDF(run, {});
             const QString file =
                 QDir(f.t.services.folders.pdf()).filePath(QStringLiteral("CorvanePDF101.pdf"));
             if (QFileInfo::exists(file)) {
                 const auto info = test::poppler("pdfinfo", {file});
                 ASSERT_TRUE(info) << "not a complete PDF";
                 // pdfinfo must read the whole file and report three pages, one per item.
                 EXPECT_TRUE(info->contains(QRegularExpression("Pages:\\s+3\\n")));
                 EXPECT_EQ(f.t.shell.opened(), QStringList{file});
             } else {
                 EXPECT_TRUE(f.t.shell.opened().isEmpty());
                 ASSERT_EQ(f.t.prompt.texts().size(), 1);
                 // The failure prompt starts with BuildFailed and a carriage return, and it names
                 // the file's path.
                 EXPECT_TRUE(f.t.prompt.texts()[0].startsWith(pdf::BuildFailed + '\r'));
                 EXPECT_TRUE(f.t.prompt.texts()[0].contains(file));
             }
         }},
        {"web page",
         [](ExportFixture& f) {
             f.list.rows = threeItems();
             auto run = f.exportRun();
             web::BuildWebPage(run, {});
             const QString folder = f.t.services.folders.html();
             const QString page = web::pageFile(folder, 101);
             if (QFileInfo::exists(page)) {
                 expectPicturesOf(page);
                 // One picture per item.
                 EXPECT_EQ(ExportFixture::files(web::pictureFolder(folder, 101)).size(), 3);
                 EXPECT_EQ(f.t.shell.opened(), QStringList{page});
             } else {
                 EXPECT_TRUE(f.t.shell.opened().isEmpty());
                 // A failed page leaves its picture folder empty too.
                 EXPECT_TRUE(ExportFixture::files(web::pictureFolder(folder, 101)).isEmpty());
                 ASSERT_EQ(f.t.prompt.texts().size(), 1);
                 EXPECT_TRUE(f.t.prompt.texts()[0].startsWith("The web page could not be written"));
             }
         }},
        {"publication",
         [](ExportFixture& f) {
             f.list.rows = threeItems();
             auto run = f.exportRun();
             web::PublishWebPage(run, {700, 0, 1, 0, 0});
             const QString page = web::pageFile(f.t.services.folders.html(), 101);
             if (QFileInfo::exists(page)) {
                 // The page must end with its closing tag, so it cannot be a truncated write.
                 EXPECT_TRUE(readFile(page).endsWith("</html>\n"));
                 expectPicturesOf(page);
                 EXPECT_EQ(f.t.shell.opened(), QStringList{page});
             } else {
                 EXPECT_TRUE(f.t.shell.opened().isEmpty());
                 ASSERT_EQ(f.t.prompt.texts().size(), 1);
                 EXPECT_TRUE(
                     f.t.prompt.texts()[0].startsWith("The web page could not be published"));
             }
         }},
    };
    // From a full disk to one with room for everything.
    for (const qint64 free : {0, 4096, 16384, 65536, 196608, 524288}) {
        for (const auto& [what, check] : exports) {
            SCOPED_TRACE(std::string(what) + ", bytes free: " + std::to_string(free));
            // The disk is refilled before each export, so earlier outputs never use up the space
            // given to the next one.
            disk.fillLeaving(free);
            ExportFixture f;
            // All output folders are pointed at the small disk.
            f.t.services.folders.root = disk.root();
            check(f);
            // No temporary save files may remain, whether the export succeeded or failed.
            EXPECT_EQ(leftovers(disk.root()), QStringList{});
        }
    }
}

}  // namespace
