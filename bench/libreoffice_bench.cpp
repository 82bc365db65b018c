// On a headless LibreOffice of its own: the time per chart for the program's copy of a chart
// and its read of the picture from the clipboard (the preview's path, and the first step of
// every export), beside the time the same copy and picture take over plain UNO calls with
// nothing of the adapter around them; the ratio of the two is the adapter's cost. Beside them,
// the time per chart of the whole image-file export of the 20 charts (picture, PNG file), and
// that export beside LibreOffice's own rendering of the same charts to PNG files.
// Run it as  build/bench/libreoffice_bench

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUrl>
#include <cmath>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/datatransfer/XTransferable.hpp>
#include <com/sun/star/document/XExporter.hpp>
#include <com/sun/star/document/XFilter.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/frame/DispatchHelper.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include "BenchSupport.h"
#include "images/PasteToImagesFiles.h"
#include "libreoffice/Soffice.h"
#include "libreoffice/UnoNames.h"
#include "office/libreoffice/LibreOffice.h"
#include "platform/Instance.h"
#include "platform/Shell.h"
#include "startup/Dispatch.h"
#include "support/FormDouble.h"

namespace {

constexpr int Charts = 20;

// One LibreOffice, its chart workbook and the program's host attached to it, built on the first
// get() and shared by every benchmark in this file.
struct Office {
    std::unique_ptr<test::Soffice> soffice;
    std::unique_ptr<office::Host> host;
    std::shared_ptr<office::Excel> excel;

