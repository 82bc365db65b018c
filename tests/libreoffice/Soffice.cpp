/*
 * Runs a private LibreOffice for the tests and builds and inspects workbooks in it over UNO.
 * Soffice starts soffice in its own process group, with a profile in its temporary folder and a
 * pipe named after this process and that folder, then polls until a UNO session connects on the
 * pipe. restart() and stop() end that group and reset the session, and the destructor stops it
 * before the folder goes away. The free functions work on the documents of a session and find an
 * open document by the file URL of its path. They build the fixture, open, save, close, protect
 * and name documents, add or remove extensions, and read a cell's font colour.
 */
#include "Soffice.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <csignal>

#include <com/sun/star/awt/Rectangle.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/deployment/DeploymentException.hpp>
#include <com/sun/star/deployment/ExtensionManager.hpp>
#include <com/sun/star/deployment/XPackage.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XNamedRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XTableChartsSupplier.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XProtectable.hpp>

#include <com/sun/star/task/XInteractionApprove.hpp>
#include <com/sun/star/task/XInteractionHandler.hpp>
#include <com/sun/star/task/XInteractionRequest.hpp>
#include <com/sun/star/ucb/XCommandEnvironment.hpp>
#include <com/sun/star/ucb/XProgressHandler.hpp>
#include <cppuhelper/exc_hlp.hxx>
#include <cppuhelper/implbase2.hxx>

#include "UnoNames.h"
#include "office/Error.h"

namespace test {

namespace {

// The pipe answers within about 2 s of a start with a new profile; allow far more on a busy
// machine, but not forever.
constexpr int Attempts = 600;
// Poll interval for launch(); with Attempts this allows about 60 s for the pipe to answer.
constexpr int PollMs = 100;

// Filled once, by the first shared() call, when that start fails; reason() hands it back and it
// stays empty after a success.
QString startError;

}  // namespace

// Returns null, with the reason in why when given, if the temporary folder is missing or launch()
// fails.
std::unique_ptr<Soffice> Soffice::start(QString* why, Mode mode) {
    std::unique_ptr<Soffice> s(new Soffice);
    s->mode_ = mode;
    if (!s->dir_.isValid()) {
        if (why) *why = QStringLiteral("no temporary folder");
        return nullptr;
    }
    // Unique per test process and per temporary folder, so several Soffice objects in one process,
    // or several test programs, never share a pipe.
    s->pipe_ = QStringLiteral("corvane-test-%1-%2")
                   .arg(QCoreApplication::applicationPid())
                   .arg(QFileInfo(s->dir_.path()).fileName());
    if (!s->launch(why)) return nullptr;
    return s;
}

// Reuses the same folder and pipe, so the profile written on the way out is what the new process
// starts from.
bool Soffice::restart(QString* why) {
    // Ended as a user would, so that it writes its profile out; killed if it does not end.
    const pid_t group = pid_ > 0 ? getpgid(pid_) : -1;
    // terminate() may fail or drop the bridge as the office goes down; either way the session is
    // discarded just after.
    try {
        if (session_) session_->desktop()->terminate();
    } catch (const css::uno::Exception&) {
        // The bridge goes with it.
    }
    // The group was read before terminate(), because getpgid() fails once the launched process has
    // exited.
    session_.reset();
    // Waits up to 600 × 50 ms = 30 s while any member of the group still exists; kill with signal
    // 0 only tests for it.
    if (group > 0 && group != getpgrp())
        for (int i = 0; i < Attempts && ::kill(-group, 0) == 0; ++i) QThread::msleep(50);
    // Whatever did not end in time is killed here, and pid_ is reset before the new launch.
    stop();
    return launch(why);
}

// Starts soffice detached and connects to it; on failure sets why and returns false, leaving
// nothing running.
bool Soffice::launch(QString* why) {
    auto fail = [&](const QString& text) {
        if (why) *why = text;
        return false;
    };
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // findExecutable searches PATH, so a machine without LibreOffice makes shared() return null
    // and the tests skip.
    if (soffice.isEmpty()) return fail(QStringLiteral("LibreOffice (soffice) is not installed"));
    // The profile lives in the temporary folder, so these runs never touch the user's own profile;
    // --nodefault opens no start document.
    QStringList arguments = {
        QStringLiteral("--norestore"), QStringLiteral("--nologo"), QStringLiteral("--nodefault"),
        QStringLiteral("-env:UserInstallation=") +
            QUrl::fromLocalFile(dir_.filePath(QStringLiteral("profile"))).toString(),
        QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipe_)};
    // Mode::Windows leaves these flags off, so the windows appear on the display.
    if (mode_ == Mode::Headless)
        arguments << QStringLiteral("--headless") << QStringLiteral("--invisible");
    QProcess process;
    process.setProgram(soffice);
    process.setArguments(arguments);
    // Its own process group, so that stopping it reaches soffice.bin under the launcher too;
    // and SIGPIPE as LibreOffice expects it, not ignored as in this process once it attached
    // (LibreOffice started with SIGPIPE ignored drops its UNO connections after a while).
    process.setChildProcessModifier([] {
        // setsid() makes the child lead a new group whose id is its pid, which stop() and
        // restart() address with a negative pid.
        setsid();
        std::signal(SIGPIPE, SIG_DFL);
    });
    process.setStandardOutputFile(QProcess::nullDevice());
    // Appended rather than truncated, so the log keeps the output of every launch after a restart.
    process.setStandardErrorFile(dir_.filePath(QStringLiteral("soffice.log")), QIODevice::Append);
    qint64 pid = 0;
    if (!process.startDetached(&pid)) return fail(QStringLiteral("soffice did not start"));
    // The pid of the launched process; soffice.bin runs under it in the same group.
    pid_ = static_cast<pid_t>(pid);
    // Bounded poll of the external process until its pipe answers.
    for (int i = 0; i < Attempts; ++i) {
        try {
            // connect throws office::Error until the office listens on the pipe; any other
            // exception leaves launch().
            session_ = lo::Session::connect(pipe_);
            return true;
        } catch (const office::Error&) {
            QThread::msleep(PollMs);
        }
    }
    // Kills the half-started office, so a failed launch leaves no process behind.
    stop();
    return fail(QStringLiteral("LibreOffice did not answer on its pipe"));
}

