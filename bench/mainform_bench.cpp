// Time per item from the main form's load to a filled, sorted list, of a header click that
// sorts it again and of Select/Deselect all, at 300, 3000 and 32767 items. Run it as
// build/bench/mainform_bench (no display needed); the per-item figures should stay nearly flat.

#include "BenchSupport.h"

#include <QCheckBox>
#include <QDir>

#include "mainform/ListCharts.h"
#include "mainform/UserformObj.h"
#include "office/memory/Office.h"
#include "platform/Instance.h"
#include "platform/Prompt.h"
#include "platform/Shell.h"
#include "startup/Dispatch.h"
#include "startup/FeatureExports.h"

namespace {

// N chart objects, stored before in reverse order, so the load's sort has work to do.
QByteArray storedDesktop(int n) {
    // Each chart Ci gets one cell row, i + 1, on a second sheet, and column G of that row holds n
    // - i. For n = 3 the rows give C0 3, C1 2 and C2 1, a descending run that the load must sort.
    QByteArray charts, cells;
    for (int i = 0; i < n; ++i) {
        // A comma goes before every chart but the first, so the JSON array stays valid.
        if (i) charts += ',';
        charts +=
            QStringLiteral(R"({"name":"C%1","topLeft":"A1","bottomRight":"B2"})").arg(i).toUtf8();
        const int row = i + 1;
        cells +=
            QStringLiteral(
                R"("A%1":"C%2","B%1":"S","D%1":1,"E%1":true,"F%1":"Embedded","G%1":%3,"H%1":"C%2S",)")
                .arg(row)
                .arg(i)
                .arg(n - i)
                .toUtf8();
    }
    // Every cell entry ends with a comma, and this drops the last one. When n is 0 cells is empty
    // and nothing changes.
    cells.chop(1);
    return R"({"excel":{"activeWorkbook":"B.xlsx","workbooks":[{"name":"B.xlsx","activeSheet":"S","sheets":[
        {"name":"S","type":"worksheet","charts":[)" +
           charts + R"(]},{"name":"kukukukuVovezuv","type":"worksheet","visible":2,"cells":{)" +
           cells + "}}]}]}}";
}

// Members are built in declaration order. services refers to host, prompt, shell and instance,
// session to services, state and features, and exports to session, so each one is declared after
// what it uses.
struct Loaded {
    explicit Loaded(const QByteArray& json)
        : host(office::memory::Office::fromJson(json, QStringLiteral("bench"))),
          instance(QDir::tempPath()),
          services{*host, prompt, shell, instance, platform::OutputFolders{QDir::tempPath()}},
          session{services, state, features, nullptr, nullptr, {}},
          exports(session) {
        startup::attachOffice(*host, state.office);
        // The item count is taken once the office is attached into the state, from the excel and
        // workbook held there.
        state.office.itemCount = inventory::CountItems(*state.office.excel, *state.office.workbook);
    }
    std::unique_ptr<office::memory::Office> host;
    platform::RecordingPrompt prompt;
    platform::RecordingShell shell;
    platform::InstanceLock instance;
    run::Services services;
    run::RunState state;
    startup::Features features;  // a benchmark launches nothing
    startup::Run session;
    startup::FeatureExports exports;
    bench::NoProgress progress;
};

// Only Form_Load is timed. Parsing the JSON, building the host and form, checking the row count
// and freeing the form all run with timing paused.
void BM_LoadToSortedList(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const QByteArray json = storedDesktop(n);
    for (auto _ : state) {
        state.PauseTiming();
        Loaded run(json);
        auto form = std::make_unique<mainform::UserformObj>(run.services, run.state, run.exports,
                                                            run.progress, std::function<void()>{});
        state.ResumeTiming();
        form->Form_Load();
        benchmark::DoNotOptimize(form->list()->rowCount());
        state.PauseTiming();
        // If the list does not hold exactly n rows, the run is marked as failed and a fast result
        // can't hide a load that did not fill it.
        if (form->list()->rowCount() != n) state.SkipWithError("the list was not filled");
        // The form is freed while timing is still paused, so its teardown is not counted.
        form.reset();
        state.ResumeTiming();
    }
    bench::perItem(state, n);
}

// Loads once outside the loop, then times only header clicks on the filled list.
void BM_HeaderClickSort(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Loaded run(storedDesktop(n));
    mainform::UserformObj form(run.services, run.state, run.exports, run.progress, {});
    form.Form_Load();
    int column = mainform::column::Name;
    for (auto _ : state) {
        form.listCharts_ColumnClick(column);
        // Toggling between Name and Order makes each click sort by a different column than the one
        // before.
        column =
            column == mainform::column::Name ? mainform::column::Order : mainform::column::Name;
    }
    bench::perItem(state, n);
}

// Select/Deselect all, one click each way.
void BM_SelectAll(benchmark::State& state) {
    // One load, then each iteration is a single click on the box, found by its object name Check1.
    // Consecutive iterations check and uncheck all items in turn.
    const int n = static_cast<int>(state.range(0));
    Loaded run(storedDesktop(n));
    mainform::UserformObj form(run.services, run.state, run.exports, run.progress, {});
    form.Form_Load();
    auto* box = form.findChild<QCheckBox*>(QStringLiteral("Check1"));
    // SkipWithError returns void, so the benchmark can end here with one statement when the box is
    // missing.
    if (!box) return state.SkipWithError("no Select/Deselect all box");
    for (auto _ : state) box->click();
    bench::perItem(state, n);
}

// Three fixed iterations, because each one rebuilds the whole form; at 32767 items a single load
// is costly.
BENCHMARK(BM_LoadToSortedList)
    ->Arg(300)
    ->Arg(3000)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_HeaderClickSort)->Arg(300)->Arg(3000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAll)->Arg(300)->Arg(3000)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithWindows(argc, argv);
}
