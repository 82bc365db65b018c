/*
 * Writes the checked items on visible sheets of the main form's list to a numbered HTML page in
 * the html folder, in one of two ways. BuildWebPage saves each item as a PNG in the page's own
 * picture folder, joins the fragments from AppendItemFragment inside WholePage, and writes the
 * file only at the end. If anything fails, it deletes the pictures it already saved.
 * PublishWebPage instead has the spreadsheet publish each item to the same file in turn, separated
 * by a temporary spacer sheet whose empty cells give the blank lines, and removes that sheet
 * afterwards. Both pick the file through pageNumber, record what they wrote in the run state, and
 * end their normal paths with run.finish().
 */
#include "web/PHTML.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "images/FileNames.h"
#include "imaging/Image.h"
#include "inventory/Items.h"
#include "inventory/Locate.h"
#include "office/Error.h"
#include "platform/Files.h"

namespace web {

namespace {

const QChar LF(10);

// Qt's toHtmlEscaped covers <, >, & and the double quote but not the apostrophe. Every attribute
// in this file is quoted with apostrophes, so an unescaped one in an alt text would end the
// attribute early.
QString escaped(const QString& text) {
    return text.toHtmlEscaped().replace('\'', QStringLiteral("&#39;"));
}

// A relative address: each part of the path percent-encoded, the separators kept.
QString urlPath(const QString& path) {
    // The path is split on '/' first so the separators survive, since encoding the whole path
    // would turn them into %2F. HTML101/Temp3.png stays as it is, and a space in a part becomes
    // %20.
    QStringList parts = path.split('/');
    for (auto& part : parts) part = QString::fromLatin1(QUrl::toPercentEncoding(part));
    return parts.join('/');
}

int breakCount(double blankLines) {
    // The negated comparison makes NaN give no breaks, as anything below 1 does. Otherwise 3.7
    // gives 3 and 250 is capped at 100.
    if (!(blankLines >= 1)) return 0;
    return static_cast<int>(std::min(std::floor(blankLines), 100.0));
}

// A publication and the folder of its pictures ("NAME_files"), never through a link.
void removePublication(const QString& page) {
    const QFileInfo info(page);
    // The folder name follows the publication's own convention: CorvaneHTML105.html pairs with
    // CorvaneHTML105_files beside it.
    QFile::remove(page);
    const QString pictures =
        info.dir().filePath(info.completeBaseName() + QStringLiteral("_files"));
    // A symbolic link is left in place, because removeRecursively on it would delete what it
    // points to rather than a folder of this page.
    if (!QFileInfo(pictures).isSymLink()) QDir(pictures).removeRecursively();
}

void allNumbersTaken(images::ExportRun& run, const QString& folder) {
    run.services.prompt.show(
        {AllNumbersTaken.arg(folder), platform::Icon::Exclamation, platform::Buttons::Ok, true});
    // This runs before anything is written, so the report and finish() are all that remain to do.
    run.finish();
}

}  // namespace

// The numbers are tried in order. With CorvaneHTML101.html and CorvaneHTML102.html taken, 103 is
// returned, unless HTML103 is a symbolic link, in which case 104 is tried next.
std::optional<int> pageNumber(const QString& folder) {
    // A picture folder held by a symbolic link would put the pictures wherever it points.
    for (int n = 101; n <= 999; ++n)
        if (!platform::nameTaken(pageFile(folder, n)) &&
            !QFileInfo(pictureFolder(folder, n)).isSymLink())
            return n;
    // None of the 899 numbers is free. Both callers then report AllNumbersTaken and write nothing.
    return std::nullopt;
}

QString pageFile(const QString& folder, int number) {
    // Number 101 in folder F gives F/CorvaneHTML101.html, and pictureFolder gives F/HTML101, so a
    // page and its pictures share their number.
    return QDir(folder).filePath(QStringLiteral("CorvaneHTML%1.html").arg(number));
}

QString pictureFolder(const QString& folder, int number) {
    return QDir(folder).filePath(QStringLiteral("HTML%1").arg(number));
}

QString widthText(double width) {
    // With the 'g' format and 15 significant digits, whole widths print without a decimal point
    // and fractions print without trailing zeros.
    return QString::number(width, 'g', 15);
}

void AppendItemFragment(QString& page, double width, double blankLines, bool titles,
                        const QString& picturePath, const QString& caption,
                        const QString& altText) {
    // The title block is added only when there is a caption and titles are wanted. Two breaks
    // after it separate it from the picture.
    if (!caption.isEmpty() && titles)
        page += QStringLiteral("<div style='text-align: center; font-size: 173%;'>") +
                escaped(caption) + QStringLiteral("<br /></div><br /><br />");
    page += QStringLiteral("<div style='text-align: center;'> ") + LF;
    // height:auto keeps the picture's proportions when only its width is set.
    page += QStringLiteral("<img style='width:") + widthText(width) +
            QStringLiteral("px; height:auto;' alt='") + escaped(altText) + '\'' + LF;
    page += QStringLiteral("src='") + urlPath(picturePath) + QStringLiteral("' /></div>") + LF + LF;
    // repeated(0) yields an empty string, so a blankLines value below 1 adds nothing.
    page += QStringLiteral("<br />").repeated(breakCount(blankLines));
}

QString altText(const run::ListRow& row) {
    // The trimmed caption only decides whether a caption exists; the caption itself goes out
    // untrimmed. A chart sheet's row text is the shared inventory::ChartSheetText, so the sheet
    // name stands in for it.
    if (!row.caption().trimmed().isEmpty()) return row.caption();
    return row.text == inventory::ChartSheetText ? row.sheet() : row.text;
}

QString WholePage(const QString& title, const QString& body) {
    // The charset declaration matches the UTF-8 bytes that WritePageAndOpen writes. The title is
    // escaped like every other text.
    return QStringLiteral("<!DOCTYPE html>") + LF + QStringLiteral("<html>") + LF +
           QStringLiteral("<head>") + LF + QStringLiteral("<meta charset=\"utf-8\" />") + LF +
           QStringLiteral("<title>") + escaped(title) + QStringLiteral("</title>") + LF +
           QStringLiteral("</head>") + LF + QStringLiteral("<body>") + LF + body +
           QStringLiteral("</body>") + LF + QStringLiteral("</html>") + LF;
}

bool WritePageAndOpen(run::Services& services, const QString& path, const QString& page,
                      QString* error) {
    // saveWhole returns an empty string on success and the reason otherwise. The shell opens the
    // page only after the write succeeds.
    const QString why = platform::saveWhole(path, page.toUtf8());
    if (!why.isEmpty()) {
        // error may be null, in which case the reason is dropped and only false is returned.
        if (error) *error = why;
        return false;
    }
    services.shell.open(path);
    return true;
}

bool FileExistsByName(const QString& path) {
    return images::fileExists(path);
}

void BuildWebPage(images::ExportRun& run, const run::WebExportSettings& settings) {
    auto& services = run.services;
    auto& state = run.state;
    const QString folder = services.folders.html();
    QDir().mkpath(folder);
    const auto k = pageNumber(folder);
    if (!k) return allNumbersTaken(run, folder);
    const QString path = pageFile(folder, *k);
    const QString pictures = pictureFolder(folder, *k);
    // The picture folder is made before the loop so each PNG can be saved straight into it.
    QDir().mkpath(pictures);
    // The progress count for this export starts again from zero.
    state.progress.exportDone = 0;

    QString page;
    QStringList missing, saved, pictured;
    // A page never shows with pictures missing for want of disk: it is not written at all, and
    // the pictures already saved for it go.
    auto abandon = [&](const QString& why) {
        for (const QString& file : saved) QFile::remove(file);
        QDir().rmdir(pictures);  // only when empty: never what was there before
        services.prompt.warn(why);
        run.finish();
    };
    // r counts from 1, so the PNG names follow list positions: Temp1.png, Temp2.png and so on.
    // Skipped rows leave gaps in that numbering.
    for (int r = 1; r <= run.list().rowCount(); ++r) {
        const run::ListRow row = run.list().row(r - 1);
        imaging::Image image;
        try {
            // The skip checks sit inside the try because sheetVisible can also raise an office
            // error.
            if (!row.checked || !run.sheetVisible(row.sheet())) continue;
            image = imaging::Image::fromPicture(run.picture(row, {}));
        } catch (const office::Error& e) {
            // Only an office that went away is handled here; the export is abandoned with the row
            // named. Any other office error propagates to the caller.
            if (!office::wentAway(e)) throw;
            state.officeGoneSaid = true;
            return abandon(run::stoppedAt(row, e.description()));
        }
        // A null image means the item produced no picture. It is listed for the closing warning
        // and skipped; it does not abandon the page.
        if (image.isNull()) {
            missing << images::itemLabel(row);
            continue;
        }
        const QString file = QDir(pictures).filePath(QStringLiteral("Temp%1.png").arg(r));
        if (const auto written = image.save(file, imaging::Format::Png); !written)
            return abandon(QStringLiteral("The web page could not be written: the picture of ") +
                           images::itemLabel(row) + QStringLiteral(" was not saved (") +
                           written.message + ')');
        // A file is recorded only after a successful save, so abandon deletes exactly the pictures
        // this run wrote.
        saved << file;
        pictured << row.key();
        // The page refers to each picture by its path relative to the html folder, for example
        // HTML101/Temp3.png.
        AppendItemFragment(page, settings.pictureWidth, settings.blankLines, settings.titles == 1,
                           QDir(folder).relativeFilePath(file), row.caption(), altText(row));
    }
    QString title;
    // The workbook's name becomes the page title. If reading it fails, the title stays empty.
    office::ignoreErrors([&] { title = state.office.workbook->name(); });
    QString error;
    // The page is written once, after every picture, so a failed write still removes all the
    // pictures through abandon.
    if (!WritePageAndOpen(services, path, WholePage(title, page), &error))
        return abandon(QStringLiteral("The web page could not be written: ") + error);
    // Files and items are recorded only on success: the pictures and the page as files, and the
    // keys of the rows that made it onto the page.
    state.exported.files << saved << path;
    state.exported.items << pictured;
    if (!missing.isEmpty())
        services.prompt.warn(QStringLiteral("These items could not be copied and are missing "
                                            "from the page:") +
                             '\r' + missing.join('\r'));
    run.finish();
}

void PublishWebPage(images::ExportRun& run, const run::WebExportSettings& settings) {
    auto& services = run.services;
    auto& state = run.state;
    const QString folder = services.folders.html();
    QDir().mkpath(folder);
    const auto k = pageNumber(folder);
    if (!k) return allNumbersTaken(run, folder);
    const QString path = pageFile(folder, *k);
    const bool autoUpdate = settings.autoUpdate == 1;
    state.progress.exportDone = 0;
    // Embedded charts are counted so that the auto-republish warning appears only when one was
    // published.
    int embedded = 0;

    // Without a workbook or the spreadsheet application there is nothing to publish, and the run
    // ends here.
    if (!state.office.workbook || !state.office.excel) {
        services.prompt.warn(QStringLiteral("There is no active workbook to publish."));
        run.finish();
        return;
    }
    auto& wb = *state.office.workbook;
    auto& excel = *state.office.excel;
    std::shared_ptr<office::Sheet> spacer;
    const int lines = breakCount(settings.blankLines);
    QStringList published;
    std::optional<run::ListRow> at;  // the row being published
    try {
        // Every publish object already in the workbook is removed first, so only the ones added
        // below remain.
        for (const auto& p : wb.publishObjects()) p->remove();
        // The spacer sheet supplies the blank space between items. Its column A cells are set
        // empty and published after each item.
        spacer = wb.addWorksheet();
        // A sheet of that name left behind by an earlier run keeps it; this one takes another.
        QString spacerName = SpacerSheet;
        for (int n = 2; wb.sheet(spacerName); ++n)
            spacerName = SpacerSheet + '_' + QString::number(n);
        spacer->setName(spacerName);
        // Cells 1 to lines of column A each receive an empty value, so the published range has
        // that many rows.
        for (int i = 1; i <= lines; ++i) spacer->setCell(i, 1, office::Value(QString()));
        if (lines > 0) spacer->setFontColorIndex(office::CellRect{1, 1, lines, 1}, 2);

        // With publish(false), the spreadsheet adds to an existing file rather than replacing it,
        // so each call appends one part to the same page. Auto-republish follows the dialog's
        // Check1.
        auto publish = [&](int type, const QString& sheet, const QString& source,
                           const QString& title) {
            auto p =
                wb.addPublishObject(type, path, sheet, source, office::xlHtmlStatic, {}, title);
            p->publish(false);
            p->setAutoRepublish(autoUpdate);
        };
        // The first part is B1:B4 of the new spacer sheet, which no code fills, so the page starts
        // with that empty range.
        publish(office::xlSourceRange, spacerName, QStringLiteral("B1:B4"), {});

        for (int r = 0; r < run.list().rowCount(); ++r) {
            const run::ListRow row = run.list().row(r);
            // at is set before the skip checks, so an error message names the last row reached.
            at = row;
            if (!row.checked || !run.sheetVisible(row.sheet())) continue;
            // Selecting the row and advancing the progress show which item is being published.
            run.list().selectRow(r);
            run.advance();
            const QString title = settings.titles == 1 ? row.caption() : QString();
            const auto kind = inventory::kindOf(row.text, row.type());
            // A chart sheet is published as a chart. It is selected first, and the active sheet's
            // name is passed as the source.
            if (kind == inventory::Located::Kind::ChartSheet) {
                run::locate(&wb, row, run.read).sheet->select();
                publish(office::xlSourceChart, excel.activeSheet()->name(), {}, title);
                published << row.key();
            } else if (kind == inventory::Located::Kind::ChartObject) {
                ++embedded;
                const auto item = run::locate(&wb, row, run.read);
                item.sheet->select();
                // The chart stands on its cells: those are what the page shows.
                const auto tl = item.chartObject->topLeftCell().first();
                const auto br = item.chartObject->bottomRightCell().first();
                publish(
                    office::xlSourceRange, item.sheet->name(),
                    office::formatAddress({office::CellRect{tl.top, tl.left, br.bottom, br.right}}),
                    title);
                published << row.key();
            } else {
                // A range that cannot be published is left out of the page.
                office::ignoreErrorsUnlessGone([&] {
                    // ignoreErrorsUnlessGone swallows this range's errors but lets a lost office
                    // reach the catch below.
                    const auto range = run::locate(&wb, row, run.read).range;
                    publish(office::xlSourceRange, range->worksheet().name(), range->address(),
                            title);
                    published << row.key();
                });
            }
            // With lines greater than 0, the spacer's A1:A<lines> is appended after every
            // published or skipped-by-error item. With 0, nothing separates the items.
            if (lines > 0) {
                spacer->select();
                publish(office::xlSourceRange, spacerName,
                        office::formatAddress({office::CellRect{1, 1, lines, 1}}), {});
            }
        }
    } catch (const office::Error& e) {
        // The page was published item by item: what was written of it goes.
        removePublication(path);
        // officeGoneSaid is set from this error: true only when the office went away.
        state.officeGoneSaid = office::wentAway(e);
        // The row is named only when the office went away and some row had been reached; otherwise
        // the message gives the plain description.
        services.prompt.show(
            {office::wentAway(e) && at
                 ? run::stoppedAt(*at, e.description())
                 : QStringLiteral("The web page could not be published: ") + e.description(),
             platform::Icon::Exclamation, platform::Buttons::Ok, true});
        if (spacer) {
            // Display alerts are off only around the deletion, so the spreadsheet does not ask to
            // confirm it. Each step ignores its own errors so the following steps still run.
            office::ignoreErrors([&] { excel.setDisplayAlerts(false); });
            office::ignoreErrors([&] { spacer->remove(); });
            office::ignoreErrors([&] { excel.setDisplayAlerts(true); });
        }
        run.finish();
        return;
    }
    // On success the spacer sheet is removed in the same way.
    office::ignoreErrors([&] { excel.setDisplayAlerts(false); });
    office::ignoreErrors([&] { spacer->remove(); });
    office::ignoreErrors([&] { excel.setDisplayAlerts(true); });
    // The warning concerns auto-republish, so it appears only when an embedded chart was published
    // with auto-republish on.
    if (embedded > 0 && autoUpdate)
        services.prompt.show({EmbeddedWarning, platform::Icon::Warning, platform::Buttons::Ok,
                              false, QStringLiteral("Warning")});
    // After a short wait through the pacer, the file is checked. Only if the spreadsheet left a
    // file at path are the page and the published keys recorded and the page opened.
    services.pacer().wait(100);
    if (FileExistsByName(path)) {
        state.exported.files << path;
        state.exported.items << published;
        services.shell.open(path);
    }
    run.finish();
}

}  // namespace web