// The function-local static starts LibreOffice once, on the first call, and keeps it until the
// program exits, when its destructor stops it.
Soffice* Soffice::shared() {
    static std::unique_ptr<Soffice> office = start(&startError);
    return office.get();
}

QString Soffice::reason() {
    return startError;
}

// Reconnects on the same pipe when the session is missing or its bridge has died, for example
// after restart() or a crash of the connection.
std::shared_ptr<lo::Session> Soffice::session() {
    if (!session_ || !session_->alive()) session_ = lo::Session::connect(pipe_);
    return session_;
}

// Safe to call twice: pid_ is zeroed, so a later call only drops the session.
void Soffice::stop() {
    session_.reset();
    if (pid_ <= 0) return;
    // The group setsid() made for it: the launcher and soffice.bin under it. Never our own.
    const pid_t group = getpgid(pid_);
    // If the group could not be read, or it is this process's own, only the launched pid is killed
    // so that the test process is never signalled.
    if (group > 0 && group != getpgrp()) {
        ::kill(-group, SIGKILL);
        // Gone before its profile folder is removed; bounded, as it is an outside process.
        for (int i = 0; i < Attempts && ::kill(-group, 0) == 0; ++i) QThread::msleep(10);
    } else {
        ::kill(pid_, SIGKILL);
    }
    pid_ = 0;
}

// The body runs before dir_ is destroyed, so the office is dead before QTemporaryDir removes its
// profile.
Soffice::~Soffice() {
    stop();
}

// ---- fixtures

