// `/112` on LibreOffice, from start to a filled main form (built offscreen), on workbooks of 100,
// 1000 and 5000 named ranges and of 50 and 300 charts built in a LibreOffice of its own; beside
// each, a plain UNO program that reads the same inventory (sheets, visibility, chart shapes,
// names and their ranges, the multi-area test) and writes the same state-sheet block; both read
// a plainly written reference from the name's text. In each of nine rounds on a book, plain UNO
// loads it and the program loads it right after, so that both meet the machine as busy; the
// ratios compare the medians of each side's nine loads. Every run is a first one: the state sheet
// and its names are removed before it, so both sides add the sheet (hidden, after the last sheet),
// its two reserved names and its formats, write the block and read it back. At the end it prints
// the ratios measured in this one run: time per item at the largest workbook over the smallest, and
// the program over plain UNO. Run it as  build/bench/load_bench
//
// Both sides start as a program of their own would, with the book open in a running LibreOffice:
// the plain side's timed part connects a new session over the pipe, then reads and writes; the
// program's timed part is startUp("/112") on a new host, which connects on its first call, up to
// the filled main form (built offscreen, not shown on a screen). Neither includes closing its
// session, nor bootstrapping the process's own UNO runtime, done once before the first run.
// The filled form is the form as the program shows it, before its first preview: the form shows
// the selected item's preview on the next turn of the event loop. That preview (a copy of the
// item and LibreOffice's rendering of it) is timed apart and printed beside the ratios.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <optional>

#include <com/sun/star/awt/Rectangle.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeReferrer.hpp>
#include <com/sun/star/sheet/XCellRangesAccess.hpp>
#include <com/sun/star/sheet/XNamedRange.hpp>
#include <com/sun/star/sheet/XNamedRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/XTableChartsSupplier.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include "BenchSupport.h"
#include "libreoffice/Soffice.h"
#include "libreoffice/UnoNames.h"
#include "mainform/ListCharts.h"
#include "mainform/UserformObj.h"
#include "office/libreoffice/LibreOffice.h"
#include "platform/Instance.h"
#include "platform/Prompt.h"
#include "platform/Shell.h"
#include "run/ItemList.h"
#include "startup/Dispatch.h"
#include "startup/Program.h"

