// Impress's slides and the shapes on them, in points as the program counts.

#include <cmath>
#include <com/sun/star/awt/Point.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/drawing/TextHorizontalAdjust.hpp>
#include <com/sun/star/drawing/XShapeDescriptor.hpp>
#include <com/sun/star/drawing/XShapes.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include "office/libreoffice/Impress.h"

namespace office::libreoffice {

namespace {

using css::beans::XPropertySet;

// The program's layout numbers beside Impress's own.
struct LayoutPair {
    int program;
    sal_Int16 impress;
};
// layout() maps Impress's value back through this table and reads anything unlisted as
// ppLayoutCustom; setLayout() maps the program's number forward and fails for any number not
// listed, so only these three layouts can be set.
constexpr LayoutPair Layouts[] = {{ppLayoutTitle, 0}, {ppLayoutTitleOnly, 19}, {ppLayoutBlank, 20}};
// What the program reads for a layout of Impress's that it has no number for.
constexpr int ppLayoutCustom = 32;

// The office's colour numbers are red + green * 256 + blue * 65536; Impress's are 0xRRGGBB.
sal_Int32 unoColor(int officeColor) {
    // The masks keep only the low 24 bits and the three bytes swap ends, e.g. 0x336699 gives r
    // 0x99, g 0x66, b 0x33 and returns 0x996633.
    const int r = officeColor & 0xFF, g = (officeColor >> 8) & 0xFF, b = (officeColor >> 16) & 0xFF;
    return (r << 16) | (g << 8) | b;
}

// Throws when the object has no property set; every caller runs inside guarded, which turns that
// into an office Error.
Reference<XPropertySet> props(const Reference<css::uno::XInterface>& object) {
    return Reference<XPropertySet>(object, UNO_QUERY_THROW);
}

// Only Impress's title placeholder counts, so a plain text shape holding title text is not a
// title.
bool isTitle(const Reference<css::drawing::XShape>& shape) {
    return shape->getShapeType() == "com.sun.star.presentation.TitleTextShape";
}

// A snapshot in the page's index order, so pasteOnto can compare the page before and after a
// paste; throws if an entry is not a shape.
std::vector<Reference<css::drawing::XShape>> shapesOf(
    const Reference<css::drawing::XDrawPage>& page) {
    std::vector<Reference<css::drawing::XShape>> out;
    for (sal_Int32 i = 0; i < page->getCount(); ++i)
        out.emplace_back(page->getByIndex(i), UNO_QUERY_THROW);
    return out;
}

// Every member runs its body through get, so any UNO failure leaves as an Error named after the
// member string it passes. The shared document keeps the session and the aspect-lock list alive
// while shapes are held.
class ImpressShape : public SlideShape {
  public:
    ImpressShape(std::shared_ptr<ImpressDoc> d, Reference<css::drawing::XShape> s)
        : doc_(std::move(d)), shape_(std::move(s)) {}

    // A shape without XNamed gives an empty name rather than an error.
    QString name() const override {
        return get("Shape.Name", [&] {
            Reference<css::container::XNamed> named(shape_, UNO_QUERY);
            return named.is() ? qs(named->getName()) : QString();
        });
    }
    // Impress gives positions and sizes in hundredths of a millimetre, the unit toMm100 produces
    // from points.
    double left() const override {
        return get("Shape.Left", [&] { return toPoints(shape_->getPosition().X); });
    }
    double top() const override {
        return get("Shape.Top", [&] { return toPoints(shape_->getPosition().Y); });
    }
    double width() const override {
        return get("Shape.Width", [&] { return toPoints(shape_->getSize().Width); });
    }
    double height() const override {
        return get("Shape.Height", [&] { return toPoints(shape_->getSize().Height); });
    }
    // Reads the current position first so the other coordinate is kept; place lets Impress settle
    // after the move.
    void setLeft(double v) override {
        place("Shape.Left", [&] {
            auto p = shape_->getPosition();
            p.X = toMm100(v);
            shape_->setPosition(p);
        });
    }
    void setTop(double v) override {
        place("Shape.Top", [&] {
            auto p = shape_->getPosition();
            p.Y = toMm100(v);
            shape_->setPosition(p);
        });
    }
    // With the aspect ratio locked, resize changes the height too.
    void setWidth(double v) override {
        place("Shape.Width", [&] { resize(toMm100(v), true); });
    }
    void setHeight(double v) override {
        place("Shape.Height", [&] { resize(toMm100(v), false); });
    }
    // The lock lives only in the document's list and nothing in Impress changes; erasing first
    // means turning it on twice leaves one entry and turning it off removes every one.
    void setLockAspectRatio(bool on) override {
        get("Shape.LockAspectRatio", [&] {
            auto& list = doc_->aspectLocked;
            std::erase_if(list, [&](const auto& s) { return s == shape_; });
            if (on) list.push_back(shape_);
        });
    }
    // A refused selection becomes an Application error.
    void select() override {
        get("Shape.Select", [&] {
            Reference<css::view::XSelectionSupplier> s(doc_->controller(), UNO_QUERY_THROW);
            if (!s->select(Any(shape_)))
                fail(errors::Application, QStringLiteral("Impress did not select the shape."));
            // The view takes the selection from its event loop; the next call reads it.
            doc_->session->settle();
        });
    }

