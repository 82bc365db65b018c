// Worksheets of Calc: cells, formats, regions, and the chart objects on their draw pages.

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>

#include <com/sun/star/awt/Point.hpp>
#include <com/sun/star/awt/Rectangle.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/datatransfer/XTransferable.hpp>
#include <com/sun/star/document/XExporter.hpp>
#include <com/sun/star/document/XFilter.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/drawing/XShapes.hpp>
#include <com/sun/star/graphic/GraphicProvider.hpp>
#include <com/sun/star/io/SequenceInputStream.hpp>
#include <com/sun/star/io/SequenceOutputStream.hpp>
#include <com/sun/star/io/XSequenceOutputStream.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/CellDeleteMode.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeMovement.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSheetOperation.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableCharts.hpp>
#include <com/sun/star/table/XTableChartsSupplier.hpp>
#include <com/sun/star/util/XNumberFormatTypes.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/util/XProtectable.hpp>

#include "office/UniqueNames.h"
#include "office/libreoffice/Calc.h"
#include "office/libreoffice/Host.h"
#include "office/libreoffice/Transferable.h"
#include "platform/Files.h"

namespace office::libreoffice {

namespace {

// The class id of Calc's chart objects.
const QString ChartClassId = QStringLiteral("12DCAE26-281F-416F-a234-c3086127382e");

// Throws when the object has no property set, instead of returning an empty reference.
Reference<css::beans::XPropertySet> props(const Reference<css::uno::XInterface>& object) {
    return Reference<css::beans::XPropertySet>(object, UNO_QUERY_THROW);
}

// Reads a property into T. When the value does not convert to T, the value-initialised T comes
// back (false, 0 or an empty string) and no error is raised.
template <typename T>
T property(const Reference<css::uno::XInterface>& object, const char* name) {
    T value{};
    props(object)->getPropertyValue(ous(name)) >>= value;
    return value;
}

// A chart is an OLE2 shape whose CLSID equals the chart class id. The comparison ignores ASCII
// case, since the id mixes upper and lower case. Other embedded objects are passed over.
bool isChartShape(const Reference<css::drawing::XShape>& shape) {
    if (qs(shape->getShapeType()) != QLatin1String("com.sun.star.drawing.OLE2Shape")) return false;
    return property<OUString>(shape, "CLSID").equalsIgnoreAsciiCase(ous(ChartClassId));
}

// A chart's name as the user knows it: the shape's own name; the embedded object's when the
// shape has none (what LibreOffice's Navigator shows); the sheet's for the chart of a chart
// sheet of an .xls file, which LibreOffice names " 0" (the other office calls a chart sheet's
// chart by its sheet's name).
QString chartName(const Reference<css::drawing::XShape>& shape, const QString& sheet) {
    // The placeholder is one or more blanks followed by optional digits, as in " 0"; a name made
    // only of blanks also matches.
    static const QRegularExpression placeholder(QStringLiteral("^\\s+\\d*$"));
    Reference<css::container::XNamed> named(shape, UNO_QUERY);
    const QString own = named.is() ? qs(named->getName()) : QString();
    // A shape with no XNamed, or with an empty name, takes the embedded object's PersistName.
    if (own.isEmpty()) return qs(property<OUString>(shape, "PersistName"));
    if (placeholder.match(own).hasMatch()) return sheet;
    return own;
}

// A number comes back as a double and a non-empty string as text. An empty string, or anything
// else such as void, gives the empty Value, so an empty cell and a cell holding empty text read
// alike.
Value fromAny(const Any& a) {
    double d = 0;
    if (a >>= d) return d;
    OUString s;
    if ((a >>= s) && s.getLength() > 0) return qs(s);
    return {};
}

// What a cell is written with. An empty value goes as an empty text, which leaves a truly empty
// cell: a void value kills Calc 7.4 (SIGSEGV in setDataArray) when it comes first in a column
// that holds no cell yet.
Any toAny(const Value& v) {
    if (auto s = std::get_if<QString>(&v)) return Any(ous(*s));
    if (auto d = std::get_if<double>(&v)) return Any(*d);
    // A boolean is written as the number 1 or 0.
    if (auto b = std::get_if<bool>(&v)) return Any(*b ? 1.0 : 0.0);
    return Any(OUString());
}

class CalcChart;

// A chart shape on a sheet, carrying the name it was listed under when the object was made. That
// name changes only through setName here. The object holds its sheet strongly, and
// enable_shared_from_this lets chart() hand out a Chart that keeps this object alive.
class CalcChartObject : public ChartObject, public std::enable_shared_from_this<CalcChartObject> {
  public:
    CalcChartObject(std::shared_ptr<CalcSheet> sheet, Reference<css::drawing::XShape> shape,
                    QString name)
        : sheet_(std::move(sheet)), shape_(std::move(shape)), name_(std::move(name)) {}

    QString name() const override { return name_; }
    bool visible() const override {
        return guarded(sheet_->session(), "ChartObject.Visible", [&] {
            Reference<css::beans::XPropertySet> p(shape_, UNO_QUERY_THROW);
            // A shape with no Visible property is taken as visible.
            if (!p->getPropertySetInfo()->hasPropertyByName(ous("Visible"))) return true;
            return property<bool>(shape_, "Visible");
        });
    }
    Range topLeftCell() const override {
        return guarded(sheet_->session(), "ChartObject.TopLeftCell", [&] {
            // The cell is the one whose row and column start at or before the shape's top-left
            // point, as cellAt finds it.
            const auto p = shape_->getPosition();
            auto [row, column] = sheet_->cellAt(p.X, p.Y);
            return sheet_->range(CellRect{row, column, row, column});
        });
    }
    Range bottomRightCell() const override {
        return guarded(sheet_->session(), "ChartObject.BottomRightCell", [&] {
            const auto p = shape_->getPosition();
            const auto s = shape_->getSize();
            // The last point inside the shape.
            auto [row, column] =
                sheet_->cellAt(p.X + std::max(0, s.Width - 1), p.Y + std::max(0, s.Height - 1));
            return sheet_->range(CellRect{row, column, row, column});
        });
    }
    std::shared_ptr<Chart> chart() const override;
    void activate() override { select(); }
    // On the sheet in view only, as the other office: selecting must not switch the user's view.
    void select() override {
        guarded(sheet_->session(), "ChartObject.Select", [&] {
            // The check comes before the selection, so asking to select a chart on a sheet that is
            // not in view fails instead of moving the view.
            if (!sheet_->isActive())
                fail(errors::Application,
                     QStringLiteral("Select method of ChartObject class failed"));
            sheet_->doc()->select(Any(shape_));
        });
    }

    // The new name must not be blank. It must also differ, ignoring case, from every other chart
    // name on this sheet as chartShapes lists them; other sheets are not checked. The name is
    // stored here too, so name() reflects it without listing the charts again.
    void setName(const QString& name) override {
        sheet_->doc()->change("ChartObject.Name", [&] {
            const QString failed = QStringLiteral("Unable to set the Name property");
            if (name.trimmed().isEmpty()) fail(errors::Application, failed);
            // Comparing shapes, not names, lets a chart be renamed to its own name in a different
            // case.
            for (const auto& [shape, other] : sheet_->chartShapes())
                if (shape != shape_ && other.compare(name, Qt::CaseInsensitive) == 0)
                    fail(errors::Application, failed);
            // The shape's own name is the one the chart is listed by.
            Reference<css::container::XNamed>(shape_, UNO_QUERY_THROW)->setName(ous(name));
            name_ = name;
        });
    }
    // The shape leaves the sheet's draw page. Any pasted picture held for export is dropped with
    // it.
    void remove() override {
        guarded(sheet_->session(), "ChartObject.Delete", [&] {
            Reference<css::drawing::XDrawPageSupplier> dps(sheet_->uno(), UNO_QUERY_THROW);
            Reference<css::drawing::XShapes>(dps->getDrawPage(), UNO_QUERY_THROW)->remove(shape_);
            pasted_ = QImage();
        });
    }

