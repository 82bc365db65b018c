/*
 * Builds a PDF in memory and then writes it to disk. A QPainter draws onto a QPdfWriter that
 * writes into a QBuffer, and State keeps the save file, buffer, writer, painter and page sizes
 * together. Lengths given in centimetres from the bottom-left corner are turned into device units
 * from the top-left. finish() ends the painter, adds an incremental update that holds the
 * information dictionary, and commits buffer plus update to the save file. Calls must run start(),
 * then pages and drawing, then finish(); finish() takes the state, so any later call reports that
 * no file is started.
 */
#include "imaging/PdfWriter.h"

#include "platform/Files.h"

#include <QBuffer>
#include <QDateTime>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdlib>
#include <optional>

namespace imaging {

namespace {

// 1000 device units to the centimetre keeps the conversions exact.
constexpr int kResolution = 2540;
constexpr double kUnitsPerCm = kResolution / 2.54;

// drawText and lineMetrics both build their font here, so what is measured matches what is drawn.
QFont textFont(double fontSizePt) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(fontSizePt);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Centimetres become millimetres, so 21 x 29.7 becomes 210 x 297. ExactMatch keeps a custom size
// from being snapped to a standard one, and zero margins in FullPageMode put the painter's origin
// at the page corner, which toDevice relies on.
QPageLayout layoutFor(QSizeF sizeCm) {
    const QPageSize size(sizeCm * 10.0, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    QPageLayout layout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

// A PDF hex string in UTF-16BE with its byte order mark: "Hi" becomes <FEFF00480069>, four hex
// digits per UTF-16 unit.
QByteArray pdfText(const QString& text) {
    QByteArray utf16be("FEFF");
    for (const QChar c : text)
        utf16be += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    return '<' + utf16be.toUpper() + '>';
}

// The PDF date form D:yyyyMMddHHmmss+HH'mm'. An offset of 330 minutes gives +05'30'; one of -90
// gives -01'30'.
QByteArray pdfDate(const QDateTime& time) {
    const int offset = time.offsetFromUtc() / 60;
    const char sign = offset < 0 ? '-' : '+';
    return "(D:" + time.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + sign +
           QByteArray::number(std::abs(offset) / 60).rightJustified(2, '0') + '\'' +
           QByteArray::number(std::abs(offset) % 60).rightJustified(2, '0') + "')";
}

// Qt 6.4's PDF engine writes no author and its own producer, so the finished document gets an
// incremental update: a new information dictionary, its cross-reference section and a trailer
// that points back at Qt's. Readers take the last trailer's /Info.
std::optional<QByteArray> infoUpdate(const QByteArray& pdf, const PdfInfo& info) {
    // The last trailer is Qt's; /Size, /Root and startxref are all read from the text after it.
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    if (trailerAt < 0) return std::nullopt;
    const QString tail = QString::fromLatin1(pdf.mid(trailerAt));
    static const QRegularExpression sizePattern(QStringLiteral(R"(/Size\s+(\d+))"));
    static const QRegularExpression rootPattern(QStringLiteral(R"(/Root\s+(\d+\s+\d+)\s+R)"));
    static const QRegularExpression xrefPattern(QStringLiteral(R"(startxref\s+(\d+))"));
    const auto size = sizePattern.match(tail);
    const auto root = rootPattern.match(tail);
    const auto xref = xrefPattern.match(tail);
    if (!size.hasMatch() || !root.hasMatch() || !xref.hasMatch()) return std::nullopt;

    // The new object takes the number /Size names, one past the highest in use. With /Size 12 it
    // becomes object 12 and the new trailer says /Size 13. objectAt counts the newline that may be
    // added first.
    const QByteArray object = size.captured(1).toLatin1();
    QByteArray update = pdf.endsWith('\n') ? QByteArray() : QByteArray("\n");
    const qsizetype objectAt = pdf.size() + update.size();
    update += object + " 0 obj\n<<\n";
    // An empty field is left out rather than shown as an empty property.
    const std::pair<const char*, const QString*> fields[] = {{"Title", &info.title},
                                                             {"Author", &info.author},
                                                             {"Creator", &info.creator},
                                                             {"Producer", &info.producer}};
    for (const auto& [key, value] : fields)
        if (!value->isEmpty()) update += QByteArray("/") + key + ' ' + pdfText(*value) + '\n';
    update += "/CreationDate " + pdfDate(QDateTime::currentDateTime()) + "\n>>\nendobj\n";
    // xrefAt is the byte offset of the "xref" keyword. Its one entry is exactly 20 bytes: a
    // 10-digit offset, " 00000 n " and a newline.
    const qsizetype xrefAt = pdf.size() + update.size();
    update += "xref\n" + object + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0') +
              " 00000 n \n";
    // /Prev points readers back to Qt's cross-reference section, so its objects stay reachable.
    update += "trailer\n<<\n/Size " + QByteArray::number(object.toLongLong() + 1) + "\n/Root " +
              root.captured(1).toLatin1() + " R\n/Info " + object + " 0 R\n/Prev " +
              xref.captured(1).toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) +
              "\n%%EOF\n";
    return update;
}

}  // namespace

// The buffer is declared before the writer, which is built on it, so it is destroyed after the
// writer. The painter, declared last, ends first.
struct PdfWriter::State {
    explicit State(const QString& path) : file(path), writer(&buffer) {}