    void setShadowVisible(bool on) override { set("Shadow.Visible", "Shadow", Any(on)); }
    // Blur and both offsets go to Impress in hundredths of a millimetre; the visible flag and the
    // colour go as they are.
    void setShadowBlur(double v) override { set("Shadow.Blur", "ShadowBlur", Any(toMm100(v))); }
    void setShadowForeColor(int c) override {
        set("Shadow.ForeColor", "ShadowColor", Any(unoColor(c)));
    }
    void setShadowOffsetX(double v) override {
        set("Shadow.OffsetX", "ShadowXDistance", Any(toMm100(v)));
    }
    void setShadowOffsetY(double v) override {
        set("Shadow.OffsetY", "ShadowYDistance", Any(toMm100(v)));
    }

    // With wrapping on, auto-grow width is turned off and the horizontal adjustment is left as it
    // was.
    void setWordWrap(bool on) override {
        get("TextFrame.WordWrap", [&] {
            auto p = props(shape_);
            p->setPropertyValue(ous("TextWordWrap"), Any(on));
            // Without wrapping a label grows with its text to the right of its left edge, as
            // the other office's does (centred text would grow both ways).
            p->setPropertyValue(ous("TextAutoGrowWidth"), Any(!on));
            if (!on)
                p->setPropertyValue(ous("TextHorizontalAdjust"),
                                    Any(css::drawing::TextHorizontalAdjust_LEFT));
        });
    }
    // The whole text as one string; a shape without XText fails with an Error.
    QString text() const override {
        return get("TextRange.Text", [&] {
            return qs(Reference<css::text::XText>(shape_, UNO_QUERY_THROW)->getString());
        });
    }
    void setText(const QString& t) override {
        get("TextRange.Text",
            [&] { Reference<css::text::XText>(shape_, UNO_QUERY_THROW)->setString(ous(t)); });
    }
    void setFontName(const QString& n) override { set("Font.Name", "CharFontName", Any(ous(n))); }
    // CharHeight takes points as a float, so unlike positions the size is not converted.
    void setFontSize(double v) override {
        set("Font.Size", "CharHeight", Any(static_cast<float>(v)));
    }
    void setFontColor(int c) override { set("Font.Color", "CharColor", Any(unoColor(c))); }

  private:
    // Runs body under the session's guard; member names the failing member in the Error.
    template <typename F>
    auto get(const char* member, F&& body) const -> decltype(body()) {
        return guarded(*doc_->session, member, body);
    }
    // An embedded object answers a new position or size from Impress's event loop with the
    // rectangle it had then: each change is let through before the next, or a later one can
    // be undone by an earlier answer.
    template <typename F>
    void place(const char* member, F&& change) {
        get(member, [&] {
            // The change comes first and settling second, so the next position or size call starts
            // from the rectangle Impress has settled on.
            change();
            doc_->session->settle();
        });
    }
    // Sets one property of the shape, under the member's name for errors.
    void set(const char* member, const char* property, const Any& value) {
        get(member, [&] { props(shape_)->setPropertyValue(ous(property), value); });
    }
    // With the aspect ratio locked, the other side follows.
    void resize(sal_Int32 value, bool width) {
        // Height is scaled from the old width before the width is overwritten, e.g. 10000 by 5000
        // locked, new width 4000: height becomes lround(5000 * 4000 / 10000) = 2000. A zero side
        // turns the lock off, so there is no division by zero.
        auto size = shape_->getSize();
        const bool locked = doc_->isAspectLocked(shape_) && size.Width > 0 && size.Height > 0;
        if (width) {
            if (locked)
                size.Height = sal_Int32(std::lround(double(size.Height) * value / size.Width));
            size.Width = value;
        } else {
            if (locked)
                size.Width = sal_Int32(std::lround(double(size.Width) * value / size.Height));
            size.Height = value;
        }
        shape_->setSize(size);
    }