    // Tries the document's own copy of the shape first. Only when that fails on a protected sheet
    // does it fall back to a picture copy; any other failure is rethrown unchanged.
    void copy() const {
        guarded(sheet_->session(), "Chart.Copy", [&] {
            try {
                sheet_->doc()->copy(Any(shape_), QStringLiteral("the chart %1").arg(name_));
            } catch (const Error&) {
                // Calc copies no object of a protected sheet. LibreOffice's own drawing of the
                // chart goes on the clipboard instead: a picture, without the chart itself.
                if (!Reference<css::util::XProtectable>(sheet_->uno(), UNO_QUERY_THROW)
                         ->isProtected())
                    throw;
                const auto& session = sheet_->session();
                const auto copy = pictureCopy(session, shape_);
                // The clipboard gets the flavours built by pictureCopy: a metafile when the SVM
                // export wrote one, and a PNG at screen size in every case.
                session.setClipboardContents(copy);
                session.runsCopy(Reference<css::uno::XInterface>(copy, UNO_QUERY));
            }
        });
    }

    // Calc cannot take a picture into a chart: the picture stays with the object and stands for
    // the chart's drawing when it is exported.
    void paste() {
        // Takes whatever picture the clipboard holds, in any format. When there is no picture, or
        // its bitmap is empty, the call fails and any earlier pasted picture stays in place.
        guarded(sheet_->session(), "Chart.Paste", [&] {
            // The lambda captures its own copy of this session value, so the clipboard object's
            // source does not refer back into this frame.
            auto session = sheet_->doc()->session;
            auto picture =
                UnoClipboard([session] { return session; }).picture(Clipboard::Format::Any);
            if (!picture || picture->bitmap.isNull())
                fail(errors::Application, QStringLiteral("Paste method of Chart class failed"));
            // Only the bitmap is kept. exportFile draws it instead of the chart until the chart is
            // removed or another picture is pasted.
            pasted_ = picture->bitmap;
        });
    }

    Picture picture(const PictureRequest& request) const {
        return guarded(sheet_->session(), "Chart.Picture",
                       [&] { return shapePicture(sheet_->session(), shape_, request); });
    }

    // The format is the file's suffix in lower case and must be one Qt can write: "chart.PNG"
    // gives "png", while a name with no suffix fails. The image has the chart's on-screen size in
    // pixels, so a chart 12700 hmm wide is 480 pixels wide.
    void exportFile(const QString& fileName) const {
        guarded(sheet_->session(), "Chart.Export", [&] {
            const QString failed = QStringLiteral("Export method of Chart class failed");
            const QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
            if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
                fail(errors::Application, failed);
            const auto size = shape_->getSize();
            const QSize pixels(hmmToPixels(size.Width), hmmToPixels(size.Height));
            QImage image;
            // Without a pasted picture, LibreOffice's export draws the chart itself at that pixel
            // size.
            if (pasted_.isNull()) {
                image = shapePicture(sheet_->session(), shape_, pixels);
            } else {
                // The pasted picture fills the chart area, scaled to fit, keeping proportions.
                image = QImage(pixels, QImage::Format_RGB32);
                image.fill(Qt::white);
                QPainter p(&image);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                // The picture is drawn from the top-left corner. For example, a 400×100 picture in
                // a 480×300 chart scales to 480×120, and the rest stays white.
                p.drawImage(
                    QRectF(QPointF(0, 0),
                           QSizeF(pasted_.size()).scaled(QSizeF(pixels), Qt::KeepAspectRatio)),
                    pasted_);
            }
            // A failed drawing gives a null image and fails here, before any file is touched.
            if (image.isNull()) fail(errors::Application, failed);
            // A complete file or none: it appears under its name only once written.
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, format);
            // The image is encoded in memory first, so an encoding failure leaves no file behind.
            // Any text returned by saveWhole counts as a failure.
            if (!writer.write(image) || !platform::saveWhole(fileName, bytes).isEmpty())
                fail(errors::Application, failed);
        });
    }

  private:
    std::shared_ptr<CalcSheet> sheet_;
    Reference<css::drawing::XShape> shape_;
    // The name given when the object was made or last renamed through setName; renames made
    // elsewhere are not seen here.
    QString name_;
    // The pasted picture. It is null when there is none, and remove clears it.
    QImage pasted_;
};

// A thin Chart over a chart object. Every call is forwarded to the object, so a Chart and the
// ChartObject it came from share one name and one pasted picture. copy and copyPicture do the same
// thing.
class CalcChart : public Chart {
  public:
    explicit CalcChart(std::shared_ptr<CalcChartObject> object) : object_(std::move(object)) {}
    QString name() const override { return object_->name(); }
    void activate() override { object_->select(); }
    // LibreOffice's copy of a chart carries its pictures too.
    void copy() override { object_->copy(); }
    void copyPicture() override { object_->copy(); }
    void paste() override { object_->paste(); }
    void exportFile(const QString& fileName) override { object_->exportFile(fileName); }
    Picture picture(const PictureRequest& request) override { return object_->picture(request); }

  private:
    std::shared_ptr<CalcChartObject> object_;
};

// The cast removes const because a Chart may paste into the object. The object must be owned by a
// shared_ptr, which the make_shared calls in this file provide.
std::shared_ptr<Chart> CalcChartObject::chart() const {
    return std::make_shared<CalcChart>(
        std::const_pointer_cast<CalcChartObject>(shared_from_this()));
}

// A single static locale is used to look up and add format codes, so a code means the same
// whatever the document's language.
const css::lang::Locale& formatLocale() {
    // Format codes come written the English way ("0", "@", "#,##0.00").
    static const css::lang::Locale english(ous("en"), ous("US"), OUString());
    return english;
}

// The 56 colours of the other office's default palette, by ColorIndex.
constexpr sal_Int32 Palette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// There are 72 points and 2540 hundredths of a millimetre to the inch, so 2540 hmm is 72 points.
constexpr double PointsPerHmm = 72.0 / 2540.0;

}  // namespace

// Converts at 96 pixels to the inch, rounded and never below 1. For example, 2540 hmm is 96
// pixels, and 10 hmm rounds to 0 and becomes 1.
int hmmToPixels(int hmm) {
    return std::max(1, static_cast<int>(std::lround(hmm * 96.0 / 2540.0)));
}

