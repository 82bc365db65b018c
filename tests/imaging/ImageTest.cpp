/*
 * Tests imaging::Image, which holds a bitmap together with a size in points. Pictures are saved in
 * each Format, read back by Qt, by giflib through decodeGif and by libtiff's tiffinfo, then loaded
 * again with Image::load, whose width and height come from the stored resolution. Other tests
 * cover failed saves, which must leave no new file and keep an existing one, and the flattening of
 * transparency and the JPEG quality. They also cover Images built from an office::Picture or an
 * office::Clipboard, where an SVG vector is rendered at a resolution and a bitmap is taken as it
 * is.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <optional>

#include "imaging/Image.h"

namespace {

using imaging::Format;
using imaging::Image;

constexpr int kDotsPerMetre144 = 5669;  // 144 dpi

// Four flat quadrants: red, green / blue, white.
QImage quadrants(int width, int height) {
    // Odd sizes give the extra pixel to the right and lower halves; for example, a width of 33
    // gives 16 red columns and 17 green. The resolution is set so that loads can be checked in
    // points.
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMetre144);
    image.setDotsPerMeterY(kDotsPerMetre144);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    painter.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::white);
    return image;
}

// Returns the largest of the three channel differences, from 0 to 255; alpha is not compared.
int colourDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    // An unreadable or missing file gives an empty array, which differs from any expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QString& folder) {
    // Hidden entries are listed as well, so a leftover temporary file whose name starts with a dot
    // is still counted.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The pixels giflib itself decodes, as RGB.
QImage decodeGif(const QString& path, int* imageCount = nullptr, int* paletteSize = nullptr) {
    int error = 0;
    // Returns a null image when giflib cannot open the file or finds no frame, and writes the
    // counts only on success. Only the first frame is read, with its own colour map if it has one
    // and the global map otherwise. Its raster is one palette index per pixel, row after row,
    // placed from the canvas's top-left corner.
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
    if (!gif) return {};
    QImage image;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        const SavedImage& frame = gif->SavedImages[0];
        const ColorMapObject* map =
            frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
        image = QImage(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
        for (int y = 0; y < frame.ImageDesc.Height; ++y) {
            for (int x = 0; x < frame.ImageDesc.Width; ++x) {
                const GifColorType c = map->Colors[frame.RasterBits[y * frame.ImageDesc.Width + x]];
                image.setPixel(x, y, qRgb(c.Red, c.Green, c.Blue));
            }
        }
        if (imageCount) *imageCount = gif->ImageCount;
        if (paletteSize) *paletteSize = map->ColorCount;
    }
    DGifCloseFile(gif, &error);
    return image;
}

// Each test gets a fresh temporary folder, which QTemporaryDir removes with its contents when the
// fixture is destroyed.
class ImageTest : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(ImageTest, EachFormatDecodesWithItsSizeColoursAndResolution) {
    struct Case {
        Format format;
        QByteArray magic;
        int tolerance;         // JPEG is lossy
        bool keepsResolution;  // GIF stores no resolution
    };
    const Case cases[] = {
        {Format::Png, "\x89PNG", 0, true},        {Format::Gif, "GIF8", 0, false},
        {Format::Jpeg, "\xFF\xD8\xFF", 12, true}, {Format::Bmp, "BM", 0, true},
        {Format::Tiff, "II*", 0, true},
    };
    // The picture is 120 by 80 pixels at 144 dpi, so formats that store the resolution load as 120
    // * 72 / 144 = 60 by 40 points. GIF stores none and loads as 90 by 60, which is 120 * 72 / 96:
    // the numbers of a 96 dpi default.
    const Image image(quadrants(120, 80));
    for (const Case& c : cases) {
        const QString file = path(QStringLiteral("chart") + imaging::extension(c.format));
        SCOPED_TRACE(file.toStdString());
        const auto result = image.save(file, c.format);
        ASSERT_TRUE(result) << result.message.toStdString();
        EXPECT_TRUE(readAll(file).startsWith(c.magic));

        const QImage decoded = QImageReader(file).read();
        ASSERT_EQ(decoded.size(), QSize(120, 80));
        // Each probe sits at the centre of a quadrant, away from the edges where JPEG's loss blurs
        // neighbouring colours.
        const struct {
            QPoint at;
            QRgb colour;
        } probes[] = {{{30, 20}, qRgb(255, 0, 0)},
                      {{90, 20}, qRgb(0, 255, 0)},
                      {{30, 60}, qRgb(0, 0, 255)},
                      {{90, 60}, qRgb(255, 255, 255)}};
        for (const auto& probe : probes)
            EXPECT_LE(colourDistance(decoded.pixel(probe.at), probe.colour), c.tolerance);

        const Image loaded = Image::load(file);
        ASSERT_FALSE(loaded.isNull());
        EXPECT_NEAR(loaded.width(), c.keepsResolution ? 60.0 : 90.0, 0.1);
        EXPECT_NEAR(loaded.height(), c.keepsResolution ? 40.0 : 60.0, 0.1);
    }
    // Nothing but the five finished files: no temporary file is left over.
    EXPECT_EQ(entries(dir.path()).size(), 5);
}

TEST_F(ImageTest, GifDecodesWithGiflibExactlyForFewColours) {
    const QImage source = quadrants(33, 17);  // odd sizes catch row stride mistakes
    ASSERT_TRUE(Image(source).save(path("few.gif"), Format::Gif));
    int count = 0;
    const QImage decoded = decodeGif(path("few.gif"), &count);
    ASSERT_EQ(decoded.size(), source.size());
    EXPECT_EQ(count, 1);
    // With only four colours, the palette holds them all, so every pixel must decode to exactly
    // its source colour. A row stride error would shift the later rows.
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            ASSERT_EQ(decoded.pixel(x, y), source.pixel(x, y)) << x << "," << y;
}

TEST_F(ImageTest, GifOfManyColoursKeepsAPaletteOf256AndNearColours) {
    // Red follows x and green follows y, so the picture has 65536 colours and the encoder must
    // reduce them to a palette of at most 256. The check samples every fifth pixel in each
    // direction and allows a channel error of 40.
    QImage source(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) source.setPixel(x, y, qRgb(x, y, (x + y) / 2));
    ASSERT_TRUE(Image(source).save(path("many.gif"), Format::Gif));
    int palette = 0;
    const QImage decoded = decodeGif(path("many.gif"), nullptr, &palette);
    ASSERT_EQ(decoded.size(), source.size());
    EXPECT_LE(palette, 256);
    int worst = 0;
    for (int y = 0; y < 256; y += 5)
        for (int x = 0; x < 256; x += 5)
            worst = std::max(worst, colourDistance(decoded.pixel(x, y), source.pixel(x, y)));
    EXPECT_LE(worst, 40);
}

TEST_F(ImageTest, JpegIsWrittenAtQuality75) {
    // The quantisation tables are what the quality changes; compare them with Qt's own
    // encodings of the same picture.
    auto tables = [](const QByteArray& jpeg) {
        QByteArray all;
        for (qsizetype at = 2; at + 4 <= jpeg.size();) {
            if (uchar(jpeg[at]) != 0xFF) break;
            const uchar marker = uchar(jpeg[at + 1]);
            const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
            if (marker == 0xDB) all += jpeg.mid(at + 4, length - 2);
            if (marker == 0xDA) break;
            at += 2 + length;
        }
        return all;
    };
    auto encoded = [](const QImage& image, int quality) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        writer.write(image);
        return buffer.data();
    };
    const QImage source = quadrants(64, 64);
    ASSERT_TRUE(Image(source).save(path("q.jpg"), Format::Jpeg));
    const QByteArray saved = tables(readAll(path("q.jpg")));
    ASSERT_FALSE(saved.isEmpty());
    // Equal tables at 75, and different ones at 65 and 85, pin the quality to 75 rather than a
    // neighbour.
    EXPECT_EQ(saved, tables(encoded(source, 75)));
    EXPECT_NE(saved, tables(encoded(source, 85)));
    EXPECT_NE(saved, tables(encoded(source, 65)));
}

TEST_F(ImageTest, TransparencyIsFlattenedOnWhiteWhereTheFormatHasNoAlpha) {
    // Every pixel is fully transparent. PNG and TIFF must keep alpha 0, and the formats without
    // alpha must come out opaque and within 2 of white.
    QImage clear(16, 16, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const struct {
        Format format;
        bool keepsAlpha;
    } cases[] = {{Format::Png, true},
                 {Format::Tiff, true},
                 {Format::Jpeg, false},
                 {Format::Bmp, false},
                 {Format::Gif, false}};
    for (const auto& c : cases) {
        const QString file = path(QStringLiteral("clear") + imaging::extension(c.format));
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(Image(clear).save(file, c.format));
        const QImage decoded = QImageReader(file).read();
        ASSERT_FALSE(decoded.isNull());
        const QRgb pixel = decoded.pixel(8, 8);
        if (c.keepsAlpha) {
            EXPECT_EQ(qAlpha(pixel), 0);
        } else {
            EXPECT_EQ(qAlpha(pixel), 255);
            EXPECT_LE(colourDistance(pixel, qRgb(255, 255, 255)), 2);
        }
    }
}

TEST_F(ImageTest, TiffIsReadableByLibtiff) {
    const QString tiffinfo = QStandardPaths::findExecutable(QStringLiteral("tiffinfo"));
    // The check runs only where tiffinfo is installed. A zero exit and the width and length line
    // for 120 by 80 show that libtiff reads the file.
    if (tiffinfo.isEmpty()) GTEST_SKIP() << "tiffinfo (libtiff-tools) is not installed";
    ASSERT_TRUE(Image(quadrants(120, 80)).save(path("t.tiff"), Format::Tiff));
    QProcess process;
    process.start(tiffinfo, {path("t.tiff")});
    ASSERT_TRUE(process.waitForFinished());
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardOutput().contains("Image Width: 120 Image Length: 80"));
}

TEST_F(ImageTest, FailedSavesLeaveNoFileAndKeepTheExistingOne) {
    const Image image(quadrants(20, 20));
    for (const Format format :
         {Format::Png, Format::Gif, Format::Jpeg, Format::Bmp, Format::Tiff}) {
        // The folder "missing" is never created, so the target cannot be opened in any format. The
        // result must carry a message, and no file may appear. A null Image cannot be saved
        // either.
        const QString file = path(QStringLiteral("missing/x") + imaging::extension(format));
        const auto result = image.save(file, format);
        EXPECT_FALSE(result) << file.toStdString();
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_FALSE(QFile::exists(file));
    }
    EXPECT_FALSE(Image().save(path("null.png"), Format::Png));
    EXPECT_FALSE(QFile::exists(path("null.png")));

    // Wider than JPEG and GIF allow: the encoder fails after the file was opened.
    const Image tooWide(QImage(70000, 1, QImage::Format_RGB32));
    for (const Format format : {Format::Jpeg, Format::Gif}) {
        const QString file = path(QStringLiteral("kept") + imaging::extension(format));
        {
            QFile existing(file);
            ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
            existing.write("previous");
        }
        EXPECT_FALSE(tooWide.save(file, format)) << file.toStdString();
        EXPECT_EQ(readAll(file), "previous");
    }
    // Only the two "kept" files remain: the failed saves left neither their targets nor any
    // temporary file.
    EXPECT_EQ(entries(dir.path()).size(), 2);
}

TEST_F(ImageTest, SaveIntoAReadOnlyFolderFails) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    const QString folder = path("locked");
    // The folder is set to read and execute only, so nothing can be created inside it. Write
    // permission is given back at the end so that QTemporaryDir can remove the folder.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(Image(quadrants(8, 8)).save(folder + "/x.png", Format::Png));
    EXPECT_TRUE(entries(folder).isEmpty());
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(ImageTest, LoadOfAnUnreadableFileIsNull) {
    QFile garbage(path("garbage.png"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not an image at all");
    garbage.close();
    EXPECT_TRUE(Image::load(path("garbage.png")).isNull());
    EXPECT_TRUE(Image::load(path("absent.png")).isNull());
}

TEST(ImageFromPicture, BitmapIsTakenAsIsAtItsOwnResolution) {
    QImage bitmap = quadrants(300, 150);
    // 300 by 150 pixels at 96 dpi are 300 * 72 / 96 = 225 by 112.5 points, and the bitmap itself
    // must come through unchanged.
    bitmap.setDotsPerMeterX(3780);  // 96 dpi, a screen bitmap
    bitmap.setDotsPerMeterY(3780);
    const Image image = Image::fromPicture(office::Picture{bitmap, {}});
    EXPECT_EQ(image.bitmap(), bitmap);
    EXPECT_NEAR(image.width(), 225.0, 0.1);
    EXPECT_NEAR(image.height(), 112.5, 0.1);
    EXPECT_TRUE(Image::fromPicture(office::Picture{}).isNull());
}

// The office's own PNG of a bitmap is written as it came, with the bitmap's resolution in place
// of the one the office wrote (LibreOffice's says 96 dpi at any pixel size); bytes that are not
// a PNG are encoded again from the bitmap.
TEST_F(ImageTest, TheOfficesPngIsWrittenWithTheBitmapsResolution) {
    QImage office = quadrants(300, 150);
    office.setText(QStringLiteral("Software"), QStringLiteral("the office"));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(office.save(&buffer, "PNG"));  // at 96 dpi
    QImage bitmap = quadrants(300, 150);
    bitmap.setDotsPerMeterX(7559);  // 192 dpi: twice the screen's pixels
    bitmap.setDotsPerMeterY(7559);
    struct Case {
        const char* what;
        QByteArray png;
        bool asItCame;
    };
    // The second case's bytes do not form a PNG, so the file must be encoded again from the
    // bitmap, and the office's text chunk is absent.
    const Case cases[] = {{"a PNG", png, true}, {"not a PNG", "\x89PNX junk", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Image::fromPicture(office::Picture{bitmap, {}, c.png})
                        .save(path("chart.png"), Format::Png));
        QFile file(path("chart.png"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        // There must be exactly one pHYs chunk: the bitmap's 7559 dots per metre replace the
        // office's resolution rather than sitting beside it.
        EXPECT_EQ(written.count("pHYs"), 1);
        EXPECT_EQ(written.contains("the office"), c.asItCame);
        const QImage read = QImage::fromData(written, "PNG");
        EXPECT_EQ(read.convertToFormat(bitmap.format()), bitmap);
        EXPECT_EQ(read.dotsPerMeterX(), 7559);
        EXPECT_EQ(read.dotsPerMeterY(), 7559);
    }
}

TEST(ImageFromPicture, VectorRendersAtTheResolutionOverItsNominalSize) {
    struct Case {
        const char* root;  // attributes of the svg element
        double userWidth;  // the user space the left-half rectangle is drawn in
        double userHeight;
        double dpi;
        QSize pixels;
        QSizeF points;
    };
    // Worked from the cases: 10cm is 3.937 inches, so at 192 dpi it is 756 pixels and 283.46
    // points. A width without a unit counts 96 to the inch: 480 is 5 inches, which is 960 pixels
    // at 192 dpi and 360 points. A viewBox alone is measured the same way. With one side given,
    // the other follows the viewBox's aspect: 6in over 300 by 100 makes 2in, which is 600 by 200
    // pixels at 100 dpi.
    const Case cases[] = {
        {R"(width="4in" height="2in" viewBox="0 0 200 100")",
         200,
         100,
         150,
         {600, 300},
         {288, 144}},
        {R"(width="10cm" height="5cm" viewBox="0 0 200 100")",
         200,
         100,
         192,
         {756, 378},
         {283.46, 141.73}},
        {R"(width="72pt" height="36pt" viewBox="0 0 200 100")", 200, 100, 192, {192, 96}, {72, 36}},
        {R"(width="480" height="240")", 480, 240, 192, {960, 480}, {360, 180}},
        {R"(viewBox="0 0 300 100")", 300, 100, 192, {600, 200}, {225, 75}},
        {R"(width="6in" viewBox="0 0 300 100")", 300, 100, 100, {600, 200}, {432, 144}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        // The rectangle fills the left half of user space, so a quarter of the way across must be
        // red and three quarters white. The empty rest is painted opaque white, with no alpha
        // channel left.
        const QByteArray svg =
            QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" %1>)"
                           R"(<rect x="0" y="0" width="%2" height="%3" fill="#ff0000"/></svg>)")
                .arg(QLatin1String(c.root))
                .arg(c.userWidth / 2)
                .arg(c.userHeight)
                .toUtf8();
        const Image image = Image::fromPicture(office::Picture{{}, svg}, c.dpi);
        ASSERT_EQ(image.bitmap().size(), c.pixels);
        EXPECT_NEAR(image.width(), c.points.width(), 0.05);
        EXPECT_NEAR(image.height(), c.points.height(), 0.05);
        EXPECT_FALSE(image.bitmap().hasAlphaChannel());
        const QImage& bitmap = image.bitmap();
        EXPECT_EQ(bitmap.pixel(bitmap.width() / 4, bitmap.height() / 2), qRgb(255, 0, 0));
        EXPECT_EQ(bitmap.pixel(bitmap.width() * 3 / 4, bitmap.height() / 2), qRgb(255, 255, 255));
    }
}

TEST(ImageFromPicture, VectorIsPreferredAndABrokenOneFallsBackToTheBitmap) {
    const QByteArray svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="2in" height="1in"></svg>)";
    const QImage bitmap = quadrants(10, 10);
    // 2in by 1in becomes 384 by 192 pixels, which shows the default resolution is 192 dpi; the
    // vector wins over the bitmap given beside it.
    EXPECT_EQ(Image::fromPicture(office::Picture{bitmap, svg}).bitmap().size(), QSize(384, 192));
    // SVG that cannot be parsed falls back to the bitmap, and with no bitmap the result is null.
    EXPECT_EQ(Image::fromPicture(office::Picture{bitmap, "<svg broken"}).bitmap(), bitmap);
    EXPECT_TRUE(Image::fromPicture(office::Picture{{}, "<svg broken"}).isNull());
}

TEST(ImageFromPicture, HugeVectorIsCappedButKeepsItsNominalSizeAndAspect) {
    const QByteArray svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100in" height="40in"></svg>)";
    const Image image = Image::fromPicture(office::Picture{{}, svg});
    // At 192 dpi, 100 by 40 inches would be 19200 by 7680 pixels. The longer side is cut to
    // kMaxRenderSide and the shorter follows at 2/5, while the size in points stays 100 * 72 =
    // 7200 by 40 * 72 = 2880.
    EXPECT_EQ(image.bitmap().size(),
              QSize(imaging::kMaxRenderSide, imaging::kMaxRenderSide * 2 / 5));
    EXPECT_NEAR(image.width(), 7200, 1);
    EXPECT_NEAR(image.height(), 2880, 1);
}

// A clipboard that offers each form it was given, as the offices' clipboards do.
class OfferingClipboard : public office::Clipboard {
  public:
    explicit OfferingClipboard(office::Picture offered) : offered_(std::move(offered)) {}
    bool hasFormat(Format format) const override { return bool(picture(format)); }
    // The bitmap is offered for every format except Metafile, and the vector for every format
    // except Bitmap. The returned picture holds only the parts the requested format covers, and
    // nullopt when it covers neither. hasFormat answers by the same rule.
    std::optional<office::Picture> picture(Format format) const override {
        const bool bitmap = !offered_.bitmap.isNull() && format != Format::Metafile;
        const bool vector = offered_.isVector() && format != Format::Bitmap;
        if (!bitmap && !vector) return std::nullopt;
        return office::Picture{bitmap ? offered_.bitmap : QImage(),
                               vector ? offered_.svg : QByteArray()};
    }
    void clear() override { offered_ = {}; }

  private:
    office::Picture offered_;
};

TEST(ImageFromClipboard, TakesTheVectorFormWhenOfferedElseTheBitmap) {
    const QByteArray svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="2in" height="1in"></svg>)";
    const QImage bitmap = quadrants(10, 10);
    // At 100 dpi the 2 by 1 inch vector renders as 200 by 100. Without a vector, or with one that
    // does not parse, the bitmap is taken; an empty clipboard gives a null Image.
    EXPECT_EQ(Image::fromClipboard(OfferingClipboard({bitmap, svg}), 100).bitmap().size(),
              QSize(200, 100));
    EXPECT_EQ(Image::fromClipboard(OfferingClipboard({bitmap, {}})).bitmap(), bitmap);
    EXPECT_EQ(Image::fromClipboard(OfferingClipboard({bitmap, "<svg broken"})).bitmap(), bitmap);
    EXPECT_TRUE(Image::fromClipboard(OfferingClipboard({})).isNull());
}

TEST_F(ImageTest, VectorSizeSurvivesATiffRoundTrip) {
    // The PDF export saves each picture as TIFF and sizes the page image from the loaded file.
    const QByteArray svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="12cm" height="8cm"></svg>)";
    const Image image = Image::fromPicture(office::Picture{{}, svg});
    ASSERT_TRUE(image.save(path("page.tiff"), Format::Tiff));
    const Image loaded = Image::load(path("page.tiff"));
    ASSERT_EQ(loaded.bitmap().size(), image.bitmap().size());
    // Turning points back into centimetres (times 2.54 / 72) must give 12 by 8, so the TIFF's
    // stored resolution keeps the rendered size.
    EXPECT_NEAR(loaded.width() * 2.54 / 72, 12.0, 0.01);
    EXPECT_NEAR(loaded.height() * 2.54 / 72, 8.0, 0.01);
}

}  // namespace