namespace {

using statesheet::StateSheetName;

struct Book {
    const char* label;
    int names;
    int charts;
};
constexpr Book Books[] = {
    {"100 names", 100, 0}, {"1000 names", 1000, 0}, {"5000 names", 5000, 0},
    {"50 charts", 0, 50},  {"300 charts", 0, 300},
};

// Seconds per load, the median of a benchmark's loads, by book and side, for the ratios.
std::map<std::pair<int, bool>, double>& seconds() {
    static std::map<std::pair<int, bool>, double> s;
    return s;
}
std::map<int, int>& items() {
    static std::map<int, int> s;
    return s;
}
// Seconds from the filled form to its first preview, the median, by book.
std::map<int, double>& previewSeconds() {
    static std::map<int, double> s;
    return s;
}

struct Office {
    std::unique_ptr<test::Soffice> soffice;
    QTemporaryDir dir;
    static Office& get() {
        static Office o = [] {
            Office o;
            o.soffice = test::Soffice::start();
            return o;
        }();
        return o;
    }
};

Reference<css::sheet::XNamedRanges> namedRanges(const Reference<css::uno::XInterface>& owner) {
    return Reference<css::sheet::XNamedRanges>(
        Reference<css::beans::XPropertySet>(owner, UNO_QUERY_THROW)
            ->getPropertyValue(ous("NamedRanges")),
        UNO_QUERY_THROW);
}

Reference<css::sheet::XSpreadsheet> sheetAt(const Reference<css::sheet::XSpreadsheetDocument>& doc,
                                            int index) {
    Reference<css::container::XIndexAccess> all(doc->getSheets(), UNO_QUERY_THROW);
    return Reference<css::sheet::XSpreadsheet>(all->getByIndex(index), UNO_QUERY_THROW);
}

// Data, Notes and Hidden (hidden, with names that are not listed). One name in 50 has two areas,
// one in 100 belongs to the sheet Data, one holds a constant. The names are written into a flat
// file that LibreOffice loads (Calc adds names one by one in time that grows with their number);
// the charts are added over UNO.
QString buildBook(lo::Session& session, const Book& book, const QString& folder) {
    QString rows;
    for (int r = 1; r <= 20; ++r)
        rows += QStringLiteral(
                    "<table:table-row><table:table-cell office:value-type=\"string\">"
                    "<text:p>r%1</text:p></table:table-cell><table:table-cell "
                    "office:value-type=\"float\" office:value=\"%1\"/><table:table-cell "
                    "office:value-type=\"float\" office:value=\"%2\"/></table:table-row>")
                    .arg(r)
                    .arg(r * r);
    QString workbookNames, dataNames;
    for (int i = 0; i < book.names; ++i) {
        const int row = i % 1000 + 1;
        const QString sheet = i % 10 == 9  ? QStringLiteral("Hidden")
                              : i % 5 == 4 ? QStringLiteral("Notes")
                                           : QStringLiteral("Data");
        QString area = QStringLiteral("$%1.$A$%2:.$C$%3").arg(sheet).arg(row).arg(row + 2);
        if (i % 50 == 7) area += QStringLiteral("~$%1.$E$%2").arg(sheet).arg(row);
        const QString entry = i == 1 ? QStringLiteral(
                                           "<table:named-expression table:name=\"Range_%1\" "
                                           "table:base-cell-address=\"$Data.$A$1\" "
                                           "table:expression=\"of:=0.2\"/>")
                                           .arg(i)
                                     : QStringLiteral(
                                           "<table:named-range table:name=\"Range_%1\" "
                                           "table:base-cell-address=\"$Data.$A$1\" "
                                           "table:cell-range-address=\"%2\"/>")
                                           .arg(i)
                                           .arg(area);
        (i % 100 == 3 ? dataNames : workbookNames) += entry;
    }
    auto table = [&](const char* name, const QString& names) {
        return QStringLiteral("<table:table table:name=\"%1\">%2%3</table:table>")
            .arg(QLatin1String(name), rows,
                 names.isEmpty()
                     ? QString()
                     : "<table:named-expressions>" + names + "</table:named-expressions>");
    };
    const QString flat = QDir(folder).filePath(QStringLiteral("%1.fods").arg(book.label));
    QFile file(flat);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(
        ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
         "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\" "
         "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\"><office:body>"
         "<office:spreadsheet>" +
         table("Data", dataNames) + table("Notes", {}) + table("Hidden", {}) +
         "<table:named-expressions>" + workbookNames +
         "</table:named-expressions></office:spreadsheet></office:body></office:document>")
            .toUtf8());
    file.close();

    Reference<css::frame::XComponentLoader> loader(session.desktop(), UNO_QUERY_THROW);
    Reference<css::sheet::XSpreadsheetDocument> doc(
        loader->loadComponentFromURL(ous(QUrl::fromLocalFile(flat).toString()), ous("_blank"), 0,
                                     {}),
        UNO_QUERY_THROW);
    Reference<css::beans::XPropertySet>(sheetAt(doc, 2), UNO_QUERY_THROW)
        ->setPropertyValue(ous("IsVisible"), Any(false));
    Reference<css::table::XTableChartsSupplier> charts(sheetAt(doc, 0), UNO_QUERY_THROW);
    css::table::CellRangeAddress source(0, 0, 0, 2, 9);
    for (int i = 0; i < book.charts; ++i)
        charts->getCharts()->addNewByName(
            ous(QStringLiteral("Chart %1").arg(i + 1)),
            css::awt::Rectangle(8000 + (i % 10) * 9000, 1000 + (i / 10) * 6000, 8000, 5000),
            Sequence<css::table::CellRangeAddress>(&source, 1), true, true);

    const QString path = QDir(folder).filePath(QStringLiteral("%1.ods").arg(book.label));
    css::beans::PropertyValue args[2];
    args[0].Name = ous("FilterName");
    args[0].Value <<= ous("calc8");
    args[1].Name = ous("Overwrite");
    args[1].Value <<= true;
    Reference<css::frame::XStorable>(doc, UNO_QUERY_THROW)
        ->storeToURL(ous(QUrl::fromLocalFile(path).toString()),
                     Sequence<css::beans::PropertyValue>(args, 2));
    Reference<css::util::XCloseable>(doc, UNO_QUERY_THROW)->close(true);
    return path;
}

