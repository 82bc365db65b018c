/*
 * Turns office pictures into bitmaps and writes them as PNG, GIF, JPEG, BMP or TIFF. Vector
 * pictures are rendered from their SVG at a chosen resolution. They are sized from the root
 * element's width, height and viewBox, so the physical size matches the office's. Bitmaps are used
 * as they come, with the office's PNG bytes kept alongside. Saving a PNG reuses those bytes with a
 * fresh resolution chunk. Other formats are encoded in memory, flattened onto white where the
 * format has no transparency, and written to the file in one piece.
 */
#include "imaging/Image.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <optional>

#include <zlib.h>

#include "imaging/Gif.h"
#include "platform/Files.h"

namespace imaging {

namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr double kScreenDpi = 96.0;

// An SVG length in inches, by the CSS units (96 px to the inch); nothing for relative units.
std::optional<double> lengthInches(QStringView text) {
    // Units match case-sensitively; em, ex or percent fail the match and give nothing.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*([+]?[0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)\s*(px|pt|pc|mm|cm|in)?\s*$)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const double value = match.captured(1).toDouble();
    const QString unit = match.captured(2);
    // A bare number counts as pixels: 192 gives two inches, 72pt gives one inch, and 25.4mm gives
    // one inch.
    if (unit.isEmpty() || unit == u"px") return value / kScreenDpi;
    if (unit == u"pt") return value / 72.0;
    if (unit == u"pc") return value / 6.0;
    if (unit == u"mm") return value / 25.4;
    if (unit == u"cm") return value / 2.54;
    return value;  // in
}

// The size the picture is meant to have, in inches. Read from the root element because Qt's
// renderer turns absolute units into pixels at 90 dpi, where CSS and the offices use 96.
QSizeF nominalInches(const QByteArray& svg, const QSvgRenderer& renderer) {
    QXmlStreamReader xml(svg);
    while (!xml.atEnd() && !xml.isStartElement()) xml.readNext();
    std::optional<double> width, height;
    QSizeF viewBox;
    if (xml.isStartElement()) {
        const auto attributes = xml.attributes();
        width = lengthInches(attributes.value(QLatin1String("width")));
        height = lengthInches(attributes.value(QLatin1String("height")));
        const auto box =
            attributes.value(QLatin1String("viewBox"))
                .toString()
                .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
        // For a viewBox of 0 0 200 100 this keeps 200 by 100, the last two numbers.
        if (box.size() == 4) viewBox = QSizeF(box[2].toDouble(), box[3].toDouble());
    }
    // With one length and a viewBox, the other side follows the viewBox's proportion: width 2in
    // with the viewBox above gives 2 by 1 inches. With neither length, viewBox units count as
    // pixels.
    if (width && height) return {*width, *height};
    if (viewBox.width() > 0 && viewBox.height() > 0) {
        const double aspect = viewBox.height() / viewBox.width();
        if (width) return {*width, *width * aspect};
        if (height) return {*height / aspect, *height};
        return viewBox / kScreenDpi;
    }
    return QSizeF(renderer.defaultSize()) / kScreenDpi;
}

Image renderSvg(const QByteArray& svg, double dpi) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return {};
    const QSizeF inches = nominalInches(svg, renderer);
    // The negated test also refuses NaN sizes.
    if (!(inches.width() > 0 && inches.height() > 0)) return {};
    const double longest = std::max(inches.width(), inches.height()) * dpi;
    // Lowers the resolution so that the longest side is at most kMaxRenderSide pixels, keeping the
    // proportions.
    if (longest > kMaxRenderSide) dpi *= kMaxRenderSide / longest;
    // 2 by 1 inches at 192 dpi gives 384 by 192 pixels, with at least one pixel per side.
    const QSize pixels(std::max(1, int(std::lround(inches.width() * dpi))),
                       std::max(1, int(std::lround(inches.height() * dpi))));
    QImage bitmap(pixels, QImage::Format_RGB32);
    if (bitmap.isNull()) return {};
    // Format_RGB32 has no transparency, so the background is filled white before drawing.
    bitmap.fill(Qt::white);
    // The pixel size was rounded; the resolution follows it so the nominal size stays exact.
    bitmap.setDotsPerMeterX(int(std::lround(pixels.width() / inches.width() / kMetresPerInch)));
    bitmap.setDotsPerMeterY(int(std::lround(pixels.height() / inches.height() / kMetresPerInch)));
    QPainter painter(&bitmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    return Image(bitmap);
}

QImage onWhite(const QImage& image) {
    // An opaque image comes back unchanged; a transparent one is painted onto white, keeping its
    // resolution.
    if (!image.hasAlphaChannel()) return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    if (flat.isNull()) return flat;
    flat.setDotsPerMeterX(image.dotsPerMeterX());
    flat.setDotsPerMeterY(image.dotsPerMeterY());
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

double dpiOf(int dotsPerMetre) {
    // No stored resolution means 96 dpi; 3780 dots per metre gives about 96.01.
    return dotsPerMetre > 0 ? dotsPerMetre * kMetresPerInch : kScreenDpi;
}

const char* qtFormatName(Format format) {
    switch (format) {
        case Format::Png:
            return "png";
        case Format::Gif:
            return "gif";
        case Format::Jpeg:
            return "jpeg";
        case Format::Bmp:
            return "bmp";
        case Format::Tiff:
            return "tiff";
    }
    return "";
}

// A PNG file's bytes with a physical-size chunk that says `image`'s resolution, in place of the
// one it had; empty when they are not a PNG file.
QByteArray withResolution(const QByteArray& png, const QImage& image) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    // Bytes that do not start with the PNG signature, including an empty m_png, give an empty
    // result, and save then encodes with Qt instead.
    if (!png.startsWith(signature)) return {};
    // A chunk is its data length as four big-endian bytes, then the type, the data, and a CRC-32
    // over the type and data.
    auto chunk = [](const QByteArray& type, const QByteArray& data) {
        QByteArray out(4, '\0');
        qToBigEndian<quint32>(quint32(data.size()), out.data());
        const QByteArray body = type + data;
        out += body;
        QByteArray crc(4, '\0');
        qToBigEndian<quint32>(
            quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))),
            crc.data());
        return out + crc;
    };
    QByteArray phys(9, '\1');  // the unit, the last byte: metres
    qToBigEndian<quint32>(quint32(image.dotsPerMeterX()), phys.data());
    qToBigEndian<quint32>(quint32(image.dotsPerMeterY()), phys.data() + 4);

    QByteArray out = signature;
    // Walks the chunks one by one, each taking its length plus 12 bytes for the length, type and
    // CRC. Any old pHYs is dropped, and the new one is placed right after IHDR.
    for (qsizetype at = signature.size(); at + 12 <= png.size();) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        // A length that would run past the end gives an empty result, never a cut-off file.
        if (length > png.size() - at - 12) return {};
        const QByteArray type = png.mid(at + 4, 4);
        if (type != "pHYs") out += png.mid(at, length + 12);
        if (type == "IHDR") out += chunk("pHYs", phys);
        at += length + 12;
    }
    return out;
}

