/*
 * Tests the layout form opened over a SlidesRun, whose Top, Width and Align groups each pair a
 * default and a relative option with a slider. The form loads them from row 1 of a sheet in the
 * run's workbook and writes them back when closed through CloseLayout. Window opens the form and
 * closes it at scope end, and stored reads back what a close wrote. Tests pick options with real
 * mouse clicks, then close by the button, by its handler or by a plain close, which stores
 * nothing.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include "layout/Layout.h"
#include "layout/LayoutForm.h"
#include "support/Slides.h"

namespace {

using layout::LayoutForm;
using test::SlidesRun;

// Gives an empty Value when the settings sheet is absent, so tests that remove the sheet can still
// compare.
office::Value stored(SlidesRun& t, int column) {
    auto sheet = t.state.office.workbook->sheet(QStringLiteral("kukukukuVovezuv"));
    return sheet ? sheet->cell(1, column) : office::Value{};
}

// Radio buttons take clicks on their box and caption only.
void click(QAbstractButton* option) {
    // Six pixels in from the left and halfway down lands on the button's box.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

struct Window {
    explicit Window(SlidesRun& t) : form(layout::showLayoutForm(t.services, t.state)) {}
    ~Window() {
        if (form) form->close();
    }
    // QPointer turns null if the form deletes itself on closing, so the destructor and the check
    // after a close never touch a freed form.
    QPointer<LayoutForm> form;
};

// The cells set top 0.4, an empty width and "Default" for align, so only Top is relative. Width
// and Align show their default positions, 0.9 and 0.1, with their sliders disabled. Bold marks the
// chosen option.
TEST(LayoutForm, LoadsStoredSettings) {
    SlidesRun t(
        [](QJsonObject& root) { test::setLayoutCells(root, 0.4, QJsonValue(), "Default"); });
    Window w(t);
    const struct {
        LayoutForm::Group group;
        bool relative;
        double position;
    } expected[] = {{LayoutForm::Top, true, 0.4},
                    {LayoutForm::Width, false, 0.9},
                    {LayoutForm::Align, false, 0.1}};
    for (const auto& e : expected) {
        EXPECT_EQ(w.form->option(e.group, 1)->isChecked(), e.relative) << e.group;
        EXPECT_EQ(w.form->option(e.group, 1)->font().bold(), e.relative) << e.group;
        EXPECT_DOUBLE_EQ(w.form->slider(e.group)->position(), e.position) << e.group;
        EXPECT_EQ(w.form->slider(e.group)->shownValue(), QString::number(e.position)) << e.group;
        EXPECT_EQ(w.form->slider(e.group)->isEnabled(), e.relative) << e.group;
    }
    EXPECT_TRUE(w.form->isModal());
    EXPECT_TRUE(w.form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(LayoutForm, UnreadableCellsLoadAsDefault) {
    // A word, a formula error and a blank all fall back to option 0 with the slider disabled.
    SlidesRun t([](QJsonObject& root) { test::setLayoutCells(root, "abc", "#N/A", " "); });
    Window w(t);
    for (auto g : {LayoutForm::Top, LayoutForm::Width, LayoutForm::Align}) {
        EXPECT_TRUE(w.form->option(g, 0)->isChecked()) << g;
        EXPECT_FALSE(w.form->slider(g)->isEnabled()) << g;
    }
}

TEST(LayoutForm, RelativeTopIsStoredAndComesBack) {
    SlidesRun t;
    {
        Window w(t);
        click(w.form->option(LayoutForm::Top, 1));
        EXPECT_TRUE(w.form->slider(LayoutForm::Top)->isEnabled());
        w.form->slider(LayoutForm::Top)->setPosition(0.4);
        EXPECT_EQ(w.form->slider(LayoutForm::Top)->shownValue(), QStringLiteral("0.4"));
        QTest::mouseClick(w.form->findChild<QWidget*>("CloseLayout"), Qt::LeftButton);
        // Passes whether the close deleted the form or only hid it.
        EXPECT_FALSE(w.form && w.form->isVisible());
    }
    // Only Top changed. The untouched columns still hold "Default", and a second form on the same
    // run reads 0.4 back.
    EXPECT_EQ(stored(t, layout::TopColumn), office::Value(0.4));
    EXPECT_EQ(stored(t, layout::WidthColumn), office::Value(QStringLiteral("Default")));
    EXPECT_EQ(stored(t, layout::HorizontalColumn), office::Value(QStringLiteral("Default")));
    Window again(t);
    EXPECT_TRUE(again.form->option(LayoutForm::Top, 1)->isChecked());
    EXPECT_DOUBLE_EQ(again.form->slider(LayoutForm::Top)->position(), 0.4);
    EXPECT_TRUE(again.form->slider(LayoutForm::Top)->isEnabled());
}

TEST(LayoutForm, DefaultOptionResetsTheSliderAndStoresDefault) {
    SlidesRun t([](QJsonObject& root) { test::setLayoutCells(root, "Default", 0.3, "Default"); });
    Window w(t);
    // The stored width 0.3 gives way to the default position 0.9 once Default is chosen.
    click(w.form->option(LayoutForm::Width, 0));
    EXPECT_DOUBLE_EQ(w.form->slider(LayoutForm::Width)->position(), 0.9);
    EXPECT_FALSE(w.form->slider(LayoutForm::Width)->isEnabled());
    EXPECT_TRUE(w.form->option(LayoutForm::Width, 0)->font().bold());
    EXPECT_FALSE(w.form->option(LayoutForm::Width, 1)->font().bold());
    w.form->CloseLayout_Click();
    EXPECT_EQ(stored(t, layout::WidthColumn), office::Value(QStringLiteral("Default")));
}

// With the sheet removed, the close creates it very hidden, writes defaults and leaves Data as the
// active sheet.
TEST(LayoutForm, CloseLayoutAddsAVeryHiddenStateSheet) {
    SlidesRun t([](QJsonObject& root) { test::removeSheet(root, "kukukukuVovezuv"); });
    Window w(t);
    w.form->CloseLayout_Click();
    auto sheet = t.state.office.workbook->sheet(QStringLiteral("kukukukuVovezuv"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->visible(), office::xlSheetVeryHidden);
    EXPECT_EQ(stored(t, layout::TopColumn), office::Value(QStringLiteral("Default")));
    EXPECT_EQ(t.state.office.workbook->activeSheet()->name(), QStringLiteral("Data"));
}

TEST(LayoutForm, ClosingOtherwiseStoresNothing) {
    SlidesRun t;
    Window w(t);
    // The Align change is lost because the form is closed without CloseLayout.
    click(w.form->option(LayoutForm::Align, 1));
    w.form->close();
    EXPECT_EQ(stored(t, layout::HorizontalColumn), office::Value(QStringLiteral("Default")));
}

TEST(LayoutForm, WithoutWorkbookSaysSoAndStoresNothing) {
    SlidesRun t;
    t.state.office.workbook.reset();
    Window w(t);
    EXPECT_FALSE(w.form->option(LayoutForm::Top, 1)->isChecked());
    w.form->CloseLayout_Click();
    // Without a workbook, nothing is loaded and the close shows exactly one message mentioning the
    // workbook.
    ASSERT_EQ(t.prompt.messages().size(), 1u);
    EXPECT_TRUE(t.prompt.texts()[0].contains("workbook"));
}

}  // namespace
