#include "images/PasteToImagesFiles.h"

#include <QDir>
#include <QRandomGenerator>

#include "images/FileNames.h"
#include "office/Error.h"
#include "platform/Files.h"

namespace images {

namespace {

const QString NothingSaved =
    QStringLiteral("Nothing was saved: select a chart, or a range of one area, and try again.");

QString savedMessage(const QString& path) {
    return QStringLiteral("Selection saved as ") + path;
}

// Whole columns or rows hold far more cells than any picture can: the part of them in use
// stands for them, as the office's own copy of such a range holds only that part.
office::Range usedPart(const office::Range& range) {
    const auto& a = range.first();
    if (a.rows() < office::MaxRows && a.columns() < office::MaxColumns) return range;
    const auto used = range.worksheet().usedRange();
    const auto cut = used ? office::intersect(a, *used) : std::nullopt;
    return range.worksheet().range(cut.value_or(office::CellRect{a.top, a.left, a.top, a.left}));
}

// The range drawn by the office at twice its on-screen pixels, as charts are; null when the
// office draws no picture of ranges.
office::Picture drawRange(const office::Range& range) {
    try {
        return office::draw(usedPart(range), {});
    } catch (const office::Error& e) {
        if (e.number() != office::errors::NotSupported) throw;
    }
    return {};
}

// Where the office draws no picture of ranges, a range goes through a temporary chart of the
// range's size, which the office exports.
void exportRangeThroughChart(const office::Range& whole, const QString& path) {
    const office::Range range = usedPart(whole);
    range.copyPicture();
    auto chartObject =
        range.worksheet().addChartObject(range.left(), range.top(), range.width(), range.height());
    try {
        chartObject->setName(TemporaryChartName);
        chartObject->activate();
        chartObject->chart()->paste();
        chartObject->chart()->exportFile(path);
    } catch (...) {
        office::ignoreErrors([&] { chartObject->remove(); });
        office::ignoreErrors([&] { whole.select(); });
        throw;
    }
    chartObject->remove();
    // Activating the chart took the selection; give it back.
    office::ignoreErrors([&] { whole.select(); });
}

}  // namespace

QString imageFileName(const run::ListRow& row, int position, const ImageFilesOptions& options) {
    const QString extension = imaging::extension(options.format);
    const QString stem =
        options.nameAndSheet ? row.text + '-' + row.sheet() : QString::number(position);
    return safeFileName(stem, extension) + extension;
}

void ExportCheckedItemsToImageFiles(ExportRun& run, const ImageFilesOptions& options) {
    auto& state = run.state;
    if (state.imageExportFolder.isEmpty()) state.imageExportFolder = run.services.folders.images();
    const QString folder = state.imageExportFolder;
    QDir().mkpath(folder);  // an existing folder is no error
    state.progress.exportDone = 0;

    QStringList failed;
    QString unwritten;  // why a file could not be written, the first time
    for (int i = 0; i < run.list().rowCount(); ++i) {
        const run::ListRow row = run.list().row(i);
        try {
            if (!row.checked || !run.sheetVisible(row.sheet())) continue;
            const imaging::Image image = imaging::Image::fromPicture(run.picture(row, {}));
            const QString path = QDir(folder).filePath(imageFileName(row, i + 1, options));
            if (image.isNull() || !isDirectlyInside(folder, path)) {
                failed << itemLabel(row);
            } else if (const auto saved = image.save(path, options.format); !saved) {
                failed << itemLabel(row);
                if (unwritten.isEmpty()) unwritten = saved.message;
            } else {
                state.exported.items << row.key();
                state.exported.files << path;
            }
        } catch (const office::Error& e) {
            if (!office::wentAway(e)) throw;
            run.services.prompt.warn(run::stoppedAt(row, e.description()));
            state.officeGoneSaid = true;
            run.finish();
            return;
        }
    }
    // A folder missing files it could not hold is not shown as the result.
    if (options.openFolder && unwritten.isEmpty()) run.services.shell.open(folder);
    if (!failed.isEmpty())
        run.services.prompt.warn(QStringLiteral("These items could not be saved as image files:") +
                                 '\r' + failed.join('\r') +
                                 (unwritten.isEmpty() ? QString() : '\r' + unwritten));
    run.finish();
}

void ExportSelectionToImageFile(run::Services& services, run::RunState& state,
                                const std::function<int()>& randomNumber) {
    auto& clipboard = services.host.clipboard();
    office::ignoreErrors([&] { clipboard.clear(); });
    const QString folder = services.folders.images();
    auto draw = [&] {
        return randomNumber ? randomNumber() : QRandomGenerator::global()->bounded(10001, 99999);
    };
    QString path;
    for (int attempt = 0; attempt < 1000 && (path.isEmpty() || platform::nameTaken(path));
         ++attempt)
        path = QDir(folder).filePath(QStringLiteral("Corvane%1.png").arg(draw()));
    if (platform::nameTaken(path)) {
        services.prompt.warn(QStringLiteral("No free file name was found in ") + folder);
        return;
    }

    auto excel = state.office.excel;
    std::shared_ptr<office::Sheet> sheet;
    office::Selection selection;
    if (excel)
        office::ignoreErrors([&] {
            sheet = excel->activeSheet();
            selection = excel->selection();
        });
    if (!sheet) {
        services.prompt.warn(NothingSaved, false);
        return;
    }
    std::shared_ptr<office::Chart> chart;
    office::ignoreErrors([&] {
        if (sheet->type() == office::xlWorksheet &&
            selection.kind == office::Selection::Kind::ChartArea)
            chart = selection.chart;
        if (sheet->type() == office::xlChart) chart = sheet->chart();
    });
    // The office's own drawing of the chart where it has one, else the clipboard's copy.
    office::Picture drawn;
    if (chart) {
        office::ignoreErrors([&] { drawn = office::draw(*chart, {}); });
        if (drawn.isNull()) office::ignoreErrors([&] { chart->copy(); });
    }

    if (selection.kind == office::Selection::Kind::Range && selection.range &&
        selection.range->areaCount() == 1 && sheet->type() == office::xlWorksheet) {
        QDir().mkpath(folder);
        try {
            drawn = drawRange(*selection.range);
            if (drawn.isNull()) {
                exportRangeThroughChart(*selection.range, path);
                services.prompt.show({savedMessage(path)});
                return;
            }
        } catch (const office::Error& e) {
            services.prompt.warn(
                QStringLiteral("The selection could not be saved: ") + e.description(), false);
            return;
        }
    }

    QDir().mkpath(folder);
    const imaging::Image image = drawn.isNull() ? imaging::Image::fromClipboard(clipboard)
                                                : imaging::Image::fromPicture(drawn);
    if (image.isNull()) {
        services.prompt.warn(NothingSaved, false);
        return;
    }
    if (const auto saved = image.save(path, imaging::Format::Png); !saved) {
        services.prompt.warn(QStringLiteral("The selection could not be saved: ") + saved.message,
                             false);
        return;
    }
    services.prompt.show({savedMessage(path)});
}

}  // namespace images