SaveResult writeWithQt(QIODevice& device, const QImage& image, Format format) {
    QImageWriter writer(&device, qtFormatName(format));
    if (format == Format::Jpeg) writer.setQuality(kJpegQuality);
    // Lossless LZW keeps TIFF files of charts small.
    if (format == Format::Tiff) writer.setCompression(1);
    if (!writer.write(image)) return {false, writer.errorString()};
    return {true, {}};
}

}  // namespace

QString extension(Format format) {
    switch (format) {
        case Format::Png:
            return QStringLiteral(".png");
        case Format::Gif:
            return QStringLiteral(".gif");
        case Format::Jpeg:
            return QStringLiteral(".jpg");
        case Format::Bmp:
            return QStringLiteral(".bmp");
        case Format::Tiff:
            return QStringLiteral(".tiff");
    }
    return {};
}

// Writing TIFF needs Qt's image formats plugin; save checks for it before encoding.
bool tiffAvailable() {
    return QImageWriter::supportedImageFormats().contains("tiff");
}

// Gives the size in points. For a vector picture that is its nominal inches times 72; for a bitmap
// it is pixels over resolution, so 192 pixels at 96 dpi gives 144.
QSizeF nominalSize(const office::Picture& picture) {
    if (picture.isVector()) {
        QSvgRenderer renderer(picture.svg);
        if (renderer.isValid()) return nominalInches(picture.svg, renderer) * 72.0;
    }
    const Image image(picture.bitmap);
    if (image.isNull()) return {};
    return {image.width(), image.height()};
}

