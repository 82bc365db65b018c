/*
 * Lays out and writes the PDF export, measuring in centimetres from a page's bottom-left corner.
 * fullBand and placeCaption work out the heights a picture may use on a 20 by 17 item page, and
 * placePicture scales the picture and places it inside them. YesPaste6PDF picks the output path
 * and starts a writer. It adds an optional 20 by 15 cover page, then one item page per checked row
 * on a visible sheet, with its picture, caption, source line and page number. Each outcome it
 * handles ends with run.finish(), and a file is recorded in state.exported only after the writer
 * finishes it.
 */
#include "pdf/PdfExport.h"

#include <QDate>
#include <QDir>
#include <QLocale>

#include <algorithm>

#include "images/FileNames.h"
#include "imaging/Image.h"
#include "imaging/PdfWriter.h"
#include "office/Error.h"

namespace pdf {

namespace {

using imaging::TextAlign;

// The imaging component's image units are points; 2.52 / 72 turns them into page units.
constexpr double UnitsPerPoint = 2.52 / 72;

// Baseline of a caption's last line while the caption fits, and the caption's text size.
constexpr double CaptionBaseline = 14;
constexpr double CaptionSize = 25;
// Baseline and text size shared by the source line and the page number.
constexpr double FooterBaseline = 0.5;
constexpr double FooterSize = 6;
// Clear space between a picture and the texts around it, and above the page's top line.
constexpr double Gap = 0.3;

}  // namespace

// The bottom clears the footer's ascent plus Gap, and the top lies Gap below the 17-high page, at
// 16.7.
Band fullBand() {
    const double footerTop = FooterBaseline + imaging::PdfWriter::lineMetrics(FooterSize).ascent;
    return {footerTop + Gap, ItemPageHeight - Gap};
}

// With three lines of spacing s, the first baseline is 14 + 2s and the last is 14. When 14 + 2s
// would rise past the page top less Gap and the ascent, the whole block moves down so that the
// first line sits there. The band's top sits Gap below the last line's descent. YesPaste6PDF uses
// fullBand and draws no caption when the caption is empty, so only non-empty captions use this
// result.
CaptionPlace placeCaption(const QString& caption) {
    const auto m = imaging::PdfWriter::lineMetrics(CaptionSize);
    const auto lines = static_cast<double>(imaging::PdfWriter::lines(caption).size());
    const double highest = ItemPageHeight - Gap - m.ascent;
    const double first = std::min(CaptionBaseline + (lines - 1) * m.spacing, highest);
    const double last = first - (lines - 1) * m.spacing;
    Band band = fullBand();
    band.top = last - m.descent - Gap;
    return {first, band};
}

std::optional<Placement> placePicture(double widthPt, double heightPt, double sizeFactor,
                                      Band band) {
    // Written as a negation so that NaN sizes or factors also give no placement.
    if (!(widthPt > 0 && heightPt > 0 && sizeFactor > 0)) return std::nullopt;
    // Example: a 720 by 360 point picture at 70 percent, on a band from 1 to 16.7. The 720 points
    // make 25.2, which is cut to 18 wide and 9 high, then scaled to 12.6 by 6.3.
    double w = std::min(MaxPictureWidth, widthPt * UnitsPerPoint);
    double h = w * heightPt / widthPt;
    w *= sizeFactor / 100;
    h *= sizeFactor / 100;
    const double room = std::max(0.0, band.top - band.bottom);
    // Continuing the example, fit is min(1, 18 / 12.6, 15.7 / 6.3) = 1, so the size stays. A
    // factor above 100 is shrunk back to 18 wide here, and an empty band makes fit 0 and the
    // picture zero-sized.
    const double fit = std::min({1.0, MaxPictureWidth / w, room / h});
    w *= fit;
    h *= fit;
    // Centred on the upper 15 as ever, unless that leaves the band.
    const double y = std::max(band.bottom, std::min((CoverHeight - h) / 2, band.top - h));
    return Placement{(PageWidth - w) / 2, y, w, h};
}

imaging::PdfInfo documentInfo(const QString& workbookName) {
    const QString program = QStringLiteral("Corvane");
    return {workbookName, QString(), program, program};
}

QString sourceText(const QString& fullName, const QString& sheet) {
    return fullName + QStringLiteral(" ,  ") + sheet;
}

// A chosen file is used as given, whether or not it exists; only the numbered name is searched
// for.
std::optional<QString> outputPath(const QString& folder, const QString& chosen) {
    if (!chosen.isEmpty()) return chosen;
    const auto n =
        images::nextFreeNumber(folder, QStringLiteral("CorvanePDF"), QStringLiteral(".pdf"));
    if (!n) return std::nullopt;
    return QDir(folder).filePath(QStringLiteral("CorvanePDF%1.pdf").arg(*n));
}

void YesPaste6PDF(images::ExportRun& run, const run::PdfExportSettings& settings) {
    auto& services = run.services;
    auto& state = run.state;
    const QString folder = services.folders.pdf();
    // The folder must exist before the search for a free number and before the writer opens a file
    // there.
    QDir().mkpath(folder);
    const auto path = outputPath(folder, settings.chosenFile);
    if (!path) {
        services.prompt.show({QStringLiteral("Every file name from CorvanePDF101.pdf to "
                                             "CorvanePDF999.pdf is taken in ") +
                                  folder + QStringLiteral(". Nothing was written."),
                              platform::Icon::Exclamation, platform::Buttons::Ok, true});
        run.finish();
        return;
    }
    // With the writer's reason, so that a full disk is told as such.
    auto failed = [&](const QString& why = {}) {
        services.prompt.show({why.isEmpty() ? BuildFailed : BuildFailed + '\r' + why,
                              platform::Icon::Exclamation, platform::Buttons::Ok, true});
        run.finish();
    };

    QString workbookName;
    // Any office error is swallowed, and the title then stays empty.
    office::ignoreErrors([&] { workbookName = state.office.workbook->name(); });
    imaging::PdfWriter writer;
    if (!writer.start(*path, documentInfo(workbookName))) return failed(writer.errorString());
    // The cover page is 20 by 15; each item page resets the size to 17 high before its newPage.
    writer.setPageSize(PageWidth, CoverHeight);
    if (settings.cover) {
        if (!writer.newPage()) return failed();
        // Both texts are centred on x = 10, the middle of the 20-wide page, with the date in the
        // system's short format.
        writer.drawText(10, 10, settings.coverText, 45, TextAlign::Center);
        writer.drawText(10, 2,
                        QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat), 20,
                        TextAlign::Center);
        writer.endPage();
    }