// The book open as the only document of that LibreOffice, for one benchmark.
class OpenBook {
  public:
    OpenBook(lo::Session& session, const QString& path) {
        test::closeAll(session);
        Reference<css::frame::XComponentLoader> loader(session.desktop(), UNO_QUERY_THROW);
        doc_ = Reference<css::sheet::XSpreadsheetDocument>(
            loader->loadComponentFromURL(ous(QUrl::fromLocalFile(path).toString()), ous("_blank"),
                                         0, {}),
            UNO_QUERY_THROW);
    }
    ~OpenBook() { Reference<css::util::XCloseable>(doc_, UNO_QUERY_THROW)->close(true); }
    // As before any run: no state sheet, no reserved names.
    void reset() const {
        auto names = namedRanges(doc_);
        for (const QString& n : {statesheet::ReservedName1, statesheet::ReservedName2})
            if (names->hasByName(ous(n))) names->removeByName(ous(n));
        auto sheets = doc_->getSheets();
        if (sheets->hasByName(ous(StateSheetName))) sheets->removeByName(ous(StateSheetName));
    }

  private:
    Reference<css::sheet::XSpreadsheetDocument> doc_;
};

const QString& bookPath(int index) {
    static std::map<int, QString> paths;
    auto& o = Office::get();
    if (!paths.contains(index))
        paths[index] = buildBook(*o.soffice->session(), Books[index], o.dir.path());
    return paths[index];
}

