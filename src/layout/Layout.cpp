/*
 * Reads the placement of pasted items from row 1 of the state sheet into run state and applies it
 * to the last shape on the target slide. ReadLayoutSettings turns each stored cell into a fraction
 * of the slide size, or into a fallback that for top is derived from the slide title's bottom.
 * PlacePastedShape then uses those values in memory while drawing is stopped: it sizes the shape,
 * clamps it to the slide and positions it. Both return at once when the workbook has no state
 * sheet, and placement depends on the settings having been read first.
 */
#include "layout/Layout.h"

#include <cmath>

#include "office/Error.h"
#include "statesheet/StateSheet.h"

namespace layout {

namespace {

bool hasStateSheet(const run::RunState& state) {
    return statesheet::SheetExists(state.office.workbook.get(), statesheet::StateSheetName);
}

// A setting in memory used as a number; an empty one (never read) counts 0.
double number(const office::Value& v) {
    // "Default", an out-of-range number and an unreadable value also count as 0 here.
    return fraction(v).value_or(0);
}

// A setting read into memory: its fraction, or the default it falls back to.
office::Value setting(const office::Value& cell, const office::Value& fallback) {
    const auto f = fraction(cell);
    return f ? office::Value(*f) : fallback;
}

// Restarts the window's drawing however the placement ends.
class DrawingStopped {
  public:
    // Drawing is stopped in the constructor and restarted in the destructor, so an exception
    // thrown during placement still restarts it.
    explicit DrawingStopped(const ScreenUpdating& set) : set_(set) { set_(false); }
    ~DrawingStopped() {
        try {
            set_(true);
        } catch (const office::Error&) {
        }
    }
    DrawingStopped(const DrawingStopped&) = delete;
    DrawingStopped& operator=(const DrawingStopped&) = delete;

  private:
    const ScreenUpdating& set_;
};

}  // namespace

bool isDefault(const office::Value& v) {
    if (std::holds_alternative<std::monostate>(v)) return true;
    if (auto s = std::get_if<QString>(&v)) return s->isEmpty() || *s == DefaultText;
    return false;
}

std::optional<double> fraction(const office::Value& v) {
    if (isDefault(v)) return std::nullopt;
    bool ok = true;
    double d = 0;
    if (auto n = std::get_if<double>(&v))
        d = *n;
    else if (auto b = std::get_if<bool>(&v))
        d = *b ? -1 : 0;
    else
        d = std::get<QString>(v).trimmed().toDouble(&ok);
    // Both 0 and 1 are accepted; 1.5 or -0.2 give nothing.
    return ok && d >= 0 && d <= 1 ? std::optional(d) : std::nullopt;
}

void ReadLayoutSettings(run::Services& services, run::RunState& state) {
    auto& settings = state.layout;
    try {
        if (!hasStateSheet(state)) return;
        auto pp = services.host.attachPowerPoint();
        auto presentation = pp->activePresentation();
        if (!presentation)
            throw office::Error(office::errors::ObjectRequired, QStringLiteral("Object required"));
        if (pp->activeWindow()->selectedSlide()->hasTitle()) {
            auto title = presentation->slide(state.powerPoint.currentSlideIndex)->title();
            settings.titleTop = title->top();
            settings.titleHeight = title->height();
        }
        auto sheet = state.office.workbook->sheet(statesheet::StateSheetName);
        // The fallback sits 5% below the title's bottom, as a fraction of slide height: titleTop
        // 20 and titleHeight 80 on a 540-point slide give 1.05 × 100 / 540 ≈ 0.194. After this
        // line, top always holds a number.
        settings.top =
            setting(sheet->cell(1, TopColumn), 1.05 * (settings.titleTop + settings.titleHeight) /
                                                   presentation->slideHeight());
        settings.width = setting(sheet->cell(1, WidthColumn), 0.9);
        // Horizontal falls back to the text DefaultText, which PlacePastedShape reads as centring.
        settings.horizontal = setting(sheet->cell(1, HorizontalColumn), DefaultText);
    } catch (const office::Error&) {
        // The first error ends the reading; what was read stays.
    }
}

void PlacePastedShape(run::Services& services, run::RunState& state,
                      const ScreenUpdating& setScreenUpdating) {
    // Returning before drawing is stopped leaves the window and the clipboard untouched when there
    // is no state sheet.
    if (!hasStateSheet(state)) return;
    const auto& settings = state.layout;
    {
        DrawingStopped stopped(setScreenUpdating);
        auto pp = services.host.attachPowerPoint();
        state.office.presentation = pp->activePresentation();
        auto& presentation = state.office.presentation;
        if (!presentation)
            throw office::Error(office::errors::ObjectRequired, QStringLiteral("Object required"));
        auto slide = presentation->slide(state.powerPoint.currentSlideIndex);
        slide->shape(slide->shapeCount())->select();
        auto shape = pp->activeWindow()->selectedShape();
        shape->setLockAspectRatio(true);

        const double slideWidth = presentation->slideWidth();
        const double slideHeight = presentation->slideHeight();
        // isDefault holds here only when top was never read, because a read always stores a
        // number; the title's bottom plus 5 points is then used directly.
        shape->setTop(isDefault(settings.top) ? settings.titleTop + settings.titleHeight + 5
                                              : slideHeight * number(settings.top));
        shape->setWidth(slideWidth * number(settings.width));
        double w = shape->width();
        // The bottom is kept within 95% of slide height. On a 540-point slide the limit is 513, so
        // a shape at top 100 with height 450 gets height 413. Its width shrinks with it because
        // the aspect ratio is locked, which is why w is read again.
        if (shape->top() + shape->height() > 0.95 * slideHeight) {
            shape->setHeight(0.95 * slideHeight - shape->top());
            w = shape->width();
        }
        const auto* horizontal = std::get_if<QString>(&settings.horizontal);
        const double left =
            horizontal && *horizontal == DefaultText
                ? static_cast<double>(static_cast<long long>(std::nearbyint(slideWidth - w)) / 2)
                : slideWidth * number(settings.horizontal);
        shape->setLeft(left);
        if (left + shape->width() > slideWidth) shape->setWidth(slideWidth - left);
    }
    // This is reached only after placement succeeded and drawing was restarted; a throw above
    // leaves the clipboard as it is.
    services.host.clipboard().clear();
}

}  // namespace layout
