/*
 * Opens the export dialog against a scripted desktop and checks what its controls, status text and
 * timers show as the state and the presentation change. Opened sets the paste format, export count
 * and slide-number warning in the shared state and marks the form double predefined or not, all
 * before opening the dialog. Tests then call the dialog's click and timer handlers directly and
 * find its children by object name. The destructor closes any dialog still alive and drains
 * events, so one case's window is gone before the next case opens its own.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "powerpoint/Dialog.h"
#include "powerpoint/SelectionExport.h"
#include "support/FormDouble.h"
#include "support/Slides.h"

namespace {

using test::SlidesRun;

// A checked embedded chart on sheet Data, with an optional slide number and a fixed key.
run::ListRow chart(const char* name, const char* slide = "") {
    return {QString::fromLatin1(name),
            {"Data", QString::fromLatin1(slide), "1", "", "Embedded", "1", "key"},
            true};
}

// The dialog as the main form's "Continue" opens it.
struct Opened : SlidesRun {
    explicit Opened(int pasteFormat, int exportCount,
                    const std::function<void(QJsonObject&)>& change = {}, bool predefined = false,
                    QString warning = {})
        : SlidesRun(change) {
        state.pasteFormat = pasteFormat;
        state.exportCount = exportCount;
        state.slideNumberWarning = warning;
        form->predefined = predefined;
        dialog = powerpoint::openDialog(services, state, form);
    }
    ~Opened() {
        // The QPointer is null once the dialog has deleted itself, as after a confirmed export.
        if (dialog) dialog->close();
        QApplication::processEvents();
    }
    template <typename T = QWidget>
    T* child(const char* name) {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }
    // isVisibleTo asks whether the control would show along with the dialog, so it answers the
    // same whether or not the dialog is on screen.
    bool shown(const char* name) { return child(name)->isVisibleTo(dialog); }
    QString status() { return dialog->status(); }
    // Red means Label1's WindowText colour is exactly 255, 0, 0.
    bool red() {
        return child<QLabel>("Label1")->palette().color(QPalette::WindowText) == QColor(255, 0, 0);
    }

    int unloaded() const { return form->count("unload"); }

    // Kept in a shared pointer and passed as one to openDialog; declared before the references
    // below, which bind to its fields.
    std::shared_ptr<test::FormDouble<>> form = std::make_shared<test::FormDouble<>>();
    test::ListRows& list = form->items;
    QString& activeFile = form->activeFile;
    QPointer<powerpoint::Dialog> dialog;
};

TEST(Dialog, ControlsFollowThePasteFormat) {
    const struct {
        int format;
        bool styles, shadow;
        const char* phrase;
    } cases[] = {{0, true, false, "Pictures"},
                 {1, false, true, "editable within PowerPoint"},
                 {2, false, true, "Excel embedded"},
                 {3, false, true, " embedded linked objects"}};
    // Styles shows only for pictures, the shadow box only for the three other formats.
    for (const auto& c : cases) {
        Opened t(c.format, 2);
        EXPECT_EQ(t.shown("Styles"), c.styles) << c.format;
        EXPECT_EQ(t.shown("CheckShadow"), c.shadow) << c.format;
        // The status breaks lines with \r, and Label1 shows the same text with \n.
        EXPECT_EQ(t.status(), QStringLiteral("2 object(s) will be pasted to \rDeck.pptx\ras %1\r\r")
                                  .arg(QLatin1String(c.phrase)))
            << c.format;
        EXPECT_FALSE(t.red());
        EXPECT_EQ(t.child<QLabel>("Label1")->text(), QString(t.status()).replace('\r', '\n'));
        EXPECT_TRUE(t.shown("ContinueOk"));
        EXPECT_TRUE(t.dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
}

TEST(Dialog, NothingToExportHidesTheConfirmButton) {
    // With a count of zero the confirm button is hidden and the summary becomes a single sentence.
    Opened t(0, 0);
    EXPECT_FALSE(t.shown("ContinueOk"));
    EXPECT_EQ(t.status(), QStringLiteral("No objects were selected for pasting"));
}

TEST(Dialog, SlideNumberWarningStopsPredefinedSlides) {
    // A warning given in the state replaces the summary in red and disables confirm and the title
    // box, and hides the new-presentation button.
    Opened t(0, 1, {}, true, QStringLiteral("too high"));
    EXPECT_EQ(t.status(), QStringLiteral("too high"));
    EXPECT_TRUE(t.red());
    EXPECT_FALSE(t.child<QAbstractButton>("ContinueOk")->isEnabled());
    EXPECT_FALSE(t.shown("CreateBlankPPT"));
    EXPECT_FALSE(t.child<QCheckBox>("SlideTitle")->isEnabled());
}

TEST(Dialog, WithoutPowerPointSaysSoInRed) {
    for (bool running : {false, true}) {
        // Whether PowerPoint runs or not, having no presentation gives the same red text, and
        // confirming leaves it unchanged.
        Opened t(0, 1, [&](QJsonObject& r) {
            test::setPowerPoint(r, "running", running);
            test::setPowerPoint(r, "presentations", QJsonArray{});
            test::setPowerPoint(r, "activePresentation", QJsonValue());
        });
        EXPECT_EQ(t.status(), powerpoint::NoPowerPointText) << running;
        EXPECT_TRUE(t.red());
        t.dialog->ContinueOk_Click();
        EXPECT_EQ(t.status(), powerpoint::NoPowerPointText);
    }
}

TEST(Dialog, CreateBlankPresentationGivesOneTitleSlide) {
    Opened t(0, 2);
    // The new deck gets one slide of layout 1 and becomes active; Text2 shows its name with a
    // trailing space, and the status restarts at 100 twips with timer 1 on.
    t.dialog->CreateBlankPPT_Click();
    auto p = t.powerPoint().find("Presentation1");
    ASSERT_TRUE(p);
    ASSERT_EQ(p->slideCount(), 1);
    EXPECT_EQ(p->slides[0]->layout, 1);
    EXPECT_EQ(t.powerPoint().activePresentationImpl(), p);
    EXPECT_EQ(t.child<QLineEdit>("Text2")->text(), QStringLiteral("Presentation1 "));
    EXPECT_EQ(t.activeFile, QStringLiteral("Presentation1"));
    EXPECT_TRUE(t.status().contains("\rPresentation1\r"));
    EXPECT_EQ(t.dialog->label1WidthTwips(), 100);
    EXPECT_TRUE(t.dialog->timerEnabled(1));
}

TEST(Dialog, OpeningAPresentationRechecksSlideNumbers) {
    Opened t(
        0, 1,
        [](QJsonObject& r) {
            // The macro fake opens Two.pptx, a file of two slides, so slide 4 in the list is out
            // of range.
            r["macros"] = QJsonObject{{"0CorvaneHost.xlam!OpenExistingPPtfile",
                                       QJsonObject{{"opens", "/home/ana/Two.pptx"}}}};
            test::setPowerPoint(
                r, "files",
                QJsonObject{{"/home/ana/Two.pptx",
                             QJsonObject{{"slides", QJsonArray{QJsonObject{}, QJsonObject{}}}}}});
        },
        true);
    t.list.rows = {chart("Revenue", "2"), chart("Mix", "4"), chart("Unnumbered")};
    t.dialog->ThemedButton1_Click();
    EXPECT_EQ(t.excel().macroCalls(),
              std::vector<QString>{QStringLiteral("0CorvaneHost.xlam!OpenExistingPPtfile")});
    // Three rows yield an export count of 2 once the presentation is opened.
    EXPECT_EQ(t.state.exportCount, 2);
    EXPECT_TRUE(t.status().startsWith("At least one Slide Number in the list is greater\r"));
    EXPECT_TRUE(t.red());
    EXPECT_FALSE(t.child<QAbstractButton>("ContinueOk")->isEnabled());
    // The warning shows in the status while the state's warning field stays empty.
    EXPECT_TRUE(t.state.slideNumberWarning.isEmpty());
    EXPECT_EQ(t.child<QLineEdit>("Text2")->text(), QStringLiteral("Two.pptx"));
    EXPECT_EQ(t.activeFile, QStringLiteral("Two.pptx"));
    // Opening a file restarts the label at 10 twips under timer 2, whereas the blank presentation
    // restarts it at 100 under timer 1.
    EXPECT_EQ(t.dialog->label1WidthTwips(), 10);
    EXPECT_TRUE(t.dialog->timerEnabled(2));
    EXPECT_FALSE(t.dialog->timerEnabled(1));

    // Numbers that fit: the summary, and the confirm button back.
    t.list.rows = {chart("Revenue", "2")};
    // A second open runs the check again against the current list.
    t.dialog->ThemedButton1_Click();
    EXPECT_FALSE(t.red());
    EXPECT_TRUE(t.status().startsWith("1 object(s) will be pasted to \rTwo.pptx\r"));
    EXPECT_TRUE(t.child<QAbstractButton>("ContinueOk")->isEnabled());
}

TEST(Dialog, TimersRevealTheStatusUpToItsWidth) {
    Opened t(0, 1);
    t.dialog->CreateBlankPPT_Click();
    int ticks = 0;
    // Capped at 100 ticks, so a timer that never stops fails the count instead of hanging.
    while (t.dialog->timerEnabled(1) && ticks < 100) {
        t.dialog->Timer1_Timer();
        ++ticks;
    }
    EXPECT_EQ(ticks, 51);  // 100 + 51 x 150 passes 7692
    // The width stops at 7692 rather than 7750, the value after the last step; 50 ticks would
    // reach only 7600.
    EXPECT_EQ(t.dialog->label1WidthTwips(), 7692);
}

TEST(Dialog, ConfirmExportsAndUnloads) {
    Opened t(0, 1);
    t.list.rows = {chart("Revenue")};
    t.child<QCheckBox>("SourceInc")->setChecked(true);
    // Confirm runs the export and unloads; after events the dialog is deleted, slide 6 holds the
    // picture and the source label, and no window named Progress is left showing.
    t.dialog->ContinueOk_Click();
    QApplication::processEvents();
    EXPECT_FALSE(t.dialog);
    ASSERT_EQ(t.deck().slideCount(), 6);
    ASSERT_EQ(t.slide(6).shapes.size(), 2u);
    EXPECT_EQ(t.slide(6).shapes[0].kind, QStringLiteral("metafile"));
    EXPECT_EQ(t.slide(6).shapes[1].kind, QStringLiteral("label"));
    EXPECT_EQ(t.unloaded(), 1);
    EXPECT_EQ(t.state.office.presentation, t.powerPoint().activePresentation());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->objectName() == QLatin1String("Progress"));
}

}  // namespace