namespace {

css::beans::PropertyValue named(const char* name, const Any& value) {
    css::beans::PropertyValue p;
    p.Name = ous(name);
    p.Value = value;
    return p;
}

// Builds a UNO sequence from a brace list, copying each value.
Sequence<css::beans::PropertyValue> sequence(
    std::initializer_list<css::beans::PropertyValue> list) {
    return Sequence<css::beans::PropertyValue>(list.begin(), static_cast<sal_Int32>(list.size()));
}

// The filter data asking GraphicExportFilter for a bitmap of exactly this many pixels.
Sequence<css::beans::PropertyValue> pixelSize(QSize pixels) {
    return sequence({named("PixelWidth", Any(static_cast<sal_Int32>(pixels.width()))),
                     named("PixelHeight", Any(static_cast<sal_Int32>(pixels.height())))});
}

// The bitmap of a PNG, its resolution saying how many of its pixels make `onScreen`.
QImage fromPng(const QByteArray& bytes, QSize onScreen) {
    QImage image = QImage::fromData(bytes, "PNG");
    // A failed decode, or an empty on-screen size, returns the image without a resolution set.
    if (image.isNull() || onScreen.isEmpty()) return image;
    constexpr double InchesPerMetre = 1 / 0.0254;
    // The dots per metre make the image, at its resolution, cover the on-screen size. For example,
    // a 960-pixel-wide PNG of a 480-pixel chart gets 192 dots per inch, which is 7559 per metre.
    image.setDotsPerMeterX(
        int(std::lround(96.0 * image.width() / onScreen.width() * InchesPerMetre)));
    image.setDotsPerMeterY(
        int(std::lround(96.0 * image.height() / onScreen.height() * InchesPerMetre)));
    return image;
}

QByteArray bytesOf(const Sequence<sal_Int8>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.getConstArray()), bytes.getLength());
}

// The on-screen pixels scaled, no side beyond what LibreOffice draws in one piece.
QSize scaled(QSize onScreen, double scale) {
    // The longer side is capped at 10000 pixels.
    constexpr int MaxSide = 10000;
    // The scale is held between 1 and the factor that brings the longer side to 10000. For
    // 2000×500 on screen, a scale of 8 becomes 5 and gives 10000×2500, while a scale below 1 is
    // raised to 1. A picture already longer than 10000 stays at scale 1.
    scale = std::clamp(
        scale, 1.0, std::max(1.0, double(MaxSide) / std::max(onScreen.width(), onScreen.height())));
    return (QSizeF(onScreen) * scale).toSize().expandedTo(QSize(1, 1));
}

// LibreOffice writes each text as <text> holding tspans inside tspans (paragraph, position,
// run), which Qt's SVG renderer drops with the text. Each run becomes a <text> of its own with
// the attributes of all that enclose it, the inner ones winning.
// The root's size is set to `hmm` (1/100 mm) exactly: LibreOffice rounds it to whole millimetres.
QByteArray flatText(const QByteArray& svg, css::awt::Size hmm) {
    // Copies the SVG element by element. Everything inside a <text> is held back as a stack of
    // attribute sets instead of being written. Each non-blank run of characters inside it then
    // comes out as a <text> built from the whole stack, and blank runs between tspans are dropped.
    QXmlStreamReader in(svg);
    QByteArray out;
    QXmlStreamWriter w(&out);
    // One attribute set per open element inside the current <text>, outermost first.
    std::vector<QXmlStreamAttributes> text;  // the open <text> and its tspans
    while (!in.atEnd()) {
        switch (in.readNext()) {
            case QXmlStreamReader::StartDocument:
                w.writeStartDocument();
                break;
            case QXmlStreamReader::StartElement:
                // Once inside a <text>, every start element only pushes its attributes; nothing
                // nested in the text is copied as an element.
                if (!text.empty() || in.name() == u"text") {
                    text.push_back(in.attributes());
                    break;
                }
                w.writeStartElement(in.qualifiedName().toString());
                // The reader keeps namespace declarations apart from the attributes, so they are
                // written back as xmlns attributes here.
                for (const auto& n : in.namespaceDeclarations())
                    w.writeAttribute(n.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                          : "xmlns:" + n.prefix().toString(),
                                     n.namespaceUri().toString());
                // The root's own width, height and viewBox are left out and replaced below. For
                // example, 12700 × 7620 hmm gives width "127mm", height "76.2mm" and viewBox "0 0
                // 12700 7620".
                for (const auto& a : in.attributes())
                    if (in.name() != u"svg" ||
                        !QStringList{"width", "height", "viewBox"}.contains(a.name()))
                        w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
                if (in.name() == u"svg") {
                    w.writeAttribute(QStringLiteral("width"),
                                     QStringLiteral("%1mm").arg(hmm.Width / 100.0));
                    w.writeAttribute(QStringLiteral("height"),
                                     QStringLiteral("%1mm").arg(hmm.Height / 100.0));
                    w.writeAttribute(QStringLiteral("viewBox"),
                                     QStringLiteral("0 0 %1 %2").arg(hmm.Width).arg(hmm.Height));
                }
                break;
            case QXmlStreamReader::EndElement:
                // Inside a text, each end element pops what its start pushed, so the stack follows
                // the nesting, and the closing </text> empties it.
                if (!text.empty())
                    text.pop_back();
                else
                    w.writeEndElement();
                break;
            case QXmlStreamReader::Characters:
                if (text.empty()) {
                    w.writeCharacters(in.text().toString());
                } else if (!in.isWhitespace()) {
                    // Assigning in stack order leaves the nearest enclosing value for each
                    // qualified name. The map writes the attributes in name order.
                    std::map<QString, QString> merged;
                    for (const auto& attributes : text)
                        for (const auto& a : attributes)
                            merged[a.qualifiedName().toString()] = a.value().toString();
                    merged.erase(QStringLiteral("class"));
                    // Qt outlines the glyphs with the stroke width they inherit.
                    merged[QStringLiteral("stroke-width")] = QStringLiteral("0");
                    w.writeStartElement(QStringLiteral("text"));
                    for (const auto& [name, value] : merged) w.writeAttribute(name, value);
                    w.writeCharacters(in.text().toString());
                    w.writeEndElement();
                }
                break;
            default:
                break;
        }
    }
    w.writeEndDocument();
    // A parse error anywhere hands back the SVG as LibreOffice wrote it, never a half-rewritten
    // copy.
    return in.hasError() ? svg : out;
}

// Runs LibreOffice's graphic export filter on one shape into an in-memory stream. The media type
// picks the format, and filterData carries options such as the pixel size. When the filter reports
// failure, the result is an empty sequence.
Sequence<sal_Int8> exportShape(const Session& session, const Reference<css::drawing::XShape>& shape,
                               const char* mediaType,
                               const Sequence<css::beans::PropertyValue>& filterData) {
    auto filter = session.create("com.sun.star.drawing.GraphicExportFilter");
    Reference<css::document::XExporter>(filter, UNO_QUERY_THROW)
        ->setSourceDocument(Reference<css::lang::XComponent>(shape, UNO_QUERY_THROW));
    auto stream = css::io::SequenceOutputStream::create(session.context());
    const auto args = sequence(
        {named("MediaType", Any(ous(mediaType))),
         named("OutputStream", Any(Reference<css::io::XOutputStream>(stream, UNO_QUERY_THROW))),
         named("FilterData", Any(filterData))});
    if (!Reference<css::document::XFilter>(filter, UNO_QUERY_THROW)->filter(args)) return {};
    return stream->getWrittenBytes();
}

}  // namespace

QSize shapePixels(const Reference<css::drawing::XShape>& shape) {
    const auto size = shape->getSize();
    return QSize(hmmToPixels(size.Width), hmmToPixels(size.Height));
}