namespace {

// Throws when the index is out of range or the element is not a spreadsheet.
Reference<css::sheet::XSpreadsheet> sheetAt(const Reference<css::sheet::XSpreadsheetDocument>& doc,
                                            int index) {
    Reference<css::container::XIndexAccess> all(doc->getSheets(), UNO_QUERY_THROW);
    return Reference<css::sheet::XSpreadsheet>(all->getByIndex(index), UNO_QUERY_THROW);
}

// Writes a rectangular block whose top-left cell is (col, row), 0-based; the width comes from the
// first row, so rows must be non-empty and all the same length. Example: col 4, row 19 and three
// rows of two give the range (4,19)-(5,21), that is E20:F22.
void put(const Reference<css::sheet::XSpreadsheet>& sheet, int col, int row,
         std::vector<std::vector<Any>> rows) {
    std::vector<Sequence<Any>> seqs;
    // Each inner vector becomes one Sequence row for setDataArray.
    for (auto& r : rows) seqs.emplace_back(r.data(), static_cast<sal_Int32>(r.size()));
    Reference<css::sheet::XCellRangeData> data(
        sheet->getCellRangeByPosition(col, row, col + static_cast<int>(rows[0].size()) - 1,
                                      row + static_cast<int>(rows.size()) - 1),
        UNO_QUERY_THROW);
    data->setDataArray(Sequence<Sequence<Any>>(seqs.data(), static_cast<sal_Int32>(seqs.size())));
}

Any s(const char* text) {
    return Any(ous(text));
}
Any n(double v) {
    return Any(v);
}

// The range address is (sheet, start column, start row, end column, end row), all 0-based; the two
// true flags take headers from the first column and the first row.
void chart(const Reference<css::sheet::XSpreadsheet>& sheet, int sheetIndex, const char* name,
           css::awt::Rectangle where, css::table::CellRangeAddress source) {
    Reference<css::table::XTableChartsSupplier> supplier(sheet, UNO_QUERY_THROW);
    supplier->getCharts()->addNewByName(
        ous(name), where, Sequence<css::table::CellRangeAddress>(&source, 1), true, true);
    (void)sheetIndex;
}

// Adds a name to the NamedRanges of owner: the document gives a workbook name, a sheet gives a
// sheet-level one. Content uses Calc's own syntax, with ~ joining areas, and relative parts are
// taken from A1 of the first sheet.
void name(const Reference<css::uno::XInterface>& owner, const char* name, const char* content) {
    Reference<css::beans::XPropertySet> props(owner, UNO_QUERY_THROW);
    Reference<css::sheet::XNamedRanges> ranges(props->getPropertyValue(ous("NamedRanges")),
                                               UNO_QUERY_THROW);
    ranges->addNewByName(ous(name), ous(content), css::table::CellAddress(0, 0, 0), 0);
}

css::beans::PropertyValue prop(const char* name, const Any& value) {
    css::beans::PropertyValue p;
    p.Name = ous(name);
    p.Value = value;
    return p;
}

}  // namespace

