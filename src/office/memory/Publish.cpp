/*
 * Publishes part of a workbook as HTML and keeps the workbook's list of publish objects. A publish
 * object holds its workbook weakly and stores settings that name a sheet and either that sheet's
 * chart or A1 areas on a worksheet. Publishing builds one table per area, leaving out hidden rows
 * and columns and adding the charts anchored in the area as images, or a single image for a chart
 * sheet. The result is wrapped in a division and written to the settings' file. Every failure ends
 * in publication::failed, which does not return.
 */
#include "office/memory/Publish.h"

#include <QFileInfo>
#include <algorithm>

#include "office/Error.h"
#include "office/Publication.h"
#include "office/memory/Render.h"
#include "office/memory/Spreadsheet.h"

namespace office::memory {

namespace {

[[noreturn]] void refuse() {
    publication::failed();
}

// Builds one HTML table for rect, bounds inclusive. For example, rows 1 to 3 with row 2 hidden
// give two table rows.
QString rangeHtml(const QFileInfo& page, SheetImpl& sheet, const CellRect& rect) {
    QString html = QStringLiteral("<table>\n");
    for (int r = rect.top; r <= rect.bottom; ++r) {
        if (sheet.hiddenRows.count(r)) continue;
        html += QStringLiteral("<tr>");
        for (int c = rect.left; c <= rect.right; ++c) {
            if (sheet.hiddenColumns.count(c)) continue;
            const auto cell = render::tableCell(sheet.cell(r, c), sheet.numberFormat(r, c));
            // Right is tested before centre, so a cell carrying both flags is right-aligned; any
            // other horizontal alignment becomes left.
            const char* align = cell.align & Qt::AlignRight     ? "right"
                                : cell.align & Qt::AlignHCenter ? "center"
                                                                : "left";
            html += QStringLiteral("<td align=\"%1\">%2</td>")
                        .arg(QLatin1String(align), cell.text.toHtmlEscaped());
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n");
    // The charts that stand on the range come with it.
    for (const auto& co : sheet.chartList()) {
        // Only the anchor's top-left cell has to fall inside rect, so a chart that reaches beyond
        // the range still comes with it.
        const CellRect& a = co->anchor;
        if (co->hidden || a.top < rect.top || a.top > rect.bottom || a.left < rect.left ||
            a.left > rect.right)
            continue;
        html += publication::imageTag(page, co->chartImpl()->picture(false, SharpScale).bitmap);
    }
    return html;
}

}  // namespace

void PublishObjectImpl::publish(bool create) {
    // The object holds its workbook weakly, so publishing after the workbook is gone refuses.
    auto book = book_.lock();
    if (!book) refuse();
    auto sheet = book->findSheet(settings_.sheet);
    if (!sheet || settings_.fileName.isEmpty()) refuse();
    const QFileInfo page(settings_.fileName);

    QString body;
    if (settings_.sourceType == xlSourceChart) {
        if (sheet->type() != xlChart) refuse();
        body = publication::imageTag(page,
                                     sheet->chartSheetChart()->picture(false, SharpScale).bitmap);
    } else if (settings_.sourceType == xlSourceRange) {
        if (sheet->type() != xlWorksheet) refuse();
        // Each area that parseA1 yields adds its own table to body, in the order the areas were
        // given.
        const auto areas = parseA1(settings_.source);
        if (!areas || areas->empty()) refuse();
        for (const auto& area : *areas) body += rangeHtml(page, *sheet, area);
    } else {
        refuse();
    }
    // The create flag is passed through unchanged to publication::write.
    publication::write(page,
                       publication::division(settings_.divId, sheet->name(), settings_.source,
                                             settings_.title, body),
                       create);
}

void PublishObjectImpl::remove() {
    auto book = book_.lock();
    if (!book) refuse();
    book->removePublishObject(*this);
}

std::vector<std::shared_ptr<office::PublishObject>> WorkbookImpl::publishObjects() const {
    return {publish_.begin(), publish_.end()};
}

std::shared_ptr<office::PublishObject> WorkbookImpl::addPublishObject(
    int sourceType, const QString& fileName, const QString& sheet, const QString& source,
    int htmlType, const QString& divId, const QString& title) {
    const QString failed = QStringLiteral("Method 'Add' of object 'PublishObjects' failed");
    // Only the source type, file name and sheet are checked here; the source string is parsed only
    // at publish time.
    if ((sourceType != xlSourceRange && sourceType != xlSourceChart) || fileName.isEmpty() ||
        !findSheet(sheet))
        throw Error(errors::Application, failed);
    auto object = std::make_shared<PublishObjectImpl>(
        weak_from_this(),
        PublishSettings{sourceType, fileName, sheet, source, htmlType, divId, title, false});
    publish_.push_back(object);
    return object;
}

void WorkbookImpl::removePublishObject(const PublishObjectImpl& object) {
    // Objects are matched by address, so only this very instance is removed, never an equal copy.
    const auto at = std::find_if(publish_.begin(), publish_.end(),
                                 [&](const auto& p) { return p.get() == &object; });
    if (at == publish_.end())
        throw Error(errors::ObjectRequired, QStringLiteral("Object required"));
    publish_.erase(at);
}

}  // namespace office::memory