QImage shapePicture(const Session& session, const Reference<css::drawing::XShape>& shape,
                    QSize pixels) {
    const QSize onScreen = shapePixels(shape);
    // An empty size asks for the on-screen size. The PNG is drawn at the requested pixels, but its
    // resolution comes from the on-screen size, so a larger drawing reads as a finer picture of
    // the same size.
    if (pixels.isEmpty()) pixels = onScreen;
    return fromPng(bytesOf(exportShape(session, shape, "image/png", pixelSize(pixels))), onScreen);
}

Picture shapePicture(const Session& session, const Reference<css::drawing::XShape>& shape,
                     const PictureRequest& request) {
    const auto hmm = shape->getSize();
    // A vector request returns only the SVG, with its text flattened and its root sized exactly.
    if (request.vector)
        return Picture{
            {}, flatText(bytesOf(exportShape(session, shape, "image/svg+xml", {})), hmm), {}};
    const QSize onScreen(hmmToPixels(hmm.Width), hmmToPixels(hmm.Height));
    Picture picture;
    // The PNG is drawn at the scaled size: scale 2 on a 480×300 chart draws 960×600. The bytes are
    // kept alongside the decoded bitmap.
    picture.png = bytesOf(
        exportShape(session, shape, "image/png", pixelSize(scaled(onScreen, request.scale))));
    picture.bitmap = fromPng(picture.png, onScreen);
    return picture;
}

Reference<css::datatransfer::XTransferable> pictureCopy(
    const Session& session, const Reference<css::drawing::XShape>& shape) {
    auto flavour = [](const char* mime, const char* name) {
        css::datatransfer::DataFlavor f;
        f.MimeType = ous(mime);
        f.HumanPresentableName = ous(name);
        f.DataType = cppu::UnoType<Sequence<sal_Int8>>::get();
        return f;
    };
    // The metafile flavour is offered only when the SVM export wrote something; the PNG flavour is
    // added in every case.
    Reference<OwnData> data(new OwnData);
    // LibreOffice's metafile flavour holds a StarView metafile, what its SVM export writes.
    const auto metafile = exportShape(session, shape, "image/x-svm", {});
    if (metafile.hasElements())
        data->add(flavour("application/x-openoffice-gdimetafile;windows_formatname=\"GDIMetaFile\"",
                          "GDIMetaFile"),
                  Any(metafile));
    data->add(flavour("image/png", "PNG"),
              Any(exportShape(session, shape, "image/png", pixelSize(shapePixels(shape)))));
    return Reference<css::datatransfer::XTransferable>(data.get());
}

// ---- geometry

const Reference<css::container::XNamed>& CalcSheet::unoNamed() const {
    // Each interface is queried once, on first use, and kept; a failed query throws.
    if (!named_.is()) named_.set(sheet_, UNO_QUERY_THROW);
    return named_;
}

const Reference<css::beans::XPropertySet>& CalcSheet::unoProperties() const {
    if (!properties_.is()) properties_.set(sheet_, UNO_QUERY_THROW);
    return properties_;
}

bool CalcSheet::shown() const {
    return unoProperties()->getPropertyValue(ous("IsVisible")).get<bool>();
}

const Reference<css::sheet::XNamedRanges>& CalcSheet::unoNames() const {
    if (!names_.is())
        names_.set(unoProperties()->getPropertyValue(ous("NamedRanges")), UNO_QUERY_THROW);
    return names_;
}

// Trims the area to the sheet size the document reports, raising a start below 1 to 1. An area
// with nothing left, such as rows past the last row, gives nullopt. An area that only hangs over
// an edge is cut to the part on the sheet.
std::optional<CellRect> CalcSheet::clamp(const CellRect& rect) const {
    const auto [rows, columns] = doc_->sheetSize();
    CellRect r{std::max(rect.top, 1), std::max(rect.left, 1), std::min(rect.bottom, rows),
               std::min(rect.right, columns)};
    if (r.top > r.bottom || r.left > r.right) return std::nullopt;
    return r;
}

// Unlike clamp, this refuses an area that starts before row or column 1 or lies wholly off the
// sheet, with a message naming the sheet. An area overhanging the far edge is trimmed without a
// word.
Reference<css::table::XCellRange> CalcSheet::cellRange(const CellRect& rect) const {
    auto r = clamp(rect);
    if (!r || rect.top < 1 || rect.left < 1)
        fail(errors::Application, QStringLiteral("The range %1 lies outside the sheet %2.")
                                      .arg(formatAddress(rect), qs(unoNamed()->getName())));
    // Converts the 1-based rectangle to Calc's 0-based positions, column first: B3 is column 1,
    // row 2.
    return sheet_->getCellRangeByPosition(r->left - 1, r->top - 1, r->right - 1, r->bottom - 1);
}

// The sheet's current position, read from its range address on every call, so it follows moves and
// removals of other sheets.
int CalcSheet::zeroBasedIndex() const {
    if (!addressable_.is()) addressable_.set(sheet_, UNO_QUERY_THROW);
    return addressable_->getRangeAddress().Sheet;
}

// Finds the cell by binary search over cell positions: columns by the X of row 1's cells, rows by
// the Y of column A's cells. Each step is one UNO call, about 20 steps for a million rows.
std::pair<int, int> CalcSheet::cellAt(int x, int y) const {
    const auto [rows, columns] = doc_->sheetSize();
    // The last row or column that starts at or before the point: positions only grow.
    auto last = [&](int count, auto start) {
        int lo = 0, hi = count - 1;
        while (lo < hi) {
            // mid rounds up, so lo always moves forward when it moves; rounding down would loop
            // forever once hi is lo + 1.
            const int mid = lo + (hi - lo + 1) / 2;
            if (start(mid) <= 0)
                lo = mid;
            else
                hi = mid - 1;
        }
        // A point left of or above the first cell still gives index 0, since the search never goes
        // below it. A hidden row shares its start with the next row, so a point there lands on the
        // later of the two.
        return lo + 1;
    };
    auto position = [&](int column, int row) {
        return property<css::awt::Point>(sheet_->getCellByPosition(column, row), "Position");
    };
    const int column = last(columns, [&](int c) { return position(c, 0).X - x; });
    const int row = last(rows, [&](int r) { return position(0, r).Y - y; });
    return {row, column};
}

// ---- sheet

QString CalcSheet::name() const {
    return guarded(session(), "Sheet.Name", [&] { return qs(unoNamed()->getName()); });
}

void CalcSheet::setName(const QString& name) {
    doc_->change("Sheet.Name", [&] {
        doc_->requireWritable();
        const auto& named = unoNamed();
        const QString before = qs(named->getName());
        // The change count goes up whether or not Calc took the name, before the check below fails
        // the call.
        named->setName(ous(name));
        ++doc_->changes;
        // LibreOffice drops a rename it does not take without a word.
        if (qs(named->getName()) != name)
            fail(
                errors::Application,
                QStringLiteral("LibreOffice did not rename the sheet %1 to %2.").arg(before, name));
    });
}

int CalcSheet::index() const {
    return guarded(session(), "Sheet.Index", [&] { return zeroBasedIndex() + 1; });
}

// Calc knows visible and hidden; a hidden sheet stands for a very hidden one, which keeps it
// out of the user's way the same way.
int CalcSheet::visible() const {
    return guarded(session(), "Sheet.Visible",
                   [&] { return shown() ? xlSheetVisible : xlSheetVeryHidden; });
}

