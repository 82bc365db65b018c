// Attaching, and a LibreOffice that goes away mid-run.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <csignal>
#include <cstring>

#include "Killed.h"
#include "Soffice.h"
#include "images/ExportFixture.h"
#include "images/PasteToImagesFiles.h"
#include "inventory/Items.h"
#include "mainform/UserformObj.h"
#include "office/libreoffice/LibreOffice.h"
#include "pdf/PdfExport.h"
#include "startup/Dispatch.h"
#include "startup/Program.h"
#include "support/Program.h"
#include "support/TestRun.h"
#include "web/PHTML.h"

namespace {

int errorNumber(const std::function<void()>& call) {
    try {
        call();
    } catch (const office::Error& e) {
        return e.number();
    }
    return 0;
}

TEST(LibreOfficeAttach, NothingListeningMeansNotRunning) {
    const QString nobody =
        QStringLiteral("corvane-nobody-%1").arg(QCoreApplication::applicationPid());
    struct Case {
        const char* what;
        QString pipe;
    };
    const std::vector<Case> cases = {{"no LibreOffice on the pipe", nobody},
                                     {"a name that would break the connection string", "x;urp;y"},
                                     {"an empty name", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto host = office::libreoffice::makeHost(c.pipe);
        EXPECT_EQ(errorNumber([&] { host->attachExcel(); }), office::errors::NotRunning);
        EXPECT_EQ(errorNumber([&] { host->attachPowerPoint(); }), office::errors::NotRunning);
        EXPECT_EQ(errorNumber([&] { host->attachWord(); }), office::errors::NotRunning);
        EXPECT_EQ(errorNumber([&] { host->clipboard().hasFormat(office::Clipboard::Format::Any); }),
                  office::errors::NotRunning);
        // The program's own attach finds nothing and goes on.
        office::OfficeContext ctx;
        startup::attachOffice(*host, ctx);
        EXPECT_FALSE(ctx.excel);
        EXPECT_FALSE(ctx.workbook);
        host->finish();
    }
}

// Something that is not LibreOffice listening where LibreOffice's pipe would be: it takes the
// connection and never answers.
class SilentListener {
  public:
    explicit SilentListener(const QString& pipe) {
        path_ = QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(getuid()).arg(pipe).toLocal8Bit();
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.constData(), sizeof(address.sun_path) - 1);
        ::unlink(path_.constData());
        listening_ = fd_ >= 0 &&
                     ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                     ::listen(fd_, 8) == 0;
    }
    ~SilentListener() {
        if (fd_ >= 0) ::close(fd_);
        ::unlink(path_.constData());
    }
    bool listening() const { return listening_; }

  private:
    QByteArray path_;
    int fd_ = -1;
    bool listening_ = false;
};

TEST(LibreOfficeAttach, AListenerThatNeverAnswersIsGivenUpOn) {
    const QString pipe =
        QStringLiteral("corvane-silent-%1").arg(QCoreApplication::applicationPid());
    SilentListener listener(pipe);
    ASSERT_TRUE(listener.listening());
    auto host = office::libreoffice::makeHost(pipe);
    try {
        host->attachExcel();
        ADD_FAILURE() << "attached to something that is not LibreOffice";
    } catch (const office::Error& e) {
        EXPECT_EQ(e.number(), office::errors::NotRunning);
        EXPECT_TRUE(
            e.description().contains("LibreOffice did not answer on the pipe \"" + pipe + '"'))
            << e.what();
    }
    // Said once for the run: the other applications do not wait again.
    EXPECT_EQ(host->unreachable(), [&] {
        try {
            host->attachPowerPoint();
        } catch (const office::Error& e) {
            return e.description();
        }
        return QString();
    }());
}

// The program itself, unattended: the codes that work in the office name LibreOffice and the
// pipe on standard error and end with a failure, instead of ending without a word.
TEST(LibreOfficeAttach, ProgramSaysWhyItCannotAttach) {
    const QString nobody =
        QStringLiteral("corvane-nobody-%1").arg(QCoreApplication::applicationPid());
    const QString silent =
        QStringLiteral("corvane-silent-run-%1").arg(QCoreApplication::applicationPid());
    SilentListener listener(silent);
    ASSERT_TRUE(listener.listening());
    const struct {
        QString pipe;
        const char* said;
    } cases[] = {
        {nobody, "LibreOffice is not running, or not listening on the pipe"},
        {"bad;name", "is not a usable LibreOffice pipe name"},
        {silent, "LibreOffice did not answer on the pipe"},
    };
    for (const auto& c : cases) {
        for (const char* code : {"/111", "/212", "/112"}) {
            SCOPED_TRACE(c.pipe.toStdString() + " " + code);
            test::Corvane corvane;
            corvane.libreOffice(c.pipe).run(code);
            EXPECT_EQ(corvane.exitCode, 1);
            EXPECT_TRUE(corvane.err.contains(c.said)) << corvane.err.toStdString();
            EXPECT_TRUE(corvane.err.contains(c.pipe)) << corvane.err.toStdString();
        }
    }
}

// LibreOffice killed mid-run: every later call is an office::Error that says so, never a UNO
// exception and never a quiet success.
TEST(LibreOfficeAttach, KilledMidRunIsDisconnected) {
    QString why;
    auto soffice = test::Soffice::start(&why);
    if (!soffice) GTEST_SKIP() << "Skipped: " << why.toStdString();
    test::newWorkbook(*soffice->session());

    auto host = office::libreoffice::makeHost(soffice->pipe());
    office::OfficeContext ctx;
    startup::attachOffice(*host, ctx);
    ASSERT_TRUE(ctx.workbook);
    auto sheet = ctx.workbook->activeSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(inventory::CountItems(*ctx.excel, *ctx.workbook), 0);
    ctx.excel->setScreenUpdating(false);

    // A call that writes to the dead pipe must fail, not raise SIGPIPE and end the program.
    struct sigaction pipeAction {};
    sigaction(SIGPIPE, nullptr, &pipeAction);
    EXPECT_EQ(pipeAction.sa_handler, SIG_IGN);
    soffice->stop();

    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"workbook sheets", [&] { ctx.workbook->sheets(); }},
        {"cell", [&] { sheet->cell(1, 1); }},
        {"write", [&] { sheet->write(1, 1, {{office::Value(1.0)}}); }},
        {"copy", [&] { sheet->copyRange(office::CellRect{}); }},
        {"active workbook", [&] { ctx.excel->activeWorkbook(); }},
        {"selection", [&] { ctx.excel->selection(); }},
        {"clipboard", [&] { host->clipboard().picture(office::Clipboard::Format::Any); }},
        {"inventory", [&] { inventory::CountItems(*ctx.excel, *ctx.workbook); }},
        {"presentations", [&] { host->attachPowerPoint(); }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        try {
            call();
            ADD_FAILURE() << "succeeded without LibreOffice";
        } catch (const office::Error& e) {
            EXPECT_EQ(e.number(), office::errors::Disconnected);
            EXPECT_TRUE(e.description().contains("LibreOffice went away")) << e.what();
        }
    }
    // Ending the run after that throws nothing.
    EXPECT_NO_THROW(host->finish());
}

