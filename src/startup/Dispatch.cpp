#include "startup/Dispatch.h"

#include <QApplication>

#include "chrome/BarStep.h"
#include "chrome/ProgressBar.h"
#include "mainform/Exports.h"
#include "office/Error.h"
#include "platform/Files.h"
#include "startup/CorvaneLoad.h"
#include "startup/Messages.h"
#include "startup/SplashProgress.h"

namespace startup {

QString messages::tooManyItems(int count) {
    return QStringLiteral(
               "The active workbook holds %1 charts and named ranges; Corvane can list at most "
               "%2.\r\r"
               "Please open Corvane on a workbook with fewer items.")
        .arg(count)
        .arg(inventory::MaxItems);
}

namespace {

using office::ignoreErrors;

bool needsWorkbook(const QString& code) {
    static const QStringList codes = {"/212", "/312", "/3122", "/412", "/512",
                                      "/612", "/712", "/812",  "/111"};
    return codes.contains(code);
}

// Codes besides batch mode whose handlers can change the workbook: only one Corvane may work on
// it at a time. Batch mode asks for a workbook first and checks the lock after that.
bool touchesWorkbook(const QString& code) {
    return code == QLatin1String("/006") || needsWorkbook(code);
}

// Ends silently when another Corvane runs; a run without a person says why on its log.
bool holdInstanceLock(Run& run) {
    if (run.services.instance.acquire()) return true;
    run.services.prompt.note(messages::AnotherInstance);
    return false;
}

// Batch mode reads the workbook's names under its splash, whose bar moves as they are read: a
// workbook of thousands takes seconds. Nothing shows when another Corvane runs.
inventory::ReadStep namesReadProgress(const QString& code, Run& run) {
    if (code != QLatin1String("/112") || !run.services.instance.acquire()) return {};
    return [&run](int done, int total) {
        if (!run.splash) {
            run.splash = std::make_unique<CorvaneLoad>();
            run.splash->bar()->setVisible(true);
            run.splash->show();
        }
        // Its figure set only when it changes, and events run now and then, not per name:
        // thousands of names would otherwise wait on thousands of repaints.
        auto& bar = *run.splash->bar();
        if (done == 1 || chrome::barPercent(done, total) != bar.value())
            chrome::stepBar(bar, done, total);
        run.services.pacer().processEventsEvery(SplashEventsEvery);
    };
}

}  // namespace

void attachOffice(office::Host& host, office::OfficeContext& c) {
    ignoreErrors([&] { c.excel = host.attachExcel(); });
    ignoreErrors([&] { c.powerPoint = host.attachPowerPoint(); });
    ignoreErrors([&] {
        if (c.excel) c.excel->setDisplayAlerts(false);
    });
    ignoreErrors([&] {
        if (c.excel) c.workbook = c.excel->activeWorkbook();
    });
    ignoreErrors([&] {
        if (c.workbook) c.startSheetName = c.workbook->activeSheet()->name();
    });
    ignoreErrors([&] {
        if (c.powerPoint) c.presentation = c.powerPoint->activePresentation();
    });
    ignoreErrors([&] {
        if (c.excel) c.excel->setDisplayAlerts(true);
    });
}

void startUp(const QString& code, Run& run) {
    auto& ctx = run.state.office;
    attachOffice(run.services.host, ctx);
    // The codes that work in the office say why when it cannot be reached at all, instead of
    // ending without a word.
    if (needsWorkbook(code) || code == QLatin1String("/112"))
        if (const QString why = run.services.host.unreachable(); !why.isEmpty())
            throw office::Error(office::errors::NotRunning, why);
    // From here on errors reach the caller.
    ctx.itemCount = 0;
    if (ctx.workbook) {
        inventory::NameList names;
        ctx.itemCount =
            inventory::CountItems(*ctx.excel, *ctx.workbook, names, namesReadProgress(code, run));
        if (!names.entries().empty()) run.state.names = std::move(names);
    }
    run.state.countedItems = ctx.itemCount;
    dispatch(code, run);
}

void dispatch(const QString& code, Run& run) {
    auto& f = run.features;
    if (needsWorkbook(code) && !run.state.office.workbook) return;
    if (touchesWorkbook(code) && !holdInstanceLock(run)) return;

    if (code == QLatin1String("/001")) {
        OpenWebPage(run, HelpAddress);
    } else if (code == QLatin1String("/002")) {
        OpenWebPage(run, FaqAddress);
    } else if (code == QLatin1String("/003")) {
        OpenWebPage(run, PurchaseAddress);
    } else if (code == QLatin1String("/004") || code == QLatin1String("/922")) {
        run.services.instance.acquire();  // while it is open, it counts as a running Corvane
        f.showAbout(run);
    } else if (code == QLatin1String("/006")) {
        f.showLayoutForm(run);
    } else if (code == QLatin1String("/112")) {
        startBatchMode(run);
    } else if (code == QLatin1String("/3122")) {
        if (selectionCoversEmbeddedChart(*run.state.office.excel)) {
            run.services.prompt.warn(messages::EmbeddedCharts);
            return;
        }
        f.selectionToPowerPoint(run, 2);
    } else if (code == QLatin1String("/212") || code == QLatin1String("/312") ||
               code == QLatin1String("/412")) {
        const int format = code == QLatin1String("/212")   ? 0
                           : code == QLatin1String("/312") ? 1
                                                           : 3;
        f.selectionToPowerPoint(run, format);
    } else if (code == QLatin1String("/512") || code == QLatin1String("/612") ||
               code == QLatin1String("/712") || code == QLatin1String("/812")) {
        const int kind = code.mid(1, 1).toInt() - 5;
        f.selectionToWord(run, kind);
    } else if (code == QLatin1String("/111")) {
        f.selectionToImageFile(run);
    }
}

void startBatchMode(Run& run) {
    auto& ctx = run.state.office;
    auto& prompt = run.services.prompt;
    if (!ctx.workbook) {
        if (prompt.askOkCancel(messages::NoWorkbook)) OpenWorkbookDialog(run);
        return;
    }
    if (!holdInstanceLock(run)) return;
    if (ctx.itemCount == 0) {
        run.splash.reset();
        prompt.show({messages::NoItems, platform::Icon::Warning, platform::Buttons::Ok, false});
        return;
    }
    // Stop before the workbook is touched: the stored format counts in 16 bits.
    if (ctx.itemCount > inventory::MaxItems) {
        prompt.warn(messages::tooManyItems(ctx.itemCount));
        return;
    }
    if (!run.splash) run.splash = std::make_unique<CorvaneLoad>();
    run.splash->show();
    run.services.pacer().processEvents(1);
    const bool opened = statesheet::OpenMainForm(ctx, prompt, [&] {
        run.splash->show();
        run.services.pacer().processEvents(1);
        run.features.showMainForm(run);  // the main form closes the splash once filled
    });
    if (!opened) run.splash.reset();
}

bool RangesOverlap(const office::Excel& excel, const office::Range& a, const office::Range& b) {
    return excel.intersect(a, b).has_value();
}

bool selectionCoversEmbeddedChart(const office::Excel& excel) {
    try {
        auto sheet = excel.activeSheet();
        if (!sheet) return false;
        const auto selection = excel.selection();
        if (selection.kind != office::Selection::Kind::Range || !selection.range) return false;
        for (const auto& co : sheet->chartObjects()) {
            try {
                const auto tl = co->topLeftCell().first();
                const auto br = co->bottomRightCell().first();
                office::Range covered =
                    sheet->range(office::CellRect{tl.top, tl.left, br.bottom, br.right});
                if (RangesOverlap(excel, *selection.range, covered)) return true;
            } catch (const office::Error&) {
            }
        }
    } catch (const office::Error&) {
    }
    return false;
}

void OpenWorkbookDialog(Run& run) {
    auto& excel = run.state.office.excel;
    if (!excel) return;
    auto& prompt = run.services.prompt;
    QString answer;
    try {
        answer = excel->getOpenFilename(messages::OpenFileFilter, messages::OpenFileTitle);
    } catch (const office::Error&) {
        return;
    }
    if (answer == QLatin1String("False")) {
        prompt.warn(messages::NoFileSelected);
        return;
    }
    if (platform::IsFileOpen(answer)) prompt.warn(messages::FileAlreadyOpen);
    ignoreErrors([&] { excel->openWorkbook(answer); });
}

void OpenWebPage(Run& run, const QString& address) {
    run.services.shell.open(address);
}

}  // namespace startup