    std::shared_ptr<ImpressDoc> doc_;
    Reference<css::drawing::XShape> shape_;
};

// Wraps one draw page; like ImpressShape, every member goes through get so failures come back as
// Errors named after the member.
class ImpressSlide : public Slide {
  public:
    ImpressSlide(std::shared_ptr<ImpressDoc> d, Reference<css::drawing::XDrawPage> p)
        : doc_(std::move(d)), page_(std::move(p)) {}

    // The page's "Number" property; if it does not read as a 16-bit integer the result stays 0.
    int slideIndex() const override {
        return get("Slide.SlideIndex", [&] {
            sal_Int16 n = 0;
            props(page_)->getPropertyValue(ous("Number")) >>= n;
            return int(n);
        });
    }
    int layout() const override {
        return get("Slide.Layout", [&] {
            sal_Int16 l = 0;
            props(page_)->getPropertyValue(ous("Layout")) >>= l;
            for (const auto& p : Layouts)
                if (p.impress == l) return p.program;
            return ppLayoutCustom;
        });
    }
    void setLayout(int layout) override {
        get("Slide.Layout", [&] {
            for (const auto& p : Layouts)
                if (p.program == layout) {
                    props(page_)->setPropertyValue(ous("Layout"), Any(p.impress));
                    return;
                }
            fail(errors::Application,
                 QStringLiteral("Impress has no slide layout for the layout number %1.")
                     .arg(layout));
        });
    }
    // Shows the page through the document.
    void select() override {
        get("Slide.Select", [&] { doc_->showPage(page_); });
    }
    bool hasTitle() const override {
        return get("Shapes.HasTitle", [&] {
            for (const auto& s : shapesOf(page_))
                if (isTitle(s)) return true;
            return false;
        });
    }
    // fail never returns, so the lambda's return type comes from makeImpressShape; the first title
    // in index order is returned.
    std::shared_ptr<SlideShape> title() const override {
        return get("Shapes.Title", [&] {
            for (const auto& s : shapesOf(page_))
                if (isTitle(s)) return makeImpressShape(doc_, s);
            fail(errors::Application, QStringLiteral("The slide has no title."));
        });
    }
    int shapeCount() const override {
        return get("Shapes.Count", [&] { return int(page_->getCount()); });
    }
    // Indexes are 1-based: with 3 shapes, index 3 reads getByIndex(2), while 0 or 4 fails with
    // NotFound naming the count.
    std::shared_ptr<SlideShape> shape(int index) const override {
        return get("Shapes.Item", [&] {
            if (index < 1 || index > page_->getCount())
                fail(errors::NotFound, QStringLiteral("The slide has no shape %1: it has %2.")
                                           .arg(index)
                                           .arg(page_->getCount()));
            return makeImpressShape(doc_, Reference<css::drawing::XShape>(
                                              page_->getByIndex(index - 1), UNO_QUERY_THROW));
        });
    }
    // pasteOnto does its own guarding under "Shapes.PasteSpecial".
    std::shared_ptr<SlideShape> pasteSpecial(int format, bool link) override {
        return pasteOnto(doc_, page_, format, link);
    }
    // Only orientation 1 is accepted. The label is added to the page, then placed and sized in
    // hundredths of a millimetre; its height grows with its text while its width stays fixed.
    std::shared_ptr<SlideShape> addLabel(int orientation, double left, double top, double width,
                                         double height) override {
        return get("Shapes.AddLabel", [&] {
            if (orientation != 1)
                fail(errors::Application, QStringLiteral("Impress adds horizontal labels only."));
            Reference<css::lang::XMultiServiceFactory> factory(doc_->model, UNO_QUERY_THROW);
            Reference<css::drawing::XShape> label(
                factory->createInstance(ous("com.sun.star.drawing.TextShape")), UNO_QUERY_THROW);
            page_->add(label);
            label->setPosition(css::awt::Point(toMm100(left), toMm100(top)));
            label->setSize(css::awt::Size(toMm100(width), toMm100(height)));
            auto p = props(label);
            p->setPropertyValue(ous("TextAutoGrowHeight"), Any(true));
            p->setPropertyValue(ous("TextAutoGrowWidth"), Any(false));
            return makeImpressShape(doc_, label);
        });
    }