// The plain UNO program: reads the inventory as directly as UNO allows, writes the state sheet
// with its reserved names and formats and the item block in one array, and reads the block back.
// The number of items it found.
int plainUnoLoad(const lo::Session& session) {
    Reference<css::sheet::XSpreadsheetDocument> doc(session.desktop()->getCurrentComponent(),
                                                    UNO_QUERY_THROW);
    Reference<css::container::XIndexAccess> all(doc->getSheets(), UNO_QUERY_THROW);
    struct SheetFacts {
        Reference<css::sheet::XSpreadsheet> sheet;
        QString name;
        bool visible;
    };
    std::vector<SheetFacts> sheets;
    for (int i = 0; i < all->getCount(); ++i) {
        Reference<css::sheet::XSpreadsheet> sheet(all->getByIndex(i), UNO_QUERY_THROW);
        sheets.push_back({sheet,
                          qs(Reference<css::container::XNamed>(sheet, UNO_QUERY_THROW)->getName()),
                          Reference<css::beans::XPropertySet>(sheet, UNO_QUERY_THROW)
                              ->getPropertyValue(ous("IsVisible"))
                              .get<bool>()});
    }
    std::vector<Sequence<Any>> rows;
    auto add = [&](const QString& name, int sheet, const char* type) {
        const QString sheetName = sheets[sheet].name;
        const Any row[] = {
            Any(ous(name)), Any(ous(sheetName)), Any(OUString()), Any(double(sheet + 1)),
            Any(1.0),       Any(ous(type)),      Any(OUString()), Any(ous(name + sheetName))};
        rows.emplace_back(row, 8);
    };
    for (int s = 0; s < static_cast<int>(sheets.size()); ++s) {
        if (!sheets[s].visible) continue;
        Reference<css::drawing::XDrawPageSupplier> page(sheets[s].sheet, UNO_QUERY_THROW);
        Reference<css::container::XIndexAccess> shapes(page->getDrawPage(), UNO_QUERY_THROW);
        for (int i = 0; i < shapes->getCount(); ++i) {
            Reference<css::drawing::XShape> shape(shapes->getByIndex(i), UNO_QUERY_THROW);
            if (shape->getShapeType() != "com.sun.star.drawing.OLE2Shape") continue;
            Reference<css::beans::XPropertySet> props(shape, UNO_QUERY_THROW);
            if (!props->getPropertyValue(ous("CLSID"))
                     .get<OUString>()
                     .equalsIgnoreAsciiCase("12DCAE26-281F-416F-a234-c3086127382e"))
                continue;
            QString name = qs(Reference<css::container::XNamed>(shape, UNO_QUERY_THROW)->getName());
            if (name.isEmpty())
                name = qs(props->getPropertyValue(ous("PersistName")).get<OUString>());
            add(name, s, "Embedded");
        }
    }
    Reference<css::sheet::XCellRangesAccess> access(doc->getSheets(), UNO_QUERY_THROW);
    int multiArea = 0;
    // A reference written with every part fixed is read from the name's text, as the program
    // does; anything else is resolved by Calc.
    static const QRegularExpression fixed(
        QStringLiteral("^\\$('(?:[^']|'')+'|\\w+)\\.\\$[A-Z]+\\$\\d+(?::\\$[A-Z]+\\$\\d+)?$"));
    std::map<QString, int> sheetIndex;
    for (int s = 0; s < static_cast<int>(sheets.size()); ++s) {
        QString quoted = sheets[s].name;
        sheetIndex['\'' + quoted.replace('\'', QLatin1String("''")) + '\''] = s;
        sheetIndex[sheets[s].name] = s;
    }
    auto fixedSheet = [&](const QString& content, int& areas) {
        std::optional<QString> sheet;
        areas = 0;
        for (const QString& part : content.split(QRegularExpression(QStringLiteral("[~;]")))) {
            const auto m = fixed.match(part);
            if (!m.hasMatch() || (sheet && *sheet != m.captured(1))) return -1;
            sheet = m.captured(1);
            ++areas;
        }
        const auto it = sheetIndex.find(*sheet);
        return it == sheetIndex.end() ? -1 : it->second;
    };
    auto names = [&](const Reference<css::sheet::XNamedRanges>& ranges) {
        for (const OUString& n : ranges->getElementNames()) {
            Reference<css::sheet::XNamedRange> range(ranges->getByName(n), UNO_QUERY_THROW);
            const OUString content = range->getContent();
            int areas = 0;
            int sheet = fixedSheet(qs(content), areas);
            if (sheet >= 0) {
                multiArea += areas > 1;
            } else if (auto cells =
                           Reference<css::sheet::XCellRangeReferrer>(range, UNO_QUERY_THROW)
                               ->getReferredCells();
                       cells.is()) {
                sheet = Reference<css::sheet::XCellRangeAddressable>(cells, UNO_QUERY_THROW)
                            ->getRangeAddress()
                            .Sheet;
            } else if (content.indexOf('~') >= 0) {
                const auto found = access->getCellRangesByName(content.replace('~', ';'));
                sheet = Reference<css::sheet::XCellRangeAddressable>(found[0], UNO_QUERY_THROW)
                            ->getRangeAddress()
                            .Sheet;
                multiArea += found.getLength() > 1;
            }
            if (sheet < 0 || !sheets[sheet].visible || qs(n) == statesheet::ReservedName1 ||
                qs(n) == statesheet::ReservedName2)
                continue;
            add(qs(n), sheet, "Range");
        }
    };
    names(namedRanges(doc));
    for (const auto& s : sheets) names(namedRanges(s.sheet));
    benchmark::DoNotOptimize(multiArea);

    // After the last sheet, as the program adds it.
    doc->getSheets()->insertNewByName(ous(StateSheetName), static_cast<sal_Int16>(all->getCount()));
    Reference<css::sheet::XSpreadsheet> state(doc->getSheets()->getByName(ous(StateSheetName)),
                                              UNO_QUERY_THROW);
    Reference<css::beans::XPropertySet>(state, UNO_QUERY_THROW)
        ->setPropertyValue(ous("IsVisible"), Any(false));
    auto workbookNames = namedRanges(doc);
    workbookNames->addNewByName(ous(statesheet::ReservedName1),
                                ous('$' + StateSheetName + QStringLiteral(".$A:$H")),
                                css::table::CellAddress(0, 0, 0), 0);
    workbookNames->addNewByName(ous(statesheet::ReservedName2),
                                ous('$' + StateSheetName + QStringLiteral(".$O$23:$V$30")),
                                css::table::CellAddress(0, 0, 0), 0);
    auto formats =
        Reference<css::util::XNumberFormatsSupplier>(doc, UNO_QUERY_THROW)->getNumberFormats();
    const css::lang::Locale english(ous("en"), ous("US"), OUString());
    auto format = [&](const char* range, const char* code) {
        sal_Int32 key = formats->queryKey(ous(code), english, false);
        if (key < 0) key = formats->addNew(ous(code), english);
        Reference<css::beans::XPropertySet>(state->getCellRangeByName(ous(range)), UNO_QUERY_THROW)
            ->setPropertyValue(ous("NumberFormat"), Any(key));
    };
    format("A1:H1048576", "@");
    format("D1:E1048576", "0");
    const int n = static_cast<int>(rows.size());
    if (n > 0) {
        Reference<css::sheet::XCellRangeData>(state->getCellRangeByPosition(0, 0, 7, n - 1),
                                              UNO_QUERY_THROW)
            ->setDataArray(Sequence<Sequence<Any>>(rows.data(), n));
        benchmark::DoNotOptimize(
            Reference<css::sheet::XCellRangeData>(state->getCellRangeByPosition(0, 0, 19, n - 1),
                                                  UNO_QUERY_THROW)
                ->getDataArray());
    }
    return n;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Seconds from its start: a plain UNO load connects a new session over the pipe, reads and writes.
double timePlainUnoLoad(int& found) {
    QElapsedTimer timer;
    timer.start();
    const auto session = lo::Session::connect(Office::get().soffice->pipe());
    found = plainUnoLoad(*session);
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

struct ProgramLoad {
    double seconds = 0;
    double preview = 0;  // from the filled form to its first preview
    int listed = 0;
    QString failed;
};

// The program: a new host attached as at a start, startUp("/112") to the filled main form.
ProgramLoad timeProgramLoad() {
    ProgramLoad out;
    QTemporaryDir lock, root;
    auto host = lo::makeHost(Office::get().soffice->pipe());
    platform::RecordingPrompt prompt;
    platform::RecordingShell shell;
    platform::InstanceLock instance(lock.path());
    run::Services services{*host, prompt, shell, instance, platform::OutputFolders{root.path()}};
    run::RunState runState;
    auto features = startup::standardFeatures();
    startup::Run run{services, runState, features, nullptr, nullptr, {}};
    QElapsedTimer timer;
    timer.start();
    startup::startUp(QStringLiteral("/112"), run);
    out.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    timer.restart();
    QCoreApplication::sendPostedEvents(run.mainForm, QEvent::MetaCall);
    out.preview = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    out.listed = run.mainForm ? run.mainForm->list()->rowCount() : -1;
    out.failed = prompt.texts().join('|');
    delete run.mainForm.data();  // not closed: closing stores the list, which is not measured
    run.splash.reset();
    host->finish();
    return out;
}

// Each iteration loads the book as before any run twice, with plain UNO and then with the
// program, one right after the other so that both meet the machine as busy; the iteration's
// time is the program's. The ratios take the median of each side's loads.
void BM_Load(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    auto& o = Office::get();
    if (!o.soffice) return state.SkipWithError("LibreOffice is not installed or did not start");
    OpenBook book(*o.soffice->session(), bookPath(index));
    std::vector<double> plain, program, previews;
    int found = 0;
    QString failed;
    for (auto _ : state) {
        book.reset();
        plain.push_back(timePlainUnoLoad(found));
        book.reset();
        const ProgramLoad load = timeProgramLoad();
        program.push_back(load.seconds);
        previews.push_back(load.preview);
        state.SetIterationTime(load.seconds);
        if (!load.failed.isEmpty())
            failed = load.failed;
        else if (load.listed != found)
            failed = QStringLiteral("the form lists %1 items, plain UNO found %2")
                         .arg(load.listed)
                         .arg(found);
    }
    book.reset();
    seconds()[{index, false}] = median(plain);
    seconds()[{index, true}] = median(program);
    previewSeconds()[index] = median(previews);
    items()[index] = found;
    state.counters["plain_uno_ms"] = median(plain) * 1e3;
    bench::perItem(state, found);
    if (!failed.isEmpty()) state.SkipWithError(failed.toStdString().c_str());
}

void printRatios() {
    auto& s = seconds();
    auto perItem = [&](int index) { return s.at({index, true}) / items().at(index); };
    auto has = [&](int index) { return s.contains({index, true}) && s.contains({index, false}); };
    std::printf("\nRatios measured in this run:\n");
    for (auto [small, large] : {std::pair{0, 2}, std::pair{3, 4}})
        if (has(small) && has(large))
            std::printf("  time per item, %s over %s: %.2f (goal <= 1.5)\n", Books[large].label,
                        Books[small].label, perItem(large) / perItem(small));
    for (int i = 0; i < static_cast<int>(std::size(Books)); ++i)
        if (has(i))
            std::printf(
                "  %s: the program %.2f s, plain UNO %.2f s, ratio %.2f (goal <= 2); "
                "the first preview %.3f s after the filled form\n",
                Books[i].label, s.at({i, true}), s.at({i, false}),
                s.at({i, true}) / s.at({i, false}), previewSeconds()[i]);
}

void registerLoads() {
    for (int i = 0; i < static_cast<int>(std::size(Books)); ++i)
        benchmark::RegisterBenchmark("BM_Load", &BM_Load)
            ->Arg(i)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(9)
            ->UseManualTime();
}

}  // namespace

int main(int argc, char** argv) {
    registerLoads();
    return bench::runWithWindows(argc, argv, [] {
        printRatios();
        Office::get().soffice.reset();
    });
}
