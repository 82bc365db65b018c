/*
 * Publishes pictures and blocks of HTML into a web page. Pictures are saved as numbered PNG files
 * in a "<page>_files" folder next to the page, and each is referenced by an img tag sized for the
 * screen. A division carries its id, sheet and source as attributes. The division is added before
 * the last </body> of an existing page, or it becomes the body of a new page. Every failure along
 * the way throws the same application error through failed().
 */
#include "office/Publication.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <cmath>

#include "office/Error.h"
#include "platform/Files.h"

namespace office::publication {

// Each failure, whatever its cause, raises one Application error with this one fixed message.
void failed() {
    throw Error(errors::Application,
                QStringLiteral("Method 'Publish' of object 'PublishObject' failed"));
}

QString imageTag(const QFileInfo& page, const QImage& image) {
    if (image.isNull()) failed();
    const QString folderName = page.completeBaseName() + QStringLiteral("_files");
    QDir folder(page.absolutePath());
    if (!folder.mkpath(folderName) || !folder.cd(folderName)) failed();
    int n = 1;
    QString name;
    // Tries image001.png, image002.png and so on until nameTaken says no. The width of 3 only
    // pads, so the 1000th name is image1000.png.
    do name = QStringLiteral("image%1.png").arg(n++, 3, 10, QChar('0'));
    while (platform::nameTaken(folder.filePath(name)));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || !platform::saveWhole(folder.filePath(name), png).isEmpty())
        failed();
    // Shown at its size on the screen, whatever detail its pixels hold.
    auto onScreen = [](int pixels, int dotsPerMetre) {
        // Converts pixels to screen pixels at 96 dpi. For example, 192 pixels at 7559 dots per
        // metre (about 192 dpi) give 192*96/191.9986 ≈ 96. Without a stored resolution the pixel
        // count stays as it is.
        return dotsPerMetre > 0 ? int(std::lround(pixels * 96 / (dotsPerMetre * 0.0254))) : pixels;
    };
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" alt=\"\">\n")
        .arg((folderName + '/' + name).toHtmlEscaped())
        .arg(onScreen(image.width(), image.dotsPerMeterX()))
        .arg(onScreen(image.height(), image.dotsPerMeterY()));
}

QString division(const QString& divId, const QString& sheet, const QString& source,
                 const QString& title, const QString& body) {
    QString html = QStringLiteral("<div id=\"%1\" data-sheet=\"%2\" data-source=\"%3\">\n")
                       .arg(divId.toHtmlEscaped(), sheet.toHtmlEscaped(), source.toHtmlEscaped());
    if (!title.isEmpty())
        html += QStringLiteral("<h2 style=\"text-align: center;\">%1</h2>\n")
                    .arg(title.toHtmlEscaped());
    return html + body + QStringLiteral("</div>\n");
}

void write(const QFileInfo& page, const QString& division, bool create) {
    QString html;
    const QString end = QStringLiteral("</body>");
    // With create set, or with no page yet, an existing file is replaced by a new page.
    if (!create && page.exists()) {
        QFile in(page.absoluteFilePath());
        if (!in.open(QIODevice::ReadOnly)) failed();
        html = QString::fromUtf8(in.readAll());
        const auto at = html.lastIndexOf(end);
        // A page that has no </body> gets the division appended at its very end.
        html.insert(at < 0 ? html.size() : at, division);
    } else {
        html = QStringLiteral(
                   "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                   "</head>\n<body>\n")
                   .arg(page.completeBaseName().toHtmlEscaped()) +
               division + end + QStringLiteral("\n</html>\n");
    }
    // A non-empty result from saveWhole counts as a failed write.
    if (!platform::saveWhole(page.absoluteFilePath(), html.toUtf8()).isEmpty()) failed();
}

}  // namespace office::publication