// Sheets end up in the order Data, Trend, Hidden, My data, since each insert goes to the next
// index.
void buildFixture(lo::Session& session, const QString& path) {
    Reference<css::frame::XComponentLoader> loader(session.desktop(), UNO_QUERY_THROW);
    auto component =
        loader->loadComponentFromURL(ous("private:factory/scalc"), ous("_blank"), 0, {});
    Reference<css::sheet::XSpreadsheetDocument> doc(component, UNO_QUERY_THROW);
    auto sheets = doc->getSheets();
    Reference<css::container::XNamed>(sheetAt(doc, 0), UNO_QUERY_THROW)->setName(ous("Data"));
    sheets->insertNewByName(ous("Trend"), 1);
    sheets->insertNewByName(ous("Hidden"), 2);
    sheets->insertNewByName(ous("My data"), 3);

    auto data = sheetAt(doc, 0);
    put(data, 0, 0,
        {{s("Region"), s("Revenue"), s("Costs")},
         {s("North"), n(12.5), n(7)},
         {s("South"), n(9), n(4)},
         {s("East"), n(15), n(8)},
         {s("West"), n(11), n(6)}});
    // E20:F22, the target of the sheet-level name Block.
    put(data, 4, 19, {{n(1), n(2)}, {n(3), n(4)}, {n(5), n(6)}});
    // Revenue charts A1:B5 and Costs A1:C5 of Data, stacked at the same x.
    chart(data, 0, "Revenue", css::awt::Rectangle(12000, 1000, 8000, 5000),
          css::table::CellRangeAddress(0, 0, 0, 1, 4));
    chart(data, 0, "Costs", css::awt::Rectangle(12000, 8000, 8000, 5000),
          css::table::CellRangeAddress(0, 0, 0, 2, 4));

    auto trend = sheetAt(doc, 1);
    put(trend, 0, 0, {{s("Year"), s("Sales")}, {n(2022), n(3)}, {n(2023), n(5)}, {n(2024), n(8)}});
    chart(trend, 1, "Line", css::awt::Rectangle(5000, 1000, 8000, 5000),
          css::table::CellRangeAddress(1, 0, 0, 1, 3));

    auto hidden = sheetAt(doc, 2);
    put(hidden, 0, 0, {{s("a"), n(1)}, {s("b"), n(2)}, {s("c"), n(3)}});
    chart(hidden, 2, "Secret", css::awt::Rectangle(5000, 1000, 8000, 5000),
          css::table::CellRangeAddress(2, 0, 0, 1, 2));
    // The sheet is hidden only after its chart is added.
    Reference<css::beans::XPropertySet>(hidden, UNO_QUERY_THROW)
        ->setPropertyValue(ous("IsVisible"), Any(false));

    auto mine = sheetAt(doc, 3);
    // Given as strings, so both cells stay text rather than a number and a boolean.
    put(mine, 0, 0, {{s("00123")}, {s("TRUE")}});

    name(doc, "Totals", "$Data.$A$1:$B$5");
    // The ~ makes two areas, which fixtureNames() lists as areas 2.
    name(doc, "Pair", "$Data.$A$1:$A$2~$Data.$C$1:$C$2");
    name(doc, "Rate", "0.2");
    name(doc, "HiddenRef", "$Hidden.$A$1:$A$3");
    name(data, "Block", "$Data.$E$20:$F$22");
    name(mine, "Local", "$'My data'.$A$1:$A$2");

    // Any path not ending in .xlsx is written in the native ODF format.
    const bool xlsx = path.endsWith(QLatin1String(".xlsx"));
    const css::beans::PropertyValue args[] = {
        prop("FilterName", s(xlsx ? "Calc MS Excel 2007 XML" : "calc8")),
        prop("Overwrite", Any(true))};
    // storeToURL writes a copy and Overwrite replaces an earlier file, so a fixture left from a
    // previous run does not make it fail.
    Reference<css::frame::XStorable>(doc, UNO_QUERY_THROW)
        ->storeToURL(lo::ous(QUrl::fromLocalFile(path).toString()),
                     Sequence<css::beans::PropertyValue>(args, 2));
    // close(true) passes ownership of the close to the office, so the document goes away without
    // being kept open by this caller.
    Reference<css::util::XCloseable>(doc, UNO_QUERY_THROW)->close(true);
}

// No reference is kept; the document stays open in the desktop, where opened() or closeAll() find
// it later.
void openReadOnly(lo::Session& session, const QString& path) {
    Reference<css::frame::XComponentLoader> loader(session.desktop(), UNO_QUERY_THROW);
    css::beans::PropertyValue readOnly;
    readOnly.Name = ous("ReadOnly");
    readOnly.Value <<= true;
    loader->loadComponentFromURL(ous(QUrl::fromLocalFile(path).toString()), ous("_blank"), 0,
                                 Sequence<css::beans::PropertyValue>(&readOnly, 1));
}

void newWorkbook(lo::Session& session) {
    Reference<css::frame::XComponentLoader> loader(session.desktop(), UNO_QUERY_THROW);
    loader->loadComponentFromURL(ous("private:factory/scalc"), ous("_blank"), 0, {});
}

