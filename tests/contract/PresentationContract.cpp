// The presentation side of the office host: new presentations, slides, pastes and shapes.

#include "Offices.h"

namespace contract {
namespace {

class Presentation : public Contract {
  protected:
    // The fixture with a presentation open, and a new presentation made through the host.
    std::shared_ptr<office::Presentation> made() {
        open(Book::WithPresentation);
        pp = host->attachPowerPoint();
        return pp->addPresentation();
    }
    // A new presentation holding at least one slide, with the last one in view.
    std::shared_ptr<office::Presentation> withSlide() {
        auto p = made();
        if (p->slideCount() == 0) p->addSlide(1, office::ppLayoutTitleOnly);
        pp->activeWindow()->gotoSlide(p->slideCount());
        return p;
    }
    std::shared_ptr<office::PowerPoint> pp;
};
CONTRACT_OFFICES(Presentation);

// Impress makes 16:9 slides, as current offices do: the program must not assume 4:3.
TEST_P(Presentation, ANewPresentationIsActiveAndWidescreen) {
    open(Book::WithPresentation);
    pp = host->attachPowerPoint();
    const auto before = pp->presentations().size();
    auto p = pp->addPresentation();
    EXPECT_EQ(pp->presentations().size(), before + 1);
    EXPECT_EQ(pp->activePresentation()->name(), p->name());
    EXPECT_EQ(pp->activeWindow()->presentation()->name(), p->name());
    EXPECT_EQ(p->slideCount(), traits.newPresentationSlides);
    if (p->slideCount() == 0) p->addSlide(1, office::ppLayoutBlank);
    EXPECT_NEAR(p->slideWidth() / p->slideHeight(), 16.0 / 9.0, 0.01);
    EXPECT_GT(p->slideHeight(), 300);
}

TEST_P(Presentation, SlidesAddedWithTheirLayoutAndTitle) {
    auto p = made();
    const int start = p->slideCount();
    // In front of the first slide: PowerPoint can, Impress cannot.
    const int front = errorOf([&] { p->addSlide(1, office::ppLayoutTitle); });
    if (traits.slideInFront) {
        EXPECT_EQ(front, 0);
    } else {
        EXPECT_EQ(front, office::errors::Application);
    }
    const int count = p->slideCount();
    EXPECT_EQ(count, start + (front == 0 ? 1 : 0));

    auto titled = p->addSlide(count + 1, office::ppLayoutTitleOnly);
    EXPECT_EQ(titled->slideIndex(), count + 1);
    EXPECT_EQ(titled->layout(), office::ppLayoutTitleOnly);
    ASSERT_TRUE(titled->hasTitle());
    EXPECT_EQ(titled->shapeCount(), 1);  // the title is a shape of its slide
    titled->title()->setText("Revenue by region");
    EXPECT_EQ(p->slide(count + 1)->title()->text(), "Revenue by region");
    EXPECT_GT(titled->title()->width(), 0);

    auto blank = p->addSlide(count + 2, office::ppLayoutBlank);
    EXPECT_EQ(blank->layout(), office::ppLayoutBlank);
    EXPECT_FALSE(blank->hasTitle());
    EXPECT_EQ(blank->shapeCount(), 0);
    blank->setLayout(office::ppLayoutTitleOnly);
    EXPECT_TRUE(blank->hasTitle());
    EXPECT_EQ(p->slideCount(), count + 2);

    // Past the end, or a slide that is not there.
    EXPECT_NE(errorOf([&] { p->addSlide(count + 4, office::ppLayoutBlank); }), 0);
    EXPECT_NE(errorOf([&] { p->slide(count + 3); }), 0);
    EXPECT_NE(errorOf([&] { p->slide(0); }), 0);
    EXPECT_EQ(p->slideCount(), count + 2);
}

TEST_P(Presentation, TheSlideInViewAndItsSelection) {
    auto p = withSlide();
    const int n = p->slideCount();
    p->addSlide(n + 1, office::ppLayoutTitleOnly);
    auto window = pp->activeWindow();
    window->gotoSlide(n + 1);
    EXPECT_EQ(window->viewSlideIndex(), n + 1);
    EXPECT_EQ(window->selectedSlide()->slideIndex(), n + 1);
    p->slide(n)->select();
    EXPECT_EQ(window->viewSlideIndex(), n);
    EXPECT_EQ(window->viewType(), office::ppViewNormal);
}

TEST_P(Presentation, PastesComeLastOnTheSlideAndSelected) {
    auto p = withSlide();
    auto chart = workbook().sheet("Data")->chartObjects().at(0)->chart();
    auto window = pp->activeWindow();
    auto slide = p->slide(p->slideCount());
    struct Case {
        const char* what;
        std::function<void()> copy;
        std::function<void()> paste;
    };
    const std::vector<Case> cases = {
        {"picture in view", [&] { chart->copyPicture(); },
         [&] { window->viewPasteSpecial(office::ppPasteBitmap); }},
        {"metafile in view", [&] { chart->copyPicture(); },
         [&] { window->viewPasteSpecial(office::ppPasteMetafilePicture); }},
        {"embedded object", [&] { chart->copy(); },
         [&] { slide->pasteSpecial(office::ppPasteOLEObject, false); }},
        {"source formatting", [&] { chart->copy(); },
         [&] { pp->executeMso("PasteSourceFormatting"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = slide->shapeCount();
        c.copy();
        c.paste();
        ASSERT_EQ(slide->shapeCount(), before + 1);
        auto pasted = slide->shape(before + 1);
        EXPECT_EQ(pasted->name().isEmpty(), !traits.pastedShapeNames);
        EXPECT_GT(pasted->width(), 10);
        EXPECT_GT(pasted->height(), 10);
        EXPECT_LE(pasted->left() + pasted->width(), p->slideWidth() + 1);
    }
    // A view paste leaves the new shape selected.
    chart->copyPicture();
    window->viewPasteSpecial(office::ppPasteBitmap);
    auto last = slide->shape(slide->shapeCount());
    last->setLeft(12);
    auto selected = window->selectedShape();
    EXPECT_NEAR(selected->left(), 12, 0.1);
    EXPECT_NEAR(selected->width(), last->width(), 0.1);
}

TEST_P(Presentation, LinkedAndEmptyPastes) {
    auto p = withSlide();
    auto slide = p->slide(p->slideCount());
    const int before = slide->shapeCount();
    workbook().sheet("Data")->chartObjects().at(0)->chart()->copy();
    const int linked = errorOf([&] { slide->pasteSpecial(office::ppPasteDefault, true); });
    EXPECT_EQ(linked == 0, traits.linkedPaste);
    EXPECT_EQ(slide->shapeCount(), before + (linked == 0 ? 1 : 0));

    host->clipboard().clear();
    EXPECT_NE(errorOf([&] { pp->activeWindow()->viewPasteSpecial(office::ppPasteBitmap); }), 0);
    EXPECT_EQ(slide->shapeCount(), before + (linked == 0 ? 1 : 0));
}

TEST_P(Presentation, ShapesMovedAndScaledInPoints) {
    auto p = withSlide();
    auto slide = p->slide(p->slideCount());
    workbook().sheet("Data")->chartObjects().at(0)->chart()->copyPicture();
    pp->activeWindow()->viewPasteSpecial(office::ppPasteBitmap);
    auto shape = slide->shape(slide->shapeCount());
    shape->setLeft(36);
    shape->setTop(100.5);
    EXPECT_NEAR(shape->left(), 36, 0.1);
    EXPECT_NEAR(shape->top(), 100.5, 0.1);
    // With the aspect ratio locked a new width scales the height, and the other way round.
    const double ratio = shape->height() / shape->width();
    shape->setLockAspectRatio(true);
    shape->setWidth(300);
    EXPECT_NEAR(shape->width(), 300, 0.1);
    EXPECT_NEAR(shape->height(), 300 * ratio, 0.5);
    shape->setHeight(100);
    EXPECT_NEAR(shape->width(), 100 / ratio, 0.5);
    shape->setLockAspectRatio(false);
    shape->setWidth(200);
    EXPECT_NEAR(shape->height(), 100, 0.5);

    auto label = slide->addLabel(1, 10, 20, 200, 30);
    label->setText("Data: Revenue");
    EXPECT_EQ(errorOf([&] {
                  label->setWordWrap(false);
                  label->setFontName("Liberation Sans");
                  label->setFontSize(9);
                  label->setFontColor(office::rgb(89, 89, 89));
              }),
              0);
    EXPECT_EQ(label->text(), "Data: Revenue");
    EXPECT_EQ(slide->shape(slide->shapeCount())->text(), "Data: Revenue");
}

// The window of a presentation: its caption, its view, what is selected in it, and no slide show
// running.
TEST_P(Presentation, TheWindowItsViewAndItsSelection) {
    auto p = withSlide();
    EXPECT_EQ(pp->windowCount(), 2);
    EXPECT_EQ(pp->slideShowWindowCount(), 0);
    EXPECT_NE(errorOf([&] { p->exitSlideShow(); }), 0);
    auto window = pp->activeWindow();
    EXPECT_TRUE(window->caption().contains(p->name())) << window->caption().toStdString();
    window->setViewType(office::ppViewNormal);
    EXPECT_EQ(window->viewType(), office::ppViewNormal);
    EXPECT_NE(errorOf([&] { window->setViewType(99); }), 0);
    EXPECT_EQ(window->viewType(), office::ppViewNormal);

    workbook().sheet("Data")->chartObjects().at(0)->chart()->copyPicture();
    window->viewPasteSpecial(office::ppPasteBitmap);
    EXPECT_EQ(errorOf([&] { window->selectedShape(); }), 0);
    window->unselect();
    EXPECT_NE(errorOf([&] { window->selectedShape(); }), 0);
    EXPECT_EQ(window->selectedSlide()->slideIndex(), p->slideCount());
    auto slide = p->slide(p->slideCount());
    auto shape = slide->shape(slide->shapeCount());
    shape->setLeft(21);
    shape->select();
    EXPECT_NEAR(window->selectedShape()->left(), 21, 0.1);
}

// Picture styles: a shadow on either office; rounded corners and a reflection only where the
// office can show them, and where it cannot it says so before anything is asked of a shape.
TEST_P(Presentation, PictureStylesTheOfficeCanShow) {
    using Effect = office::PowerPoint::Effect;
    auto p = withSlide();
    auto slide = p->slide(p->slideCount());
    workbook().sheet("Data")->chartObjects().at(0)->chart()->copyPicture();
    pp->activeWindow()->viewPasteSpecial(office::ppPasteBitmap);
    auto shape = slide->shape(slide->shapeCount());
    EXPECT_EQ(errorOf([&] {
                  shape->setShadowVisible(true);
                  shape->setShadowBlur(4);
                  shape->setShadowForeColor(office::rgb(64, 64, 64));
                  shape->setShadowOffsetX(3);
                  shape->setShadowOffsetY(3);
              }),
              0);
    // Impress has no shadow size: its shadows are as large as the shape, which is what the
    // program asks for.
    EXPECT_EQ(errorOf([&] { shape->setShadowSize(100); }),
              traits.shadowSize ? 0 : office::errors::NotSupported);
    struct Case {
        Effect effect;
        std::function<void()> apply;
    };
    const std::vector<Case> cases = {
        {Effect::RoundedCorners,
         [&] {
             shape->setAutoShapeType(5);  // msoShapeRoundedRectangle
             shape->setAdjustment(1, 0.1);
         }},
        {Effect::Reflection,
         [&] {
             shape->setReflectionOffset(1);
             shape->setReflectionSize(30);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.effect));
        EXPECT_EQ(pp->effectUnavailable(c.effect).isEmpty(), traits.pictureEffects);
        EXPECT_EQ(errorOf(c.apply), traits.pictureEffects ? 0 : office::errors::NotSupported);
    }
    // Links: refused before anything is pasted where the office cannot link.
    for (auto item : {office::LinkedItem::Chart, office::LinkedItem::Range})
        EXPECT_EQ(pp->linkRefusal(item).isEmpty(), traits.linkedPaste);
}

}  // namespace
}  // namespace contract