Image::Image(QImage bitmap) : m_bitmap(std::move(bitmap)) {}

Image Image::fromPicture(const office::Picture& picture, double dpi) {
    // A dpi of zero or less skips rendering, and a failed render also falls back to the bitmap.
    if (picture.isVector() && dpi > 0) {
        Image rendered = renderSvg(picture.svg, dpi);
        if (!rendered.isNull()) return rendered;
    }
    Image image(picture.bitmap);
    // The office's PNG bytes are kept only for the bitmap path, so a rendered SVG is always
    // encoded anew.
    if (!image.isNull()) image.m_png = picture.png;
    return image;
}

Image Image::fromClipboard(const office::Clipboard& clipboard, double dpi) {
    using office::Clipboard;
    // The metafile is tried before the bitmap. A format that yields no image moves on to the next
    // one.
    for (const auto format : {Clipboard::Format::Metafile, Clipboard::Format::Bitmap}) {
        if (!clipboard.hasFormat(format)) continue;
        if (const auto picture = clipboard.picture(format)) {
            const Image image = fromPicture(*picture, dpi);
            if (!image.isNull()) return image;
        }
    }
    return {};
}

Image Image::load(const QString& path) {
    QImageReader reader(path);
    return Image(reader.read());
}

double Image::dpiX() const {
    return dpiOf(m_bitmap.dotsPerMeterX());
}
double Image::dpiY() const {
    return dpiOf(m_bitmap.dotsPerMeterY());
}
double Image::width() const {
    return m_bitmap.width() * 72.0 / dpiX();
}
double Image::height() const {
    return m_bitmap.height() * 72.0 / dpiY();
}

SaveResult Image::save(const QString& path, Format format) const {
    if (isNull()) return {false, QStringLiteral("There is no image to save")};
    if (format == Format::Tiff && !tiffAvailable())
        return {false, QStringLiteral("Cannot write TIFF files: the Qt image formats plugin "
                                      "(qt6-image-formats-plugins) is not installed")};
    // A PNG with stored office bytes writes those bytes with the current resolution, without
    // re-encoding.
    if (const QByteArray png =
            format == Format::Png ? withResolution(m_png, m_bitmap) : QByteArray();
        !png.isEmpty()) {
        if (const QString why = platform::saveWhole(path, png); !why.isEmpty()) return {false, why};
        return {true, {}};
    }
    // These formats are flattened onto white first, so their transparent pixels come out white.
    const bool opaqueFormat =
        format == Format::Jpeg || format == Format::Bmp || format == Format::Gif;
    const QImage image = opaqueFormat ? onWhite(m_bitmap) : m_bitmap;
    if (image.isNull()) return {false, QStringLiteral("Out of memory preparing the image")};

    // Encoded in memory first: the file is then written in one piece, and checked whole.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const SaveResult result =
        format == Format::Gif ? writeGif(buffer, image) : writeWithQt(buffer, image, format);
    if (!result) return result;
    // A failed write returns the platform's reason in place of the encoder's success.
    if (const QString why = platform::saveWhole(path, bytes); !why.isEmpty()) return {false, why};
    return result;
}

}  // namespace imaging