namespace {
// Answers every question of the installation with "yes", as a person would for our own package.
class Approving
    : public cppu::WeakImplHelper2<css::ucb::XCommandEnvironment, css::task::XInteractionHandler> {
  public:
    // The same object serves as the environment and as its interaction handler.
    Reference<css::task::XInteractionHandler> SAL_CALL getInteractionHandler() override {
        return this;
    }
    // An empty reference: no progress is reported.
    Reference<css::ucb::XProgressHandler> SAL_CALL getProgressHandler() override { return {}; }
    // Chooses the first Approve continuation it finds; a request that offers none is left
    // unanswered.
    void SAL_CALL handle(const Reference<css::task::XInteractionRequest>& request) override {
        for (const auto& c : request->getContinuations()) {
            Reference<css::task::XInteractionApprove> approve(c, UNO_QUERY);
            if (approve.is()) {
                approve->select();
                return;
            }
        }
    }
};
}  // namespace

// Every chart plots A1:B4; chart i sits at y = 1000 + i × 5500 with height 5000, so there is a gap
// of 500 between them. For count 2, "Chart 1" is at y 1000 and "Chart 2" at 6500.
void newChartWorkbook(lo::Session& session, int count) {
    Reference<css::frame::XComponentLoader> loader(session.desktop(), UNO_QUERY_THROW);
    Reference<css::sheet::XSpreadsheetDocument> doc(
        loader->loadComponentFromURL(ous("private:factory/scalc"), ous("_blank"), 0, {}),
        UNO_QUERY_THROW);
    auto sheet = sheetAt(doc, 0);
    put(sheet, 0, 0, {{s("Item"), s("Value")}, {s("a"), n(3)}, {s("b"), n(5)}, {s("c"), n(2)}});
    for (int i = 0; i < count; ++i)
        chart(sheet, 0, QStringLiteral("Chart %1").arg(i + 1).toUtf8().constData(),
              css::awt::Rectangle(6000, 1000 + i * 5500, 8000, 5000),
              css::table::CellRangeAddress(0, 0, 0, 1, 3));
}

// Installs for the "user" repository, which lives in the private profile.
QStringList addExtension(lo::Session& session, const QString& path) {
    auto manager = css::deployment::ExtensionManager::get(session.context());
    try {
        manager->addExtension(lo::ous(QUrl::fromLocalFile(path).toString()), {}, ous("user"),
                              manager->createAbortChannel(), new Approving);
    } catch (const css::uno::Exception& e) {
        // Read again as an Any, so that the real type name is reported rather than that of the
        // base class caught.
        const Any caught = cppu::getCaughtException();
        QString why = lo::qs(caught.getValueTypeName() + " " + e.Message);
        css::deployment::DeploymentException d;
        css::uno::Exception cause;
        // Unwraps one level of cause, to show what the deployment failure came from.
        if ((caught >>= d) && (d.Cause >>= cause))
            why += " / " + lo::qs(d.Cause.getValueTypeName() + " " + cause.Message);
        throw std::runtime_error("the extension did not install: " + why.toStdString());
    }
    QStringList ids;
    // Lists every user extension, not only the new one; null entries are skipped.
    for (const auto& p :
         manager->getDeployedExtensions(ous("user"), manager->createAbortChannel(), nullptr))
        if (p.is()) ids << lo::qs(p->getIdentifier().Value);
    return ids;
}

// Does nothing if no deployed user extension has that identifier.
void removeExtension(lo::Session& session, const QString& identifier) {
    auto manager = css::deployment::ExtensionManager::get(session.context());
    for (const auto& p :
         manager->getDeployedExtensions(ous("user"), manager->createAbortChannel(), nullptr))
        if (p.is() && lo::qs(p->getIdentifier().Value) == identifier)
            manager->removeExtension(p->getIdentifier().Value, p->getName(), ous("user"),
                                     manager->createAbortChannel(), new Approving);
}