void CalcSheet::setVisible(int visible) {
    doc_->change("Sheet.Visible", [&] {
        doc_->requireWritable();
        // Any value other than xlSheetVisible hides the sheet, so hidden and very hidden are
        // treated alike.
        const bool show = visible == xlSheetVisible;
        // Calc's view must not stay on a hidden sheet (it crashes on the next write there):
        // move to the next visible sheet, or the one before, as the other office does.
        if (!show)
            leaveIfActive(
                QStringLiteral("Unable to set the Visible property of the Worksheet "
                               "class: it is the only visible sheet."));
        // The view leaves first and only then is the sheet hidden. When no other sheet is visible,
        // leaveIfActive fails and the sheet stays shown.
        unoProperties()->setPropertyValue(ous("IsVisible"), Any(show));
    });
}

bool CalcSheet::isActive() const {
    // A document without a controller has no view, so none of its sheets is active.
    if (!doc_->model->getCurrentController().is()) return false;
    auto active = doc_->view()->getActiveSheet();
    return Reference<css::sheet::XCellRangeAddressable>(active, UNO_QUERY_THROW)
               ->getRangeAddress()
               .Sheet == zeroBasedIndex();
}

void CalcSheet::activate() {
    guarded(session(), "Sheet.Activate", [&] {
        // Calc would show a hidden sheet, and its view must never rest on one.
        if (!shown())
            fail(errors::Application, QStringLiteral("Select method of Worksheet class failed"));
        doc_->view()->setActiveSheet(sheet_);
    });
}

// A worksheet has no chart of its own here; its charts are reached only as chart objects.
std::shared_ptr<Chart> CalcSheet::chart() const {
    notSupported("Chart on a worksheet");
}

// Lists the chart shapes of the draw page in page order, each paired with a name from chartName.
// The names are passed through office::uniqueNames as one list, so charts[i] keeps names[i]. A
// group is a single entry of the page and not a chart shape, so charts inside a group are not
// listed.
std::vector<std::pair<Reference<css::drawing::XShape>, QString>> CalcSheet::chartShapes() const {
    Reference<css::drawing::XDrawPageSupplier> dps(sheet_, UNO_QUERY_THROW);
    Reference<css::container::XIndexAccess> shapes(dps->getDrawPage(), UNO_QUERY_THROW);
    const QString sheetName = qs(unoNamed()->getName());
    std::vector<Reference<css::drawing::XShape>> charts;
    std::vector<QString> names;
    const int n = shapes->getCount();
    for (int i = 0; i < n; ++i) {
        Reference<css::drawing::XShape> shape(shapes->getByIndex(i), UNO_QUERY);
        if (!shape.is() || !isChartShape(shape)) continue;
        charts.push_back(shape);
        names.push_back(chartName(shape, sheetName));
    }
    names = office::uniqueNames(names);
    std::vector<std::pair<Reference<css::drawing::XShape>, QString>> out;
    for (size_t i = 0; i < charts.size(); ++i) out.emplace_back(charts[i], names[i]);
    return out;
}

std::shared_ptr<ChartObject> CalcSheet::chartObject(
    const Reference<css::drawing::XShape>& shape) const {
    // Looks the shape up among the listed charts, so the object gets the same name chartObjects
    // would give it. A shape that is not listed gives nullptr.
    for (const auto& [chart, name] : chartShapes())
        if (chart == shape) return std::make_shared<CalcChartObject>(self(), chart, name);
    return nullptr;
}

std::vector<std::shared_ptr<ChartObject>> CalcSheet::chartObjects() const {
    return guarded(session(), "ChartObjects", [&] {
        std::vector<std::shared_ptr<ChartObject>> out;
        for (const auto& [shape, name] : chartShapes())
            out.push_back(std::make_shared<CalcChartObject>(self(), shape, name));
        return out;
    });
}

// Calc's own count of the sheet's charts, which also counts charts inside a group of shapes.
int CalcSheet::chartObjectCount() const {
    return guarded(session(), "ChartObjects.Count", [&] {
        Reference<css::table::XTableChartsSupplier> supplier(sheet_, UNO_QUERY_THROW);
        return static_cast<int>(
            Reference<css::container::XIndexAccess>(supplier->getCharts(), UNO_QUERY_THROW)
                ->getCount());
    });
}

Value CalcSheet::cell(int row, int column) const {
    return guarded(session(), "Cells", [&] {
        // A one-cell read, so the bounds rules of read apply.
        const Grid g = read(CellRect{row, column, row, column});
        return g.at(0).at(0);
    });
}

void CalcSheet::setCell(int row, int column, const Value& value) {
    write(row, column, Grid{Row{value}});
}

// The area must lie within MaxRows and MaxColumns and be in order, or the call fails.
Grid CalcSheet::read(const CellRect& rect) const {
    return guarded(session(), "Range.Value", [&] {
        if (rect.top < 1 || rect.left < 1 || rect.bottom > MaxRows || rect.right > MaxColumns ||
            rect.top > rect.bottom || rect.left > rect.right)
            fail(errors::Application,
                 QStringLiteral("The range %1 lies outside the sheet.").arg(formatAddress(rect)));
        // The grid is made at full size and filled with empty values first, so cells past the
        // document's own sheet size stay empty.
        Grid out(rect.rows(), Row(rect.columns()));
        auto inside = clamp(rect);
        if (!inside) return out;
        // Only the part on the document's sheet is fetched. Each value is copied in at the offset
        // of that part within the area asked for.
        Reference<css::sheet::XCellRangeData> data(cellRange(*inside), UNO_QUERY_THROW);
        const auto rows = data->getDataArray();
        for (int r = 0; r < rows.getLength(); ++r)
            for (int c = 0; c < rows[r].getLength(); ++c)
                out[inside->top - rect.top + r][inside->left - rect.left + c] = fromAny(rows[r][c]);
        return out;
    });
}

// A grid of equal rows is written with one setDataArray call. A ragged grid is written row by row,
// each row only as wide as itself, and empty rows are skipped, leaving their cells untouched. An
// empty grid, or one whose rows are all empty, writes nothing. For example, {{1,2},{3}} at B2
// writes B2:C2 and then B3 alone, so C3 keeps its value.
void CalcSheet::write(int row, int column, const Grid& values) {
    doc_->change("Range.Value", [&] {
        doc_->requireWritable();
        if (values.empty()) return;
        size_t width = 0;
        for (const auto& r : values) width = std::max(width, r.size());
        if (width == 0) return;
        const bool ragged = std::any_of(values.begin(), values.end(),
                                        [&](const Row& r) { return r.size() != width; });
        // A block that does not fit on the sheet from its corner fails before that block is
        // written.
        auto put = [&](int top, const Grid& block, size_t columns) {
            std::vector<Sequence<Any>> rows;
            rows.reserve(block.size());
            for (const auto& r : block) {
                std::vector<Any> cells;
                cells.reserve(columns);
                for (const auto& v : r) cells.push_back(toAny(v));
                rows.emplace_back(cells.data(), static_cast<sal_Int32>(cells.size()));
            }
            const CellRect rect{top, column, top + static_cast<int>(block.size()) - 1,
                                column + static_cast<int>(columns) - 1};
            // clamp(rect) != rect catches a block that overhangs the bottom or the right edge.
            if (rect.top < 1 || rect.left < 1 || clamp(rect) != rect)
                fail(errors::Application,
                     QStringLiteral("The values do not fit on the sheet at %1.")
                         .arg(formatAddress(rect)));
            Reference<css::sheet::XCellRangeData> data(cellRange(rect), UNO_QUERY_THROW);
            data->setDataArray(
                Sequence<Sequence<Any>>(rows.data(), static_cast<sal_Int32>(rows.size())));
        };
        // Rows of different lengths go one by one, so no cell beyond a row is touched.
        if (!ragged) {
            put(row, values, width);
        } else {
            for (size_t i = 0; i < values.size(); ++i)
                if (!values[i].empty())
                    put(row + static_cast<int>(i), Grid{values[i]}, values[i].size());
        }
    });
}