  private:
    template <typename F>
    auto get(const char* member, F&& body) const -> decltype(body()) {
        return guarded(*doc_->session, member, body);
    }
    std::shared_ptr<ImpressDoc> doc_;
    Reference<css::drawing::XDrawPage> page_;
};

// A paste data type as Impress's paste-special command takes it.
struct PasteFormat {
    int program;
    // Only 0 picks the plain paste command; any other number is passed as the selected clipboard
    // format.
    int impress;  // a clipboard format number of LibreOffice's; 0: the plain paste
    const char* what;
};
constexpr PasteFormat PasteFormats[] = {
    {ppPasteDefault, 0, "the default format"},
    {ppPasteBitmap, 2, "a bitmap"},
    {ppPasteMetafilePicture, 3, "a metafile picture"},
    {ppPasteOLEObject, 85, "an embedded object"},
};

}  // namespace

// 72 points give 2540; 1 point gives lround(35.28) = 35, so small values round to whole hundredths
// of a millimetre.
sal_Int32 toMm100(double points) {
    return sal_Int32(std::lround(points * 2540.0 / 72.0));
}

std::shared_ptr<SlideShape> makeImpressShape(std::shared_ptr<ImpressDoc> doc,
                                             Reference<css::drawing::XShape> shape) {
    return std::make_shared<ImpressShape>(std::move(doc), std::move(shape));
}

std::shared_ptr<Slide> makeImpressSlide(std::shared_ptr<ImpressDoc> doc,
                                        Reference<css::drawing::XDrawPage> page) {
    return std::make_shared<ImpressSlide>(std::move(doc), std::move(page));
}

std::shared_ptr<SlideShape> pasteOnto(const std::shared_ptr<ImpressDoc>& doc,
                                      const Reference<css::drawing::XDrawPage>& page, int format,
                                      bool link) {
    return guarded(*doc->session, "Shapes.PasteSpecial", [&] {
        // A linked paste is always refused, before the format is looked up.
        if (link) fail(errors::Application, ImpressLinkRefusal);
        const PasteFormat* how = nullptr;
        // Formats not in the table fail with Application.
        for (const auto& f : PasteFormats)
            if (f.program == format) how = &f;
        if (!how)
            fail(errors::Application,
                 QStringLiteral("Impress cannot paste the data type %1.").arg(format));

        // The paste commands work on the view, so the target page is shown and the selection
        // cleared before dispatching.
        doc->showPage(page);
        doc->unselect();
        const auto before = shapesOf(page);
        if (how->impress == 0)
            doc->dispatch(".uno:Paste");
        else
            doc->dispatch(".uno:ClipboardFormatItems", "SelectedFormat", how->impress);
        // The command's own result cannot be trusted: the shapes tell what arrived.
        const auto after = shapesOf(page);
        Reference<css::drawing::XShape> added;
        // The added shape is the last one in the new snapshot that was not in the old one.
        for (const auto& s : after)
            if (std::find(before.begin(), before.end(), s) == before.end()) added = s;
        // Exactly one new shape must arrive; none, several, or a count that changed otherwise all
        // fail.
        if (after.size() != before.size() + 1 || !added.is())
            fail(errors::Application,
                 QStringLiteral("Impress did not paste the clipboard as %1: the clipboard may "
                                "not hold it in that form.")
                     .arg(QLatin1String(how->what)));
        // A pasted shape that did not land last in index order is moved to the top, e.g. after 4
        // shapes with the new one at index 1, its ZOrder is set to 3.
        if (after.back() != added)
            props(added)->setPropertyValue(ous("ZOrder"), Any(sal_Int32(after.size() - 1)));
        return makeImpressShape(doc, added);
    });
}

// A linear scan comparing references, as filled by setLockAspectRatio.
bool ImpressDoc::isAspectLocked(const Reference<css::drawing::XShape>& shape) const {
    return std::find(aspectLocked.begin(), aspectLocked.end(), shape) != aspectLocked.end();
}

}  // namespace office::libreoffice