void closeAll(lo::Session& session) {
    // Collected first and closed afterwards, so the enumeration is read in full before the
    // components change.
    std::vector<Reference<css::util::XCloseable>> open;
    auto e = session.desktop()->getComponents()->createEnumeration();
    while (e->hasMoreElements()) {
        Reference<css::util::XCloseable> c(e->nextElement(), UNO_QUERY);
        if (c.is()) open.push_back(c);
    }
    for (auto& c : open) {
        Reference<css::frame::XModel> model(c, UNO_QUERY);
        // Controller locks nest, so unlocking repeats until none is left before the document is
        // closed.
        if (model.is())
            while (model->hasControllersLocked()) model->unlockControllers();
        c->close(true);
    }
}

namespace {
// Matches the model URL against the file URL built the same way as when loading; throws
// std::runtime_error when no open document has it.
Reference<css::frame::XModel> opened(lo::Session& session, const QString& path) {
    const rtl::OUString url = lo::ous(QUrl::fromLocalFile(path).toString());
    auto e = session.desktop()->getComponents()->createEnumeration();
    while (e->hasMoreElements()) {
        Reference<css::frame::XModel> model(e->nextElement(), UNO_QUERY);
        if (model.is() && model->getURL() == url) return model;
    }
    throw std::runtime_error("not open: " + path.toStdString());
}
}  // namespace

void saveAndClose(lo::Session& session, const QString& path) {
    auto model = opened(session, path);
    // store() writes back to the document's own URL in the format it was loaded with.
    Reference<css::frame::XStorable>(model, UNO_QUERY_THROW)->store();
    Reference<css::util::XCloseable>(model, UNO_QUERY_THROW)->close(true);
}

void protect(lo::Session& session, const QString& path) {
    // An empty password.
    Reference<css::util::XProtectable>(opened(session, path), UNO_QUERY_THROW)
        ->protect(rtl::OUString());
}

void addSheet(lo::Session& session, const QString& path, const QString& sheet) {
    Reference<css::sheet::XSpreadsheetDocument> doc(opened(session, path), UNO_QUERY_THROW);
    auto sheets = doc->getSheets();
    // The index equals the current count, so with four sheets the new one goes in at index 4,
    // after the last.
    sheets->insertNewByName(
        lo::ous(sheet),
        static_cast<sal_Int16>(
            Reference<css::container::XIndexAccess>(sheets, UNO_QUERY_THROW)->getCount()));
}

void addName(lo::Session& session, const QString& path, const QString& sheet, const QString& name,
             const QString& content) {
    Reference<css::sheet::XSpreadsheetDocument> doc(opened(session, path), UNO_QUERY_THROW);
    Reference<css::uno::XInterface> owner = doc;
    // A non-empty sheet gives a sheet-level name; getByName throws when no sheet has that name.
    if (!sheet.isEmpty())
        owner = doc->getSheets()->getByName(lo::ous(sheet)).get<Reference<css::uno::XInterface>>();
    Reference<css::beans::XPropertySet> props(owner, UNO_QUERY_THROW);
    Reference<css::sheet::XNamedRanges>(props->getPropertyValue(ous("NamedRanges")),
                                        UNO_QUERY_THROW)
        ->addNewByName(lo::ous(name), lo::ous(content), css::table::CellAddress(0, 0, 0), 0);
}

bool controllersLocked(lo::Session& session, const QString& path) {
    return opened(session, path)->hasControllersLocked();
}

int charColor(lo::Session& session, const QString& path, const QString& sheet, int row,
              int column) {
    // Row and column are 1-based; row 2, column 3 reads getCellByPosition(2, 1), cell C2.
    Reference<css::sheet::XSpreadsheetDocument> doc(opened(session, path), UNO_QUERY_THROW);
    Reference<css::sheet::XSpreadsheet> s(doc->getSheets()->getByName(lo::ous(sheet)),
                                          UNO_QUERY_THROW);
    // Stays -1 when the property could not be extracted as a 32-bit integer.
    sal_Int32 color = -1;
    Reference<css::beans::XPropertySet>(s->getCellByPosition(column - 1, row - 1), UNO_QUERY_THROW)
        ->getPropertyValue(ous("CharColor")) >>= color;
    return color;
}

}  // namespace test
