#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "imaging/Image.h"

namespace imaging {

// The document information a PDF carries (shown by viewers as its properties).
struct PdfInfo {
    QString title;
    QString author;
    QString creator;   // the program that made the content
    QString producer;  // the program that wrote the file
};

enum class TextAlign { Left, Center, Right };

// Writes a PDF page by page. Every length is in centimetres from the bottom-left corner of the
// page, heights measured upwards; font sizes are in points. Texts use a font with Arial's
// metrics ("Arial", which fontconfig resolves to Liberation Sans) embedded in the file.
//
// The file is built under a temporary name and only appears under its own name once finish()
// succeeds; a writer destroyed before that leaves nothing there and a previous file intact.
// The whole document is held in memory until finish().
class PdfWriter {
  public:
    PdfWriter();
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // False (see errorString()) when the file cannot be created in its folder.
    bool start(const QString& path, const PdfInfo& info);

    // The size of the pages opened from now on; 21 x 29.7 until set.
    void setPageSize(double widthCm, double heightCm);
    // Opens a page, closing the open one if any. False when no file is started.
    bool newPage();
    void endPage();

    // Draws the image stretched over the rectangle whose bottom-left corner is (x, y).
    // False when no page is open or the image is null.
    bool drawImage(const Image& image, double x, double y, double width, double height);
    // Draws the picture so: a vector picture as vector drawing, which stays sharp at any zoom.
    // False when no page is open or the picture cannot be drawn.
    bool drawPicture(const office::Picture& picture, double x, double y, double width,
                     double height);
    // Draws text with its first line's baseline at height y and each further line (after a
    // carriage return, a line feed or both) one line spacing lower; x is where each line
    // starts, its middle or its end, by `align`. False when no page is open.
    bool drawText(double x, double y, const QString& text, double fontSizePt,
                  TextAlign align = TextAlign::Left);

    // The font's ascent, descent and line spacing in centimetres at a size in points.
    struct LineMetrics {
        double ascent = 0, descent = 0, spacing = 0;
    };
    static LineMetrics lineMetrics(double fontSizePt);
    // The lines drawText draws for a text.
    static QStringList lines(const QString& text);

    // Completes the file (a single blank page when none was opened) and moves it to its name.
    bool finish();

    QString errorString() const;

  private:
    struct State;
    std::unique_ptr<State> m_state;
    QString m_error;
};

}  // namespace imaging