// Every file export stops at the item where LibreOffice went away, says so, writes nothing
// under the final name of its document and opens nothing.
TEST(LibreOfficeKilled, EveryFileExportStopsAtTheItemAndLeavesNoPartialFile) {
    using Export = std::function<void(images::ExportRun&)>;
    const std::vector<std::pair<const char*, Export>> exports = {
        {"image files",
         [](images::ExportRun& r) {
             images::ExportCheckedItemsToImageFiles(r, {imaging::Format::Png, true, true});
         }},
        {"PDF", [](images::ExportRun& r) { pdf::YesPaste6PDF(r, {}); }},
        {"web page", [](images::ExportRun& r) { web::BuildWebPage(r, {}); }},
        {"publication",
         [](images::ExportRun& r) {
             web::PublishWebPage(r, {700, 0, 1, 0, 0});
         }},
    };
    for (const auto& [what, exportItems] : exports) {
        SCOPED_TRACE(what);
        QString why;
        auto soffice = test::Soffice::start(&why);
        if (!soffice) GTEST_SKIP() << "Skipped: " << why.toStdString();
        auto fixture = test::runOnFixture(*soffice);
        auto& t = *fixture;
        test::FormDouble<test::KillingList> form;
        test::KillingList& list = form.items;
        list.rows = {test::chartRow("Revenue", "Data"), test::chartRow("Line", "Trend"),
                     test::rangeRow("Totals", "Data")};
        list.soffice = soffice.get();
        images::ExportRun run{t.services, t.state, form, nullptr};
        exportItems(run);

        ASSERT_EQ(t.prompt.texts().size(), 1) << t.prompt.texts().join('|').toStdString();
        EXPECT_TRUE(t.prompt.texts()[0].startsWith(
            "The export stopped at Line (Trend): LibreOffice went away"))
            << t.prompt.texts()[0].toStdString();
        EXPECT_EQ(t.shell.opened(), QStringList{});
        EXPECT_TRUE(t.host->wentAway());
        EXPECT_EQ(test::ExportFixture::files(t.services.folders.pdf()), QStringList{});
        EXPECT_EQ(test::ExportFixture::files(t.services.folders.html()), QStringList{});
        // The item done before the kill is a complete file; nothing of the others.
        const QString images = t.services.folders.images();
        EXPECT_EQ(test::ExportFixture::files(images), std::string(what) == "image files"
                                                          ? QStringList{"Revenue-Data.png"}
                                                          : QStringList{});
        for (const QString& f : test::ExportFixture::files(images))
            EXPECT_FALSE(QImageReader(QDir(images).filePath(f)).read().isNull());
        EXPECT_NO_THROW(t.host->finish());
    }
}

