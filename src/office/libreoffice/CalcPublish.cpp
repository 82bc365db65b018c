// Web publications of a Calc workbook. Calc has no publish objects of its own, so the adapter
// keeps them for the run and writes them as the built-in office does: a range as an HTML table,
// the charts standing on it as pictures in a folder "NAME_files" beside the page.

#include <QFileInfo>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/text/XText.hpp>

#include "office/Publication.h"
#include "office/libreoffice/Calc.h"

namespace office::libreoffice {

namespace {

// Ends the call through publication::failed(); the attribute lets each check below be followed by
// a refusal without an else branch.
[[noreturn]] void refuse() {
    publication::failed();
}

// What a publish object keeps from its creation: the arguments given to
// CalcBook::addPublishObject, and the auto-republish flag, which starts false.
struct Settings {
    int sourceType = xlSourceRange;
    QString fileName;
    QString sheet;
    QString source;
    QString divId;
    QString title;
    bool autoRepublish = false;
};

// Builds one HTML table for one area. Only visible rows and columns go in. Each cell's displayed
// text is HTML-escaped, with numbers aligned right. After the table comes an image tag for each
// visible chart whose top-left corner lies on a cell of the area. The page's location goes to
// publication::imageTag with each picture.
QString rangeHtml(const Session& session, const QFileInfo& page, const CalcSheet& sheet,
                  const CellRect& wanted) {
    const auto inside = sheet.clamp(wanted);
    // An area wholly off the sheet, or one starting before row or column 1, is refused rather than
    // trimmed. An area that only runs past the sheet's last row or column is cut by clamp to the
    // part on the sheet.
    if (!inside || wanted.top < 1 || wanted.left < 1) refuse();
    const CellRect rect = *inside;
    auto range = sheet.cellRange(rect);
    // One call fetches every value of the range. These values only tell numbers from text; the
    // text written comes from each cell below.
    const auto values =
        Reference<css::sheet::XCellRangeData>(range, UNO_QUERY_THROW)->getDataArray();
    // Hidden columns are found once and left out of every row.
    std::vector<int> columns;
    for (int c = rect.left; c <= rect.right; ++c)
        if (sheet.columnVisible(c)) columns.push_back(c);

    QString html = QStringLiteral("<table>\n");
    for (int r = rect.top; r <= rect.bottom; ++r) {
        if (!sheet.rowVisible(r)) continue;
        html += QStringLiteral("<tr>");
        for (int c : columns) {
            // The text as Calc shows it; numbers stand to the right.
            const auto cell = range->getCellByPosition(c - rect.left, r - rect.top);
            const QString text =
                qs(Reference<css::text::XText>(cell, UNO_QUERY_THROW)->getString());
            // Only a double in the data array counts as a number; text and empty cells are aligned
            // left.
            const bool number = values[r - rect.top][c - rect.left].has<double>();
            html += QStringLiteral("<td align=\"%1\">%2</td>")
                        .arg(QLatin1String(number ? "right" : "left"), text.toHtmlEscaped());
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n");
    // The charts that stand on the range come with it.
    for (const auto& [shape, name] : sheet.chartShapes()) {
        Reference<css::beans::XPropertySet> p(shape, UNO_QUERY_THROW);
        bool visible = true;
        // A shape with no Visible property counts as visible.
        if (p->getPropertySetInfo()->hasPropertyByName(ous("Visible")))
            p->getPropertyValue(ous("Visible")) >>= visible;
        const auto at = shape->getPosition();
        const auto [row, column] = sheet.cellAt(at.X, at.Y);
        if (!visible || row < rect.top || row > rect.bottom || column < rect.left ||
            column > rect.right)
            continue;
        // The picture is taken with a default PictureRequest and handed, with the page, to
        // publication::imageTag.
        html += publication::imageTag(page, shapePicture(session, shape, PictureRequest{}).bitmap);
    }
    return html;
}

// A publish object that the workbook keeps for the run. It holds the book weakly, so once the book
// is gone, publish and remove refuse rather than keep the book alive.
class CalcPublishObject : public PublishObject {
  public:
    CalcPublishObject(std::weak_ptr<CalcBook> book, Settings settings)
        : book_(std::move(book)), settings_(std::move(settings)) {}

    int sourceType() const override { return settings_.sourceType; }
    QString fileName() const override { return settings_.fileName; }
    QString sheet() const override { return settings_.sheet; }
    QString source() const override { return settings_.source; }
    QString title() const override { return settings_.title; }
    bool autoRepublish() const override { return settings_.autoRepublish; }
    // Calc republishes nothing by itself: the flag is kept for the program to read back.
    void setAutoRepublish(bool on) override { settings_.autoRepublish = on; }

    // The book stays locked for the whole call. Errors raised while writing are reported under the
    // name PublishObject.Publish through guarded.
    void publish(bool create) override {
        auto book = book_.lock();
        if (!book) refuse();
        guarded(book->session(), "PublishObject.Publish", [&] { write(*book, create); });
    }

    // Removal goes through the book, which finds this object by its address in its list. Shared
    // pointers that callers still hold stay valid.
    void remove() override {
        auto book = book_.lock();
        if (!book) refuse();
        book->removePublishObject(*this);
    }

  private:
    // Every check runs before anything is written. The sheet must still exist under the stored
    // name, a file name must be set, the source must be a range, and the source must parse into at
    // least one A1 area. Each area becomes its own table, and all the tables go into one division
    // of the page.
    void write(const CalcBook& book, bool create) const {
        auto found = book.sheet(settings_.sheet);
        if (!found || settings_.fileName.isEmpty()) refuse();
        const auto& sheet = static_cast<const CalcSheet&>(*found);
        // Calc has no chart sheets: a chart is published through the range it stands on.
        if (settings_.sourceType != xlSourceRange) refuse();
        // An unparsable or empty source is refused. Each area that parseA1 returns gives one
        // table, in the order returned.
        const auto areas = parseA1(settings_.source);
        if (!areas || areas->empty()) refuse();
        const QFileInfo page(settings_.fileName);

        QString body;
        for (const auto& area : *areas) body += rangeHtml(book.session(), page, sheet, area);
        // The create flag goes to publication::write unchanged, along with the division built from
        // the stored id, sheet name, source and title.
        publication::write(page,
                           publication::division(settings_.divId, sheet.name(), settings_.source,
                                                 settings_.title, body),
                           create);
    }

    std::weak_ptr<CalcBook> book_;
    Settings settings_;
};

}  // namespace

// Returns a copy of the list, so removing an object while looping over the result leaves the loop
// undisturbed.
std::vector<std::shared_ptr<PublishObject>> CalcBook::publishObjects() const {
    return publish_;
}

// Only range sources are accepted, the same rule write applies. A chart source, an empty file name
// or an unknown sheet fails here with the other office's message. htmlType is ignored. The sheet's
// name is stored rather than the sheet, so after a rename a later publish refuses.
std::shared_ptr<PublishObject> CalcBook::addPublishObject(int sourceType, const QString& fileName,
                                                          const QString& sheet,
                                                          const QString& source, int /*htmlType*/,
                                                          const QString& divId,
                                                          const QString& title) {
    return guarded(session(), "PublishObjects.Add", [&]() -> std::shared_ptr<PublishObject> {
        if (sourceType != xlSourceRange || fileName.isEmpty() || !this->sheet(sheet))
            fail(errors::Application,
                 QStringLiteral("Method 'Add' of object 'PublishObjects' failed"));
        // The object holds the book through weak_from_this, so the book's list of objects and the
        // objects do not keep each other alive.
        auto object = std::make_shared<CalcPublishObject>(
            weak_from_this(), Settings{sourceType, fileName, sheet, source, divId, title, false});
        publish_.push_back(object);
        return object;
    });
}

// Matches by address, not by settings, so two objects with equal settings stay distinct. An object
// that is not in the list fails with Object required, and so does a second removal of the same
// object.
void CalcBook::removePublishObject(const PublishObject& object) {
    const auto at = std::find_if(publish_.begin(), publish_.end(),
                                 [&](const auto& p) { return p.get() == &object; });
    if (at == publish_.end()) fail(errors::ObjectRequired, QStringLiteral("Object required"));
    publish_.erase(at);
}

}  // namespace office::libreoffice
