/*
 * Applies each picture style to a shape added to slide 2, reads the shape back to see which
 * formats were set, then checks the style chooser window. styled pushes a fresh 100 by 50 shape,
 * stores the style in the shared state and calls ApplyPictureStyle with that shape's index, so
 * each call styles only the newest shape. One test shows that a setting a shape cannot take is
 * skipped while the later ones still apply. Another shows that an index picking no shape leaves
 * the slide unchanged.
 */
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>

#include "powerpoint/PictureStyles.h"
#include "support/Slides.h"

namespace {

using office::memory::ReflectionFormat;
using office::memory::ShadowFormat;
using office::memory::Shape;
using test::SlidesRun;

// A picture pasted last on slide 2, styled through the newest shape's index (the title counts).
Shape styled(SlidesRun& t, int style, const QString& kind = QStringLiteral("bitmap")) {
    Shape s;
    s.kind = kind;
    s.width = 100;
    s.height = 50;
    t.slide(2).shapes.push_back(s);
    t.state.pictureStyle = style;
    // Shapes pile up on slide 2 across calls; the index is the shape count plus one, so it is 4
    // when the slide lists three shapes.
    powerpoint::ApplyPictureStyle(t.services, t.state,
                                  static_cast<int>(t.slide(2).shapes.size()) + 1);
    // A copy is returned, so later pushes that reallocate the vector leave it intact.
    return t.slide(2).shapes.back();
}

TEST(PictureStyles, EachStyleMakesItsSettings) {
    SlidesRun t;
    const Shape none = styled(t, 0);
    EXPECT_FALSE(none.shadowFormat);
    EXPECT_FALSE(none.autoShapeType);

    const Shape all = styled(t, 1);
    EXPECT_EQ(all.shadowFormat, (ShadowFormat{25, 100, {}, {}, QStringLiteral("#000000")}));

    const Shape offset = styled(t, 2);
    EXPECT_EQ(offset.shadow, true);
    EXPECT_EQ(offset.shadowFormat,
              (ShadowFormat{{}, 100, 8.12132, 8.12132, QStringLiteral("#000000")}));

    const Shape rounded = styled(t, 3);
    EXPECT_EQ(rounded.autoShapeType, 5);
    EXPECT_EQ(rounded.adjustments, std::vector<double>{0.05});

    // A plain picture has no adjustment: that setting fails alone, the shadow after it is made.
    const Shape reflection = styled(t, 4);
    EXPECT_EQ(reflection.reflectionFormat, (ReflectionFormat{1, 20}));
    EXPECT_FALSE(reflection.adjustments);
    EXPECT_EQ(reflection.shadow, true);

    // Here the rounded shape type is set as well, and the 0.05 adjustment that failed on the plain
    // picture under style 4 is now made.
    const Shape both = styled(t, 5);
    EXPECT_EQ(both.reflectionFormat, (ReflectionFormat{1, 20}));
    EXPECT_EQ(both.autoShapeType, 5);
    EXPECT_EQ(both.adjustments, std::vector<double>{0.05});
}

TEST(PictureStyles, FailingSettingsLeaveTheShapeOrSlideAsTheyWere) {
    SlidesRun t;
    // A linked object takes no outline; its shadow still comes.
    const Shape linked = styled(t, 5, QStringLiteral("linked"));
    EXPECT_FALSE(linked.autoShapeType);
    EXPECT_EQ(linked.shadow, true);

    const auto before = t.slide(2);
    t.state.pictureStyle = 5;
    // Index 9 picks nothing the style can touch, and the slide compares equal to its copy taken
    // before.
    powerpoint::ApplyPictureStyle(t.services, t.state, 9);
    EXPECT_EQ(t.slide(2), before);
}

TEST(PictureStyles, WindowResetsTheStyleAndTakesAClick) {
    SlidesRun t;
    t.state.pictureStyle = 4;
    auto* w = new powerpoint::PredefinedStyles(t.services, t.state);
    // Form_Load resets the chosen style to 0 before the window shows.
    w->Form_Load();
    w->show();
    EXPECT_EQ(t.state.pictureStyle, 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Corvane 4.5"));
    auto* rounded = w->option(3);
    EXPECT_EQ(rounded->text(), QStringLiteral("Rounded corners"));
    // A click at x = 6, mid-height, selects the option, sets style 3 and bolds only that option's
    // text.
    QTest::mouseClick(rounded, Qt::LeftButton, {}, QPoint(6, rounded->height() / 2));
    EXPECT_EQ(t.state.pictureStyle, 3);
    EXPECT_TRUE(rounded->font().bold());
    EXPECT_FALSE(w->option(0)->font().bold());
    // A click on the Styles group leaves the choice as it was.
    QTest::mouseClick(w->findChild<QWidget*>("Styles"), Qt::LeftButton);
    EXPECT_EQ(t.state.pictureStyle, 3);
    QApplication::processEvents();
}

}  // namespace