    QString fullName;
    office::ignoreErrors([&] { fullName = state.office.workbook->fullName(); });
    state.progress.exportDone = 0;
    QStringList missing, drawn;
    int page = 0;
    for (int i = 0; i < run.list().rowCount(); ++i) {
        const run::ListRow row = run.list().row(i);
        office::Picture picture;
        try {
            // Unchecked rows and rows on hidden sheets get no page and no page number; the
            // continue leaves the try and goes to the next row.
            if (!row.checked || !run.sheetVisible(row.sheet())) continue;
            run.list().selectRow(i);
            // Counts item pages only, so the cover page has no number and the first item page is
            // 1.
            ++page;
            // Vector where the office draws one: sharp at any zoom and in print.
            picture = run.picture(row, {true});
        } catch (const office::Error& e) {
            // Any other office error propagates to the caller without run.finish().
            if (!office::wentAway(e)) throw;
            // The unfinished document is dropped: nothing appears under its name.
            services.prompt.warn(run::stoppedAt(row, e.description()));
            state.officeGoneSaid = true;
            run.finish();
            return;
        }

        writer.setPageSize(PageWidth, ItemPageHeight);
        if (!writer.newPage()) return failed();
        const QString caption = settings.captions ? row.caption() : QString();
        const CaptionPlace captionAt = placeCaption(caption);
        const Band band = caption.isEmpty() ? fullBand() : captionAt.band;
        const QSizeF size = imaging::nominalSize(picture);
        // A picture with no size still gets its page, with caption and footer, and its label goes
        // into the warning at the end.
        if (size.isEmpty()) {
            missing << images::itemLabel(row);
        } else if (const auto at =
                       placePicture(size.width(), size.height(), settings.sizeFactor, band);
                   at && at->width > 0 && at->height > 0) {
            writer.drawPicture(picture, at->x, at->y, at->width, at->height);
            drawn << row.key();
        }
        if (!caption.isEmpty())
            writer.drawText(10, captionAt.firstBaseline, caption, CaptionSize, TextAlign::Center);
        if (settings.source)
            writer.drawText(10, FooterBaseline, sourceText(fullName, row.sheet()), FooterSize,
                            TextAlign::Center);
        // The page number is centred on x = 1, at the bottom left.
        writer.drawText(1, FooterBaseline, QString::number(page), FooterSize, TextAlign::Center);
        writer.endPage();
    }
    // A writer that fails only at finish still reports through failed, and nothing is added to
    // state.exported.
    if (!writer.finish()) return failed(writer.errorString());
    // Only rows whose picture was drawn are recorded, and only once the file is complete.
    state.exported.items << drawn;
    state.exported.files << *path;

    if (settings.open) services.shell.open(*path);
    if (!missing.isEmpty())
        services.prompt.warn(QStringLiteral("These items could not be copied; their pages have "
                                            "no picture:") +
                             '\r' + missing.join('\r'));
    run.finish();
}

}  // namespace pdf