// Clears values, dates, texts, comments and formulas while keeping formats. An area wholly off the
// sheet does nothing.
void CalcSheet::clearContents(const CellRect& rect) {
    doc_->change("Range.ClearContents", [&] {
        doc_->requireWritable();
        auto inside = clamp(rect);
        if (!inside) return;
        using namespace css::sheet::CellFlags;
        Reference<css::sheet::XSheetOperation>(cellRange(*inside), UNO_QUERY_THROW)
            ->clearContents(VALUE | DATETIME | STRING | ANNOTATION | FORMULA);
    });
}

void CalcSheet::clear(const CellRect& rect) {
    doc_->change("Range.Clear", [&] {
        doc_->requireWritable();
        auto inside = clamp(rect);
        if (!inside) return;
        using namespace css::sheet::CellFlags;
        // Unlike clearContents, this also drops hard formatting, styles and text attributes.
        Reference<css::sheet::XSheetOperation>(cellRange(*inside), UNO_QUERY_THROW)
            ->clearContents(VALUE | DATETIME | STRING | ANNOTATION | FORMULA | HARDATTR | STYLES |
                            EDITATTR | FORMATTED);
    });
}

// Each area deletes whole rows and its columns are ignored; areas wholly off the sheet are
// skipped.
void CalcSheet::deleteRows(const std::vector<CellRect>& areas) {
    doc_->change("Range.Delete", [&] {
        doc_->requireWritable();
        // Bottom area first, so the row numbers of the areas above stay valid.
        std::vector<CellRect> sorted = areas;
        // With areas at rows 2-3 and rows 5-6, rows 5-6 are removed first, so rows 2-3 still name
        // the rows that were given.
        std::sort(sorted.begin(), sorted.end(),
                  [](const CellRect& a, const CellRect& b) { return a.top > b.top; });
        Reference<css::sheet::XCellRangeMovement> move(sheet_, UNO_QUERY_THROW);
        const auto sheetIndex = static_cast<sal_Int16>(zeroBasedIndex());
        const int columns = doc_->sheetSize().second;
        for (const auto& a : sorted) {
            auto inside = clamp(CellRect{a.top, 1, a.bottom, 1});
            if (!inside) continue;
            // The address is 0-based and spans every column: rows 5 to 6 become start row 4 and
            // end row 5.
            move->removeRange(css::table::CellRangeAddress(sheetIndex, 0, inside->top - 1,
                                                           columns - 1, inside->bottom - 1),
                              css::sheet::CellDeleteMode_ROWS);
        }
    });
}

// Looks up the cell's format key. The standard format of that format's own locale reads as
// General; any other format returns its code as Calc stores it.
QString CalcSheet::numberFormat(int row, int column) const {
    return guarded(session(), "Range.NumberFormat", [&] {
        const auto key =
            property<sal_Int32>(cellRange(CellRect{row, column, row, column}), "NumberFormat");
        Reference<css::util::XNumberFormatsSupplier> supplier(doc_->doc, UNO_QUERY_THROW);
        auto formats = supplier->getNumberFormats();
        auto format = formats->getByKey(key);
        css::lang::Locale locale;
        format->getPropertyValue(ous("Locale")) >>= locale;
        Reference<css::util::XNumberFormatTypes> types(formats, UNO_QUERY_THROW);
        if (types->getStandardIndex(locale) == key) return QStringLiteral("General");
        OUString code;
        format->getPropertyValue(ous("FormatString")) >>= code;
        return qs(code);
    });
}

void CalcSheet::setNumberFormat(const CellRect& rect, const QString& format) {
    doc_->change("Range.NumberFormat", [&] {
        doc_->requireWritable();
        auto inside = clamp(rect);
        if (!inside) return;
        const auto& formats = doc_->numberFormats();
        sal_Int32 key = -1;
        // General maps to the standard format of the English locale.
        if (format.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) {
            key = Reference<css::util::XNumberFormatTypes>(formats, UNO_QUERY_THROW)
                      ->getStandardIndex(formatLocale());
        } else {
            // Any other code is looked up as written in English and added only when Calc has no
            // key for it, so each code is added at most once.
            key = formats->queryKey(ous(format), formatLocale(), false);
            if (key < 0) key = formats->addNew(ous(format), formatLocale());
        }
        // One property write sets the key on the whole trimmed area.
        props(cellRange(*inside))->setPropertyValue(ous("NumberFormat"), Any(key));
    });
}

// Spans the used area with a cursor. A one-cell result whose cell holds nothing is taken to mean
// the sheet is empty, and the call returns no range.
std::optional<CellRect> CalcSheet::usedRange() const {
    return guarded(session(), "UsedRange", [&]() -> std::optional<CellRect> {
        auto cursor = need(sheet_->createCursor());
        Reference<css::sheet::XUsedAreaCursor> used(cursor, UNO_QUERY_THROW);
        used->gotoStartOfUsedArea(false);
        used->gotoEndOfUsedArea(true);
        const auto a = Reference<css::sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)
                           ->getRangeAddress();
        const CellRect r{a.StartRow + 1, a.StartColumn + 1, a.EndRow + 1, a.EndColumn + 1};
        if (r.rows() == 1 && r.columns() == 1 &&
            need(sheet_->getCellByPosition(a.StartColumn, a.StartRow))->getType() ==
                css::table::CellContentType_EMPTY)
            return std::nullopt;
        return r;
    });
}

CellRect CalcSheet::currentRegion(int row, int column) const {
    return guarded(session(), "CurrentRegion", [&] {
        Reference<css::sheet::XSheetCellRange> start(cellRange(CellRect{row, column, row, column}),
                                                     UNO_QUERY_THROW);
        // collapseToCurrentRegion grows the cursor from the cell to the block of filled cells
        // around it, bounded by empty rows and columns.
        auto cursor = need(sheet_->createCursorByRange(start));
        cursor->collapseToCurrentRegion();
        const auto a = Reference<css::sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)
                           ->getRangeAddress();
        const CellRect region{a.StartRow + 1, a.StartColumn + 1, a.EndRow + 1, a.EndColumn + 1};
        // Right of the columns Calc has filled, an empty cell's region comes back as another
        // cell: the cell alone is its region.
        if (!region.contains(row, column)) return CellRect{row, column, row, column};
        return region;
    });
}

