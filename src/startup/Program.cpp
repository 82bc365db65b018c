#include "startup/Program.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <QTextStream>
#include <QWidget>
#include <cstdio>

#include "chrome/AboutWindow.h"
#include "inventory/Items.h"
#include "mainform/Exports.h"
#include "mainform/UserformObj.h"
#include "office/Error.h"
#include "office/memory/Office.h"
#include "platform/widgets/DialogChooser.h"
#include "platform/widgets/DialogPrompt.h"
#include "startup/CorvaneLoad.h"
#include "startup/Dispatch.h"
#include "startup/FeatureExports.h"
#include "startup/FileFeatures.h"
#include "startup/SlideFeatures.h"
#include "startup/SplashProgress.h"
#include "startup/UnattendedExport.h"
#include "startup/WordFeatures.h"

namespace startup {

namespace {

bool unattended() {
    return qEnvironmentVariable("CORVANE_UNATTENDED") == QLatin1String("1");
}

void printError(const QString& text) {
    std::fprintf(stderr, "Corvane: %s\n", platform::oneLine(text).toLocal8Bit().constData());
}

// Nobody can close a window in an unattended run: name what is open, then close it as a user
// would, so that what closing does (the main form stores the list) still happens.
void closeOpenWindows() {
    // What the windows left for the turn after they opened (the main form's first preview) runs
    // first, as it would before a person could act.
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->objectName().isEmpty())
            std::fprintf(stderr, "Corvane: window %s\n", w->objectName().toLocal8Bit().constData());
    QApplication::closeAllWindows();
    QApplication::processEvents();
}

bool anyWindowOpen() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return true;
    return false;
}

}  // namespace

QString commandCode(const QStringList& arguments) {
    return arguments.mid(1).join(QChar(' '));
}

Features standardFeatures() {
    Features f;
    f.showMainForm = [](Run& run) {
        if (!run.exports) run.exports = std::make_unique<FeatureExports>(run);
        SplashProgress progress(run.state.progress, run.splash ? run.splash->bar() : nullptr,
                                run.services.pacer());
        auto* form = new mainform::UserformObj(run.services, run.state, *run.exports, progress,
                                               [&run] { run.splash.reset(); });
        run.mainForm = form;
        form->Form_Load();
        if (!form->closeIfOfficeGone()) form->show();
    };
    f.showAbout = [](Run&) {
        auto* about = new chrome::AboutWindow();
        about->show();
    };
    addSlideFeatures(f);
    addWordFeatures(f);
    addFileFeatures(f, std::make_shared<platform::DialogChooser>());
    return f;
}

int runProgram(const QStringList& arguments) {
    const QString code = commandCode(arguments);
    // Refused before anything is touched.
    const ExportRequest request = readExportRequest(QProcessEnvironment::systemEnvironment(), code);
    if (!request.refusal.isEmpty()) {
        printError(request.refusal);
        return 2;
    }
    HostChoice choice = makeHostFromEnvironment();
    if (!choice.host) {
        printError(choice.error);
        return 2;
    }
    const bool withoutPerson = unattended() || request.options;
    std::unique_ptr<platform::Prompt> prompt;
    if (withoutPerson)
        prompt = std::make_unique<platform::UnattendedPrompt>();
    else
        prompt = std::make_unique<platform::DialogPrompt>();
    // An export nobody watches opens nothing: the files it wrote go to standard output.
    std::unique_ptr<platform::Shell> shell;
    if (request.options)
        shell = std::make_unique<platform::SilentShell>();
    else
        shell = std::make_unique<platform::DesktopShell>();
    platform::InstanceLock instance;
    run::Services services{*choice.host, *prompt, *shell, instance,
                           platform::OutputFolders::fromEnvironment()};
    run::RunState state;
    Features features = standardFeatures();
    if (request.options) addUnattendedExport(features, *request.options);
    int status = 0;
    bool wentAwayShown = false;
    {
        Run run{services, state, features, nullptr, nullptr, {}};
        try {
            startUp(code, run);
            if (request.options) {
                QTextStream out(stdout);
                status = runUnattendedExport(run, *request.options, out);
            }
            if (withoutPerson)
                closeOpenWindows();
            else if (anyWindowOpen())
                QApplication::exec();
        } catch (const office::Error& e) {
            prompt->show({e.description(), platform::Icon::Critical, platform::Buttons::Ok, true});
            wentAwayShown = e.number() == office::errors::Disconnected;
            status = 1;
        } catch (const inventory::TooManyItems&) {
            prompt->warn(
                QStringLiteral("The active workbook holds more than %1 charts and named ranges.")
                    .arg(inventory::MaxItems));
            status = 1;
        }
    }
    return endRun(*choice.host, *prompt, status, wentAwayShown || state.officeGoneSaid);
}

int endRun(office::Host& host, platform::Prompt& prompt, int status, bool wentAwayShown) {
    try {
        host.finish();
    } catch (const office::Error& e) {
        printError(e.description());
        status = status ? status : 1;
    } catch (const office::memory::DesktopError& e) {  // the built-in office's dump
        printError(QString::fromLocal8Bit(e.what()));
        status = status ? status : 1;
    }
    // Steps whose errors are ignored (the close writing the list back) may have met an office
    // that went away: the run did not do what it was asked, whatever it showed before.
    if (auto lost = host.wentAway()) {
        if (!wentAwayShown)
            prompt.show(
                {lost->description(), platform::Icon::Critical, platform::Buttons::Ok, true});
        status = status ? status : 1;
    }
    return status;
}

}  // namespace startup