    QSaveFile file;
    QBuffer buffer;
    QPdfWriter writer;
    QPainter painter;
    PdfInfo info;
    QSizeF nextSizeCm{21.0, 29.7};
    QSizeF pageSizeCm;
    bool pageOpen = false;

    // Flips the y axis. On a 29.7 cm page, y = 2 maps to (29.7 - 2) * 1000 = 27700 device units.
    QPointF toDevice(double x, double y) const {
        return {x * kUnitsPerCm, (pageSizeCm.height() - y) * kUnitsPerCm};
    }
    bool beginPage() {
        writer.setPageLayout(layoutFor(nextSizeCm));
        // The first page starts the painter, which uses the layout just set; later pages call
        // newPage() after the layout for the next page is set. pageSizeCm changes only on success.
        if (!painter.isActive() ? !painter.begin(&writer) : !writer.newPage()) return false;
        pageSizeCm = nextSizeCm;
        return true;
    }
};

PdfWriter::PdfWriter() = default;
PdfWriter::~PdfWriter() {
    // Never leave a half-written document behind: QSaveFile drops its temporary file.
    if (m_state && m_state->painter.isActive()) m_state->painter.end();
}

// Any earlier state is dropped first, so starting again abandons an unfinished document. Title and
// creator go to Qt's writer; author and producer reach the file only through infoUpdate.
bool PdfWriter::start(const QString& path, const PdfInfo& info) {
    m_state.reset();
    m_error.clear();
    auto state = std::make_unique<State>(path);
    if (m_error = platform::openForSaving(state->file); !m_error.isEmpty()) return false;
    state->buffer.open(QIODevice::WriteOnly);
    state->info = info;
    state->writer.setResolution(kResolution);
    state->writer.setTitle(info.title);
    state->writer.setCreator(info.creator);
    m_state = std::move(state);
    return true;
}

void PdfWriter::setPageSize(double widthCm, double heightCm) {
    // Sizes that are not positive are ignored; the size applies only to pages opened later.
    if (m_state && widthCm > 0 && heightCm > 0) m_state->nextSizeCm = QSizeF(widthCm, heightCm);
}

bool PdfWriter::newPage() {
    if (!m_state) {
        m_error = QStringLiteral("No PDF file is started");
        return false;
    }
    if (!m_state->beginPage()) {
        m_error = QStringLiteral("Cannot open a new PDF page");
        return false;
    }
    m_state->pageOpen = true;
    return true;
}

// Only stops drawing. The page stays current until the next newPage() or finish().
void PdfWriter::endPage() {
    if (m_state) m_state->pageOpen = false;
}

bool PdfWriter::drawImage(const Image& image, double x, double y, double width, double height) {
    if (!m_state || !m_state->pageOpen || image.isNull()) return false;
    // With y measured upwards, the rectangle's top-left is (x, y + height). Take x = 1, y = 2,
    // height = 3 on a 29.7 cm page: the top-left lands at (1000, 24700).
    const QPointF topLeft = m_state->toDevice(x, y + height);
    m_state->painter.drawImage(QRectF(topLeft, QSizeF(width, height) * kUnitsPerCm),
                               image.bitmap());
    return true;
}

bool PdfWriter::drawPicture(const office::Picture& picture, double x, double y, double width,
                            double height) {
    if (!m_state || !m_state->pageOpen) return false;
    // When the SVG cannot be read, the bitmap is used instead, and drawImage returns false when
    // that is null too.
    if (picture.isVector()) {
        QSvgRenderer renderer(picture.svg);
        if (renderer.isValid()) {
            const QPointF topLeft = m_state->toDevice(x, y + height);
            renderer.render(&m_state->painter,
                            QRectF(topLeft, QSizeF(width, height) * kUnitsPerCm));
            return true;
        }
    }
    return drawImage(Image(picture.bitmap), x, y, width, height);
}

bool PdfWriter::drawText(double x, double y, const QString& text, double fontSizePt,
                         TextAlign align) {
    if (!m_state || !m_state->pageOpen || fontSizePt <= 0) return false;
    const QFont font = textFont(fontSizePt);
    QPainter& painter = m_state->painter;
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Measured on the writer itself, so advances and spacing come out in device units.
    const QFontMetricsF metrics(font, &m_state->writer);
    QPointF at = m_state->toDevice(x, y);
    for (const QString& line : lines(text)) {
        QPointF start = at;
        if (align != TextAlign::Left) {
            const double advance = metrics.horizontalAdvance(line);
            start.rx() -= align == TextAlign::Center ? advance / 2 : advance;
        }
        painter.drawText(start, line);
        // Device y grows downwards, so each next line moves one line spacing down the page.
        at.ry() += metrics.lineSpacing();
    }
    return true;
}

PdfWriter::LineMetrics PdfWriter::lineMetrics(double fontSizePt) {
    // Measured at the document's own resolution, as drawText lays the lines out.
    QBuffer nowhere;
    // A throwaway writer at the same resolution, so metrics can be had without a started document.
    QPdfWriter probe(&nowhere);
    probe.setResolution(kResolution);
    const QFontMetricsF metrics(textFont(fontSizePt), &probe);
    return {metrics.ascent() / kUnitsPerCm, metrics.descent() / kUnitsPerCm,
            metrics.lineSpacing() / kUnitsPerCm};
}

QStringList PdfWriter::lines(const QString& text) {
    // "\r\n" is tried first, so it counts as one break: "a\r\nb" gives ["a", "b"]. Empty text
    // gives one empty line, and a trailing break gives an empty last line.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|\\r|\\n"));
    return text.split(breaks);
}

bool PdfWriter::finish() {
    if (!m_state) {
        m_error = QStringLiteral("No PDF file is started");
        return false;
    }
    // Moving the state out means every failure below discards it, and the save file is never
    // committed. Later calls then find no file started.
    std::unique_ptr<State> state = std::move(m_state);
    // With no page ever opened, one blank page of the pending size is begun.
    if (!state->painter.isActive() && !state->beginPage()) {
        m_error = QStringLiteral("Cannot open a PDF page");
        return false;
    }
    if (!state->painter.end()) {
        m_error = QStringLiteral("Cannot complete the PDF document");
        return false;
    }
    const QByteArray& pdf = state->buffer.data();
    const auto update = infoUpdate(pdf, state->info);
    if (!update) {
        m_error = QStringLiteral("The PDF document has no trailer to update");
        return false;
    }
    // The buffered PDF and its update are written as one whole; an empty message means success.
    m_error = platform::commitWhole(state->file, pdf + *update);
    return m_error.isEmpty();
}

QString PdfWriter::errorString() const {
    return m_error;
}

}  // namespace imaging