// An empty list selects nothing. A single area is selected directly, so an area off the sheet
// fails through cellRange. Several areas are gathered into one SheetCellRanges, where areas wholly
// off the sheet are skipped and overhangs are trimmed.
void CalcSheet::selectRange(const std::vector<CellRect>& areas) {
    guarded(session(), "Range.Select", [&] {
        if (areas.empty()) return;
        // As with charts, the view must already be on this sheet; selecting never moves it.
        if (!isActive())
            fail(errors::Application, QStringLiteral("Select method of Range class failed"));
        if (areas.size() == 1) {
            doc_->select(Any(cellRange(areas.front())));
            return;
        }
        Reference<css::lang::XMultiServiceFactory> factory(doc_->doc, UNO_QUERY_THROW);
        Reference<css::sheet::XSheetCellRangeContainer> ranges(
            factory->createInstance(ous("com.sun.star.sheet.SheetCellRanges")), UNO_QUERY_THROW);
        const auto sheetIndex = static_cast<sal_Int16>(zeroBasedIndex());
        for (const auto& a : areas) {
            auto r = clamp(a);
            if (!r) continue;
            ranges->addRangeAddress(
                css::table::CellRangeAddress(sheetIndex, r->left - 1, r->top - 1, r->right - 1,
                                             r->bottom - 1),
                false);
        }
        doc_->select(Any(ranges));
    });
}

void CalcSheet::copyRange(const CellRect& rect) {
    guarded(session(), "Range.Copy", [&] {
        doc_->copy(Any(cellRange(rect)), QStringLiteral("the range %1").arg(formatAddress(rect)));
    });
}

namespace {
// Calc has no picture of cells that take less than a pixel on screen. Their size.
css::awt::Size requireRoom(const Reference<css::table::XCellRange>& cells, const CellRect& rect) {
    // Takes the range's size in hmm. Rounding to pixels works as in hmmToPixels, but without its
    // floor of 1, so hidden rows or columns that give a side of zero fail here.
    const auto size = property<css::awt::Size>(cells, "Size");
    auto pixels = [](sal_Int32 hmm) { return std::lround(hmm * 96.0 / 2540.0); };
    if (pixels(size.Width) < 1 || pixels(size.Height) < 1)
        fail(errors::Application,
             QStringLiteral("The range %1 takes no room on the sheet (its rows or columns "
                            "are hidden), so it has no picture.")
                 .arg(formatAddress(rect)));
    return size;
}
}  // namespace

// LibreOffice's copy of a range carries its pictures too.
void CalcSheet::copyRangePicture(const CellRect& rect) {
    // The same clipboard copy as copyRange, refused first when the range has no room for a
    // picture.
    guarded(session(), "Range.CopyPicture", [&] {
        const auto cells = cellRange(rect);
        requireRoom(cells, rect);
        doc_->copy(Any(cells), QStringLiteral("the range %1").arg(formatAddress(rect)));
    });
}

// A copy of the cells offers their metafile, a vector drawing of the cells as they show. The
// graphic provider does not write it out again (it writes nothing), but a graphic shape that
// holds it, for the moment of its export, is drawn by GraphicExportFilter as SVG or at any size.
Picture CalcSheet::rangePicture(const CellRect& rect, const PictureRequest& request) {
    // The order is: copy to the clipboard, take the metafile flavour, turn it into a graphic, and
    // put it on a temporary graphic shape sized like the range on this sheet's draw page. The same
    // export used for charts then gives the picture. The clipboard keeps the range copy
    // afterwards.
    return guarded(session(), "Range.Picture", [&] {
        const QString failed =
            QStringLiteral("LibreOffice gave no picture of the range %1.").arg(formatAddress(rect));
        const auto cells = cellRange(rect);
        const auto size = requireRoom(cells, rect);
        doc_->copy(Any(cells), QStringLiteral("the range %1").arg(formatAddress(rect)));
        auto contents = need(session().clipboardContents());
        Sequence<sal_Int8> metafile;
        // The first flavour whose MIME type starts with the metafile type is taken, whatever
        // parameters follow it.
        for (const auto& f : contents->getTransferDataFlavors())
            if (f.MimeType.startsWith(ous("application/x-openoffice-gdimetafile"))) {
                contents->getTransferData(f) >>= metafile;
                break;
            }
        if (!metafile.hasElements()) fail(errors::Application, failed);
        const auto graphic =
            css::graphic::GraphicProvider::create(session().context())
                ->queryGraphic(sequence({named(
                    "InputStream", Any(css::io::SequenceInputStream::createStreamFromSequence(
                                       session().context(), metafile)))}));
        if (!graphic.is()) fail(errors::Application, failed);
        Reference<css::lang::XMultiServiceFactory> factory(doc_->doc, UNO_QUERY_THROW);
        Reference<css::drawing::XShape> shape(
            factory->createInstance(ous("com.sun.star.drawing.GraphicObjectShape")),
            UNO_QUERY_THROW);
        Reference<css::drawing::XDrawPageSupplier> dps(sheet_, UNO_QUERY_THROW);
        Reference<css::drawing::XShapes> page(dps->getDrawPage(), UNO_QUERY_THROW);
        // From here on, every exit removes the shape again, whether the export succeeds or throws.
        page->add(shape);
        Picture picture;
        try {
            props(shape)->setPropertyValue(ous("Graphic"), Any(graphic));
            // Sized to the range in hmm, so the picture's on-screen size matches the cells.
            shape->setSize(size);
            picture = shapePicture(session(), shape, request);
        } catch (...) {
            page->remove(shape);
            throw;
        }
        page->remove(shape);
        // A failed export gives an empty picture, which is reported with the range's address.
        if (picture.isNull()) fail(errors::Application, failed);
        return picture;
    });
}

// ---- what the file exports add

QRectF CalcSheet::rangeGeometry(const CellRect& rect) const {
    // Position and Size come in hmm and are converted to points: a range at X 2540 hmm is 72
    // points from the left.
    return guarded(session(), "Range.Left", [&] {
        // Hidden rows and columns take no room, in Calc as in the other office.
        auto range = cellRange(rect);
        const auto at = property<css::awt::Point>(range, "Position");
        const auto size = property<css::awt::Size>(range, "Size");
        return QRectF(at.X * PointsPerHmm, at.Y * PointsPerHmm, size.Width * PointsPerHmm,
                      size.Height * PointsPerHmm);
    });
}

