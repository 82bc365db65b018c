// On a headless LibreOffice of its own: the time per chart of the program's batch export of 20
// charts onto new slides of Impress, beside the time LibreOffice's own copy and paste takes for
// the same charts in the same run (a new slide, the copy in Calc, the paste in Impress, with
// nothing of the program around them). The difference is what the program adds per item.
// Run it as  build/bench/impress_bench

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/drawing/XDrawPages.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/drawing/XDrawView.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/frame/DispatchHelper.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include "BenchSupport.h"
#include "libreoffice/Soffice.h"
#include "libreoffice/UnoNames.h"
#include "office/libreoffice/LibreOffice.h"
#include "powerpoint/BatchExport.h"
#include "startup/Dispatch.h"
#include "support/FormDouble.h"
#include "support/TestRun.h"

namespace {

constexpr int Charts = 20;

// One LibreOffice shared by both benchmarks, built on the first get() and reused after that. It
// holds the workbook of charts, an empty Impress document, the program's run attached to that
// LibreOffice, and one checked row for each chart.
struct Office {
    std::unique_ptr<test::Soffice> soffice;
    Reference<css::frame::XModel> book, deck;
    std::unique_ptr<test::TestRun> run;
    test::ListRows rows;

    static Office& get() {
        // The function-local static is built once, on the first call. If LibreOffice does not
        // start, the Office is returned with no soffice and no run, so ready() is false and both
        // benchmarks skip.
        static Office o = [] {
            Office o;
            QString why;
            o.soffice = test::Soffice::start(&why);
            if (!o.soffice) return o;
            auto session = o.soffice->session();
            test::newChartWorkbook(*session, Charts);
            // The workbook is read as the current component before the Impress document is loaded,
            // while the new chart workbook is still the one in front.
            o.book.set(session->desktop()->getCurrentComponent(), UNO_QUERY_THROW);
            Reference<css::frame::XComponentLoader> loader(session->desktop(), UNO_QUERY_THROW);
            // The "private:factory/simpress" URL with the "_blank" target opens a new, empty
            // presentation in a frame of its own, to receive the pasted slides.
            o.deck.set(loader->loadComponentFromURL(lo::ous("private:factory/simpress"),
                                                    lo::ous("_blank"), 0, {}),
                       UNO_QUERY_THROW);
            // The program's host connects over the same pipe on its own. The raw UNO calls of the
            // other benchmark go through the test session instead.
            o.run = std::make_unique<test::TestRun>(lo::makeHost(o.soffice->pipe()));
            startup::attachOffice(*o.run->host, o.run->state.office);
            auto sheet = o.run->state.office.workbook->activeSheet();
            // Builds one checked row per chart on the active sheet, with the chart's name in the
            // first and last fields of the row's details.
            for (const auto& co : sheet->chartObjects())
                o.rows.rows.push_back({co->name(),
                                       {sheet->name(), "", "1", co->name(),
                                        QStringLiteral("Embedded"), "1", co->name()},
                                       true});
            return o;
        }();
        return o;
    }
    // Both benchmarks need all three: the program's run, a presentation the program found when it
    // attached, and at least one chart row.
    bool ready() const { return run && run->state.office.presentation && !rows.rows.empty(); }
};

void BM_ProgramBatchToNewSlides(benchmark::State& state) {
    auto& o = Office::get();
    if (!o.ready()) return state.SkipWithError("LibreOffice is not installed or did not start");
    test::FormDouble<> form;
    // The form gets a copy of the rows, so nothing the export does to the form reaches o.rows,
    // which the next run reads.
    form.items = o.rows;
    auto& s = o.run->state;
    // exportCount is the number of rows. With the 20 charts the workbook is built with, that is 20
    // per export.
    s.exportCount = static_cast<int>(o.rows.rows.size());
    s.pasteFormat = 0;
    // Each iteration adds one new slide per chart to the same deck, so later iterations work on a
    // longer presentation. Any failed export skips the benchmark with no per-item figure.
    for (auto _ : state)
        if (!powerpoint::ExportCheckedItemsToSlides(o.run->services, s, &form, {}, nullptr))
            return state.SkipWithError("the export stopped");
    bench::perItem(state, static_cast<int>(o.rows.rows.size()));
}

void BM_LibreOfficeCopyAndPaste(benchmark::State& state) {
    auto& o = Office::get();
    if (!o.ready()) return state.SkipWithError("LibreOffice is not installed or did not start");
    auto session = o.soffice->session();
    auto dispatcher = css::frame::DispatchHelper::create(session->context());
    auto calc = o.book->getCurrentController();
    Reference<css::view::XSelectionSupplier> selection(calc, UNO_QUERY_THROW);
    Reference<css::frame::XDispatchProvider> calcFrame(calc->getFrame(), UNO_QUERY_THROW);
    Reference<css::sheet::XSpreadsheetView> view(calc, UNO_QUERY_THROW);
    // Every shape on the active sheet's draw page is taken as a chart, so the divisor at the end
    // counts all of them.
    Reference<css::drawing::XDrawPageSupplier> page(view->getActiveSheet(), UNO_QUERY_THROW);
    Reference<css::container::XIndexAccess> shapes(page->getDrawPage(), UNO_QUERY_THROW);
    std::vector<Reference<css::drawing::XShape>> charts;
    for (int i = 0; i < shapes->getCount(); ++i)
        charts.emplace_back(shapes->getByIndex(i), UNO_QUERY_THROW);
    auto impress = o.deck->getCurrentController();
    Reference<css::drawing::XDrawView> slides(impress, UNO_QUERY_THROW);
    Reference<css::drawing::XDrawPagesSupplier> deck(o.deck, UNO_QUERY_THROW);
    auto pages = deck->getDrawPages();
    Reference<css::frame::XDispatchProvider> impressFrame(impress->getFrame(), UNO_QUERY_THROW);
    for (auto _ : state) {
        for (const auto& shape : charts) {
            selection->select(css::uno::Any(shape));
            dispatcher->executeDispatch(calcFrame, lo::ous(".uno:Copy"), {}, 0, {});
            // A new slide is inserted at the end of the deck and made the current page, so that
            // the paste lands on it.
            slides->setCurrentPage(pages->insertNewByIndex(pages->getCount() - 1));
            // Bringing the Impress frame forward before the paste sends the paste to the
            // presentation. The next copy names the Calc frame explicitly.
            impress->getFrame()->activate();
            dispatcher->executeDispatch(impressFrame, lo::ous(".uno:Paste"), {}, 0, {});
        }
    }
    bench::perItem(state, static_cast<int>(charts.size()));
}

// Real time is used because the work happens in the LibreOffice process, whose time this process's
// CPU clock would not count. The copy and paste is registered first, so it runs on the shorter
// deck.
BENCHMARK(BM_LibreOfficeCopyAndPaste)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ProgramBatchToNewSlides)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The program's run is released before soffice, so its host lets go of LibreOffice while
    // LibreOffice is still running.
    return bench::runWithWindows(argc, argv, [] {
        Office::get().run.reset();
        Office::get().soffice.reset();
    });
}