// `/112` on a workbook of two charts in that LibreOffice, up to the main form.
std::unique_ptr<test::TestRun> mainFormOnTwoCharts(test::Soffice& soffice) {
    test::newChartWorkbook(*soffice.session(), 2);
    auto t = std::make_unique<test::TestRun>(office::libreoffice::makeHost(soffice.pipe()));
    t->features = startup::standardFeatures();
    startup::startUp(QStringLiteral("/112"), t->run);
    return t;
}

// LibreOffice goes away between the filled form and its first preview: the form says so as a load
// that lost it does, and closes.
TEST(LibreOfficeAttach, GoneBeforeTheFirstPreviewClosesTheFormWithTheLoadsMessage) {
    QString why;
    auto soffice = test::Soffice::start(&why);
    if (!soffice) GTEST_SKIP() << "Skipped: " << why.toStdString();
    const auto run = mainFormOnTwoCharts(*soffice);
    auto& t = *run;
    ASSERT_TRUE(t.run.mainForm && t.run.mainForm->isVisible());
    ASSERT_TRUE(t.prompt.messages().empty()) << t.prompt.texts().join('|').toStdString();

    soffice->stop();
    QApplication::processEvents();
    ASSERT_EQ(t.prompt.messages().size(), 1u) << t.prompt.texts().join('|').toStdString();
    EXPECT_TRUE(t.prompt.texts()[0].startsWith("LibreOffice went away"));
    EXPECT_TRUE(t.prompt.texts()[0].endsWith("\rThe list could not be loaded."));
    EXPECT_TRUE(!t.run.mainForm || !t.run.mainForm->isVisible());
    EXPECT_TRUE(t.state.officeGoneSaid);
}

// LibreOffice goes away while the main form is open: the close writes into nothing, and the run
// ends with the message and a status that is not 0, never as a success.
TEST(LibreOfficeAttach, GoneBeforeTheCloseEndsTheRunAsAFailure) {
    QString why;
    auto soffice = test::Soffice::start(&why);
    if (!soffice) GTEST_SKIP() << "Skipped: " << why.toStdString();
    const auto run = mainFormOnTwoCharts(*soffice);
    auto& t = *run;
    ASSERT_TRUE(t.run.mainForm);
    EXPECT_EQ(startup::endRun(*t.host, t.prompt, 0, false), 0) << "still there: a success";

    soffice->stop();
    t.run.mainForm->close();
    QApplication::processEvents();
    EXPECT_NE(startup::endRun(*t.host, t.prompt, 0, false), 0);
    ASSERT_FALSE(t.prompt.messages().empty());
    EXPECT_TRUE(t.prompt.messages().back().text.startsWith("LibreOffice went away"))
        << t.prompt.texts().join('|').toStdString();
    // Already told by the run's own message: not told twice.
    const size_t shown = t.prompt.messages().size();
    EXPECT_NE(startup::endRun(*t.host, t.prompt, 0, true), 0);
    EXPECT_EQ(t.prompt.messages().size(), shown);
}

}  // namespace