std::shared_ptr<ChartObject> CalcSheet::addChartObject(double left, double top, double width,
                                                       double height) {
    return guarded(session(), "ChartObjects.Add", [&]() -> std::shared_ptr<ChartObject> {
        // Written as a negated conjunction so that NaN, whose comparisons are all false, fails
        // too, as do a negative position and a zero or negative size.
        if (!(left >= 0 && top >= 0 && width > 0 && height > 0))
            fail(errors::Application, QStringLiteral("Add method of ChartObjects class failed"));
        // Converts points to hmm: 72 points is 2540 hmm. Width and height are kept at no less than
        // 1 hmm.
        auto hmm = [](double points) {
            return static_cast<sal_Int32>(std::lround(points / PointsPerHmm));
        };
        // LibreOffice refuses a name that any embedded object of the document holds, as the
        // shape's name ("Chart 1" after an import) or as the object's own ("Object 1").
        std::unordered_set<QString> taken;
        // Collects names from every sheet's draw page, case-folded, taking each shape's own name
        // and its PersistName where it has one.
        Reference<css::container::XIndexAccess> all(doc_->sheets(), UNO_QUERY_THROW);
        for (int i = 0; i < all->getCount(); ++i) {
            Reference<css::drawing::XDrawPageSupplier> dps(all->getByIndex(i), UNO_QUERY_THROW);
            Reference<css::container::XIndexAccess> shapes(dps->getDrawPage(), UNO_QUERY_THROW);
            for (int k = 0; k < shapes->getCount(); ++k) {
                Reference<css::drawing::XShape> shape(shapes->getByIndex(k), UNO_QUERY);
                if (!shape.is()) continue;
                taken.insert(
                    qs(Reference<css::container::XNamed>(shape, UNO_QUERY_THROW)->getName())
                        .toCaseFolded());
                Reference<css::beans::XPropertySet> p(shape, UNO_QUERY);
                if (p.is() && p->getPropertySetInfo()->hasPropertyByName(ous("PersistName")))
                    taken.insert(qs(property<OUString>(shape, "PersistName")).toCaseFolded());
            }
        }
        // Numbering starts after this sheet's chart count. With 2 charts, Chart 3 is tried first,
        // then Chart 4 and so on, until no shape or object of the document holds the name.
        int n = static_cast<int>(chartShapes().size()) + 1;
        QString name;
        do name = QStringLiteral("Chart %1").arg(n++);
        while (taken.contains(name.toCaseFolded()));
        auto charts =
            Reference<css::table::XTableChartsSupplier>(sheet_, UNO_QUERY_THROW)->getCharts();
        // Created with an empty list of data ranges and no row or column headers.
        charts->addNewByName(ous(name),
                             css::awt::Rectangle(hmm(left), hmm(top), std::max(1, hmm(width)),
                                                 std::max(1, hmm(height))),
                             {}, false, false);
        // The new chart is found by a PersistName equal to the name given. When none turns up, the
        // call fails.
        for (const auto& [shape, shapeName] : chartShapes())
            if (property<OUString>(shape, "PersistName") == ous(name))
                return std::make_shared<CalcChartObject>(self(), shape, shapeName);
        fail(errors::Application, QStringLiteral("Add method of ChartObjects class failed"));
    });
}

void CalcSheet::setFontColorIndex(const CellRect& rect, int index) {
    doc_->change("Font.ColorIndex", [&] {
        doc_->requireWritable();
        // Only ColorIndex 1 to 56 is accepted; index 1 takes the palette's first entry.
        if (index < 1 || index > 56)
            fail(errors::Application, QStringLiteral("Unable to set the ColorIndex property"));
        props(cellRange(rect))->setPropertyValue(ous("CharColor"), Any(Palette[index - 1]));
    });
}

// Does nothing and returns null unless this sheet is both shown and in view. Otherwise it
// activates and returns the nearest visible sheet after this one, or failing that before it, and
// fails with the caller's message when there is none. For example, with sheets 1 to 4, this one
// being 2 and sheet 3 hidden, the choice is 4; with sheets 3 and 4 hidden, it is 1.
Reference<css::sheet::XSpreadsheet> CalcSheet::leaveIfActive(const QString& failed) {
    if (!shown() || !isActive()) return {};
    Reference<css::container::XIndexAccess> all(doc_->sheets(), UNO_QUERY_THROW);
    const int self = zeroBasedIndex();
    const int n = all->getCount();
    Reference<css::sheet::XSpreadsheet> next;
    // The inner loop stops once a sheet is found, so the backward pass only searches when the
    // forward one found nothing.
    for (int step : {1, -1}) {
        for (int i = self + step; !next.is() && i >= 0 && i < n; i += step) {
            Reference<css::sheet::XSpreadsheet> candidate(all->getByIndex(i), UNO_QUERY_THROW);
            if (property<bool>(candidate, "IsVisible")) next = candidate;
        }
    }
    if (!next.is()) fail(errors::Application, failed);
    doc_->activate(next);
    return next;
}

// Refused on a protected workbook, and when this is the last visible sheet; a hidden sheet may go
// whenever the workbook is not protected.
void CalcSheet::remove() {
    // Recorded, as an insertion is: see CalcBook::addWorksheet.
    guarded(session(), "Sheet.Delete", [&] {
        doc_->requireWritable();
        const QString failed = QStringLiteral("Delete method of Worksheet class failed");
        if (Reference<css::util::XProtectable>(doc_->doc, UNO_QUERY_THROW)->isProtected())
            fail(errors::Application, failed);
        // A workbook keeps at least one visible sheet.
        if (shown()) {
            Reference<css::container::XIndexAccess> all(doc_->sheets(), UNO_QUERY_THROW);
            bool other = false;
            for (int i = 0; i < all->getCount() && !other; ++i)
                other = i != zeroBasedIndex() &&
                        property<bool>(
                            Reference<css::uno::XInterface>(all->getByIndex(i), UNO_QUERY_THROW),
                            "IsVisible");
            if (!other) fail(errors::Application, failed);
        }
        // The view moves off first. The sheet it lands on is kept so the view can be put back
        // there once Calc has removed this sheet.
        const auto next = leaveIfActive(failed);
        // The name is read before removal, since the sheet is removed by name.
        const OUString name = unoNamed()->getName();
        doc_->sheets()->removeByName(name);
        ++doc_->changes;
        // Calc's view jumps to another sheet of its choice when one is removed.
        if (next.is()) doc_->activate(next);
    });
}

// Rows first to last, 1-based. A start below 1 or an end before the start fails. A span wholly off
// the sheet does nothing, and one running past the sheet is trimmed. All rows of the span are set
// at once, through the rows of a one-column range.
void CalcSheet::setRowsHidden(int first, int last, bool hidden) {
    doc_->change("EntireRow.Hidden", [&] {
        doc_->requireWritable();
        if (first < 1 || last < first)
            fail(errors::Application,
                 QStringLiteral("Application-defined or object-defined error"));
        auto inside = clamp(CellRect{first, 1, last, 1});
        if (!inside) return;
        Reference<css::table::XColumnRowRange> crr(cellRange(*inside), UNO_QUERY_THROW);
        props(crr->getRows())->setPropertyValue(ous("IsVisible"), Any(!hidden));
    });
}

// Columns follow the same rules as rows, through the columns of a one-row range.
void CalcSheet::setColumnsHidden(int first, int last, bool hidden) {
    doc_->change("EntireColumn.Hidden", [&] {
        doc_->requireWritable();
        if (first < 1 || last < first)
            fail(errors::Application,
                 QStringLiteral("Application-defined or object-defined error"));
        auto inside = clamp(CellRect{1, first, 1, last});
        if (!inside) return;
        Reference<css::table::XColumnRowRange> crr(cellRange(*inside), UNO_QUERY_THROW);
        props(crr->getColumns())->setPropertyValue(ous("IsVisible"), Any(!hidden));
    });
}

// A row off the sheet fails through cellRange; a row inside it reads the IsVisible of the whole
// row.
bool CalcSheet::rowVisible(int row) const {
    Reference<css::table::XColumnRowRange> crr(cellRange(CellRect{row, 1, row, 1}),
                                               UNO_QUERY_THROW);
    return property<bool>(crr->getRows(), "IsVisible");
}

bool CalcSheet::columnVisible(int column) const {
    Reference<css::table::XColumnRowRange> crr(cellRange(CellRect{1, column, 1, column}),
                                               UNO_QUERY_THROW);
    return property<bool>(crr->getColumns(), "IsVisible");
}

}  // namespace office::libreoffice
