/*
 * Drives the HTML export dialog through its widgets. Each test opens it on a fixture with a given
 * export count and one chart row, then types or clicks as a user would. It checks the labels, the
 * settings the dialog reports, recorded prompts, the run state, the files written and the page the
 * shell was asked to open.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "images/ExportFixture.h"
#include "images/NumberEntry.h"
#include "web/DialogHTML.h"

namespace {

using test::ExportFixture;

// Builds the dialog on the fixture's services, state and form. The chooser is not used.
struct Dialog : test::OpenDialog<web::DialogHTML> {
    explicit Dialog(int exportCount)
        : OpenDialog(exportCount, {test::chartRow("Chart 2", "Data", true, "Trend")},
                     [](ExportFixture& f, platform::Chooser&) {
                         return new web::DialogHTML(f.t.services, f.t.state, f.form);
                     }) {}
    // Clearing first makes each case start from an empty box rather than the default. Typing key
    // by key lets the box reject characters, which is why the kept text can differ from the typed
    // text.
    void type(const char* box, const QString& text) {
        child<QLineEdit>(box)->clear();
        QTest::keyClicks(child<QLineEdit>(box), text);
    }
};

TEST(DialogHTML, LoadsWithItsDefaults) {
    Dialog none(0);
    // With nothing to export, the label says so and Continue is hidden.
    EXPECT_EQ(none.child<QLabel>("Label1")->text(), "No objects were selected for pasting");
    EXPECT_TRUE(none.child<QPushButton>("ContinueOk")->isHidden());

    Dialog d(1);
    EXPECT_EQ(d.dialog->windowTitle(), QStringLiteral("Paste to HTML"));
    EXPECT_EQ(d.child<QLabel>("Label1")->text(),
              "1 object(s) will be inserted in " +
                  QDir(d.f.t.services.folders.html()).filePath("CorvaneXXX.Html") + "\r\r");
    EXPECT_FALSE(d.child<QCheckBox>("Check1")->isEnabled());
    EXPECT_FALSE(d.child<QCheckBox>("Check1")->isChecked());
    EXPECT_TRUE(d.child<QCheckBox>("Check2")->isChecked());
    const auto s = d.dialog->settings();
    EXPECT_EQ(s.pictureWidth, 700);
    EXPECT_EQ(s.blankLines, 10);
    EXPECT_EQ(s.titles, 1);
    EXPECT_EQ(s.sameWidth, 1);
    EXPECT_EQ(s.autoUpdate, 0);
}

TEST(DialogHTML, NumberBoxesKeepWhatTheExportCanUse) {
    struct Case {
        const char* box;
        QString typed;
        QString kept;
        double width, blankLines;
        QStringList warnings;
    };
    // Per case: "1a2" keeps "12" and 12 blank lines. "7.9" stays as typed but gives 7. "150" as
    // the amount gives width 1500 and the range warning. "x" stays but gives width 0 and a type
    // mismatch. Empty gives width 0 and no warning.
    const Case cases[] = {
        {"TextBox10", "-", "", 700, 0, {}},
        {"TextBox10", "1a2", "12", 700, 12, {}},
        {"TextBox10", "7.9", "7.9", 700, 7, {}},
        {"txtAmount", "", "", 0, 10, {}},
        {"txtAmount", "150", "150", 1500, 10, {images::SizeFactorRange}},
        {"txtAmount", "x", "x", 0, 10, {"Type mismatch"}},
    };
    for (const auto& c : cases) {
        // A fresh dialog per case, so neither the box nor the recorded prompts carry over.
        Dialog d(1);
        d.type(c.box, c.typed);
        EXPECT_EQ(d.child<QLineEdit>(c.box)->text(), c.kept) << c.typed.toStdString();
        const auto s = d.dialog->settings();
        EXPECT_EQ(s.pictureWidth, c.width) << c.typed.toStdString();
        EXPECT_EQ(s.blankLines, c.blankLines) << c.typed.toStdString();
        EXPECT_EQ(d.f.t.prompt.texts(), c.warnings) << c.typed.toStdString();
    }
}

TEST(DialogHTML, ClearingSameWidthSelectsThePublication) {
    Dialog d(1);
    auto* same = d.child<QCheckBox>("SameWidthHTNL");
    // Clicks near the left edge, on the check indicator.
    QTest::mouseClick(same, Qt::LeftButton, {}, QPoint(5, same->height() / 2));
    EXPECT_FALSE(d.child<QLineEdit>("txtAmount")->isEnabled());
    EXPECT_FALSE(d.child<QLabel>("Label2")->isEnabled());
    QTest::mouseClick(d.child<QPushButton>("ContinueOk"), Qt::LeftButton);
    EXPECT_EQ(d.f.t.state.web.sameWidth, 0);
    // Expects publish objects on the workbook and no HTML101 picture folder once the same width is
    // cleared.
    EXPECT_FALSE(test::activeWorkbook(*d.f.t.host)->publishObjects().empty());
    EXPECT_FALSE(QDir(d.f.t.services.folders.html()).exists("HTML101"));
    EXPECT_EQ(d.f.formClosed(), 1);
}

TEST(DialogHTML, ConfirmBuildsThePageWithTheDefaults) {
    Dialog d(1);
    QTest::mouseClick(d.child<QPushButton>("ContinueOk"), Qt::LeftButton);
    const QString folder = d.f.t.services.folders.html();
    // With the defaults, one picture in HTML101, and the shell asked to open the page
    // CorvaneHTML101.html.
    EXPECT_EQ(ExportFixture::files(QDir(folder).filePath("HTML101")), QStringList{"Temp1.png"});
    EXPECT_EQ(d.f.t.state.exportCount, 1);
    EXPECT_EQ(d.f.t.shell.opened(), QStringList{QDir(folder).filePath("CorvaneHTML101.html")});
    // After confirming, the dialog is either gone or hidden.
    EXPECT_FALSE(d.dialog && d.dialog->isVisible());
}

}  // namespace