    static Office& get() {
        static Office o = [] {
            Office o;
            QString why;
            o.soffice = test::Soffice::start(&why);
            // If LibreOffice does not start, host and excel stay null. Each benchmark checks excel
            // and skips.
            if (!o.soffice) return o;
            test::newChartWorkbook(*o.soffice->session(), Charts);
            o.host = lo::makeHost(o.soffice->pipe());
            // The adapter's view of the workbook. The chart objects and the sheet names used below
            // are read through it.
            o.excel = o.host->attachExcel();
            return o;
        }();
        return o;
    }
};

void BM_AdapterCopyAndPicture(benchmark::State& state) {
    auto& o = Office::get();
    if (!o.excel) return state.SkipWithError("LibreOffice is not installed or did not start");
    const auto charts = o.excel->activeSheet()->chartObjects();
    for (auto _ : state) {
        for (const auto& co : charts) {
            // The adapter path per chart: the program's copy of the chart, then its read of the
            // picture from the clipboard in whatever format is offered.
            co->chart()->copy();
            auto picture = o.host->clipboard().picture(office::Clipboard::Format::Any);
            // Keeps the picture from being discarded as unused, so its read is measured.
            benchmark::DoNotOptimize(picture);
        }
    }
    bench::perItem(state, static_cast<int>(charts.size()));
}

void BM_PlainUnoCopyAndPicture(benchmark::State& state) {
    auto& o = Office::get();
    if (!o.excel) return state.SkipWithError("LibreOffice is not installed or did not start");
    auto session = o.soffice->session();
    // The current component is taken as the chart workbook, which is the only document
    // newChartWorkbook opened.
    Reference<css::frame::XModel> model(session->desktop()->getCurrentComponent(), UNO_QUERY_THROW);
    auto controller = model->getCurrentController();
    Reference<css::view::XSelectionSupplier> selection(controller, UNO_QUERY_THROW);
    Reference<css::frame::XDispatchProvider> frame(controller->getFrame(), UNO_QUERY_THROW);
    auto dispatcher = css::frame::DispatchHelper::create(session->context());
    Reference<css::sheet::XSpreadsheetView> view(controller, UNO_QUERY_THROW);
    Reference<css::drawing::XDrawPageSupplier> page(view->getActiveSheet(), UNO_QUERY_THROW);
    Reference<css::container::XIndexAccess> shapes(page->getDrawPage(), UNO_QUERY_THROW);
    std::vector<Reference<css::drawing::XShape>> charts;
    for (int i = 0; i < shapes->getCount(); ++i)
        charts.emplace_back(shapes->getByIndex(i), UNO_QUERY_THROW);
    auto clipboard = session->clipboard();
    for (auto _ : state) {
        for (const auto& shape : charts) {
            selection->select(css::uno::Any(shape));
            dispatcher->executeDispatch(frame, lo::ous(".uno:Copy"), {}, 0, {});
            auto contents = clipboard->getContents();
            // Only the first flavor whose MIME type starts with image/png is fetched. A chart that
            // offers none is copied but not read, which makes its time lower.
            for (const auto& f : contents->getTransferDataFlavors())
                if (f.MimeType.startsWith("image/png")) {
                    benchmark::DoNotOptimize(contents->getTransferData(f));
                    break;
                }
        }
    }
    bench::perItem(state, static_cast<int>(charts.size()));
}

// The main form's list as the export reads it.
void BM_ImageFileExport(benchmark::State& state) {
    // All setup is outside the timed loop: the output and lock folders, recording prompt and
    // shell, the run state attached to the office, and one checked row per chart.
    auto& o = Office::get();
    if (!o.excel) return state.SkipWithError("LibreOffice is not installed or did not start");
    QTemporaryDir root, lock;
    platform::RecordingPrompt prompt;
    platform::RecordingShell shell;
    platform::InstanceLock instance(lock.path());
    run::Services services{*o.host, prompt, shell, instance, platform::OutputFolders{root.path()}};
    run::RunState runState;
    // attachOffice fills runState.office, which the export reads to find the workbook and its
    // charts.
    startup::attachOffice(*o.host, runState.office);
    test::FormDouble<> form;
    test::ListRows& list = form.items;
    const QString sheet = o.excel->activeSheet()->name();
    for (const auto& co : o.excel->activeSheet()->chartObjects())
        list.rows.push_back(
            {co->name(), {sheet, {}, {}, {}, QStringLiteral("Embedded"), {}, co->name()}, true});
    for (auto _ : state) {
        // A new ExportRun for each iteration over the same services, state and form, so each pass
        // exports the same checked rows again.
        images::ExportRun run{services, runState, form, nullptr};
        images::ExportCheckedItemsToImageFiles(run, {imaging::Format::Png, true, false});
    }
    // Problems reach the recording prompt rather than failing the export. They are checked once
    // after the loop, and their texts become the skip message.
    if (!prompt.texts().isEmpty())
        state.SkipWithError(prompt.texts().join('|').toStdString().c_str());
    bench::perItem(state, static_cast<int>(list.rows.size()));
}

// LibreOffice's own rendering of each chart to a PNG file (GraphicExportFilter on the chart's
// shape, at the pixel size the program's files have), and the program's image-file export of
// the same charts, in turns in each iteration; "ratio" is the export's time over LibreOffice's.
sal_Int32 twiceScreenPixels(sal_Int32 hmm) {
    // Converts hundredths of a millimetre to pixels at 96 per inch (2540 per inch), rounded, then
    // doubled. For example, an 8000-wide chart gives 8000 × 96 / 2540 = 302.4, rounded to 302,
    // doubled to 604 pixels.
    return 2 * static_cast<sal_Int32>(std::lround(hmm * 96.0 / 2540.0));
}

void BM_ImageFileExportBesideLibreOfficesRendering(benchmark::State& state) {
    auto& o = Office::get();
    if (!o.excel) return state.SkipWithError("LibreOffice is not installed or did not start");
    // Three temporary folders: root receives the program's PNG files, lock holds the instance
    // lock, and plain holds LibreOffice's own renderings.
    QTemporaryDir root, lock, plain;
    platform::RecordingPrompt prompt;
    platform::RecordingShell shell;
    platform::InstanceLock instance(lock.path());
    run::Services services{*o.host, prompt, shell, instance, platform::OutputFolders{root.path()}};
    run::RunState runState;
    startup::attachOffice(*o.host, runState.office);
    test::FormDouble<> form;
    test::ListRows& list = form.items;
    const QString sheet = o.excel->activeSheet()->name();
    for (const auto& co : o.excel->activeSheet()->chartObjects())
        list.rows.push_back(
            {co->name(), {sheet, {}, {}, {}, QStringLiteral("Embedded"), {}, co->name()}, true});

    auto session = o.soffice->session();
    Reference<css::frame::XModel> model(session->desktop()->getCurrentComponent(), UNO_QUERY_THROW);
    Reference<css::sheet::XSpreadsheetView> view(model->getCurrentController(), UNO_QUERY_THROW);
    Reference<css::drawing::XDrawPageSupplier> page(view->getActiveSheet(), UNO_QUERY_THROW);
    Reference<css::container::XIndexAccess> shapes(page->getDrawPage(), UNO_QUERY_THROW);
    // For each shape on the sheet's draw page, a new GraphicExportFilter gets the shape as its
    // source document. The pixel size goes in FilterData, and the PNG is written as <index>.png in
    // the plain folder.
    auto renderPlain = [&] {
        for (int i = 0; i < shapes->getCount(); ++i) {
            Reference<css::drawing::XShape> shape(shapes->getByIndex(i), UNO_QUERY_THROW);
            const auto size = shape->getSize();
            auto filter = session->create("com.sun.star.drawing.GraphicExportFilter");
            Reference<css::document::XExporter>(filter, UNO_QUERY_THROW)
                ->setSourceDocument(Reference<css::lang::XComponent>(shape, UNO_QUERY_THROW));
            css::beans::PropertyValue pixels[2];
            pixels[0].Name = lo::ous("PixelWidth");
            pixels[0].Value <<= twiceScreenPixels(size.Width);
            pixels[1].Name = lo::ous("PixelHeight");
            pixels[1].Value <<= twiceScreenPixels(size.Height);
            css::beans::PropertyValue args[3];
            args[0].Name = lo::ous("MediaType");
            args[0].Value <<= lo::ous("image/png");
            args[1].Name = lo::ous("URL");
            args[1].Value <<= lo::ous(
                QUrl::fromLocalFile(plain.filePath(QStringLiteral("%1.png").arg(i))).toString());
            args[2].Name = lo::ous("FilterData");
            args[2].Value <<= css::uno::Sequence<css::beans::PropertyValue>(pixels, 2);
            Reference<css::document::XFilter>(filter, UNO_QUERY_THROW)
                ->filter(css::uno::Sequence<css::beans::PropertyValue>(args, 3));
        }
    };
    double plainSeconds = 0, exportSeconds = 0;
    // Each iteration times both sides in turn with its own clock, so the benchmark's real time
    // covers both sides. The counters below split them.
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        renderPlain();
        plainSeconds += clock.nsecsElapsed() / 1e9;
        clock.restart();
        images::ExportRun run{services, runState, form, nullptr};
        images::ExportCheckedItemsToImageFiles(run, {imaging::Format::Png, true, false});
        exportSeconds += clock.nsecsElapsed() / 1e9;
    }
    if (!prompt.texts().isEmpty())
        state.SkipWithError(prompt.texts().join('|').toStdString().c_str());
    // Both totals cover the same iterations, so their quotient is the export's time over
    // LibreOffice's. A ratio of 3 means the export took three times as long.
    state.counters["ratio"] = exportSeconds / plainSeconds;
    // Per-chart milliseconds are the total seconds × 1000 divided by the iterations, then by the
    // shape count. For example, 4 s over 5 iterations of 20 charts gives 4000 / 5 / 20 = 40 ms.
    state.counters["plain_per_chart_ms"] =
        plainSeconds * 1000 / double(state.iterations()) / shapes->getCount();
    state.counters["export_per_chart_ms"] =
        exportSeconds * 1000 / double(state.iterations()) / shapes->getCount();
}

// All four benchmarks use real time, because the work they time happens in the LibreOffice
// process.
BENCHMARK(BM_PlainUnoCopyAndPicture)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_AdapterCopyAndPicture)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ImageFileExport)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ImageFileExportBesideLibreOfficesRendering)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // After all benchmarks have run, LibreOffice is released through soffice.
    return bench::runWithWindows(argc, argv, [] { Office::get().soffice.reset(); });
}
