/*
 * Tests the images-to-files dialog by building it through OpenDialog on an ExportFixture whose
 * list holds two chart rows, the first unchecked, and by finding its widgets by object name. Every
 * test builds a fresh Dialog, so state such as imageExportFolder starts empty and answers queued
 * on the recording chooser apply only to that test. The checks read each child's label text,
 * visibility and checked state, then the files, shell opens and form unloads that the fixture
 * records.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "images/DialogImageFiles.h"
#include "images/ExportFixture.h"

namespace {

using test::ExportFixture;

// The exportCount is written into state before the dialog loads, so Form_Load sees it. The two
// rows stay the same for every test.
struct Dialog : test::OpenDialog<images::DialogImageFiles> {
    explicit Dialog(int exportCount)
        : OpenDialog(exportCount,
                     {test::chartRow("Chart 1", "Data", false), test::chartRow("Chart 2", "Data")},
                     [](ExportFixture& f, platform::Chooser& chooser) {
                         // The factory gets the fixture and chooser that OpenDialog owns, so the
                         // services, state, chooser and form handed to the dialog are the ones the
                         // assertions inspect.
                         return new images::DialogImageFiles(f.t.services, f.t.state, chooser,
                                                             f.form);
                     }) {}
};

TEST(DialogImageFiles, LoadsWithItsDefaultsAndTheCountOrNoConfirm) {
    // With an exportCount of zero the label says nothing was selected and the confirm button is
    // hidden.
    Dialog none(0);
    EXPECT_EQ(none.label(), QStringLiteral("No objects were selected for pasting"));
    EXPECT_TRUE(none.child<QPushButton>("ContinueOk")->isHidden());

    Dialog two(2);
    EXPECT_EQ(two.dialog->windowTitle(), QStringLiteral("Corvane to Files"));
    // The label names the services' images folder and ends in two carriage returns.
    EXPECT_EQ(two.label(),
              "2 object(s) will be inserted in " + two.f.t.services.folders.images() + "\r\r");
    EXPECT_FALSE(two.child<QPushButton>("ContinueOk")->isHidden());
    EXPECT_TRUE(two.child<QRadioButton>("Png")->isChecked());
    EXPECT_TRUE(two.child<QRadioButton>("Option3")->isChecked());
    EXPECT_TRUE(two.child<QRadioButton>("Option3")->font().bold());
    EXPECT_TRUE(two.child<QCheckBox>("Check2")->isChecked());

    // The bold font follows the checked naming option, so it moves from Option3 to Option4.
    QTest::mouseClick(two.child<QRadioButton>("Option4"), Qt::LeftButton);
    EXPECT_TRUE(two.child<QRadioButton>("Option4")->font().bold());
    EXPECT_FALSE(two.child<QRadioButton>("Option3")->font().bold());
}

TEST(DialogImageFiles, ChangeDestinationTakesAFolderOrSaysFalse) {
    Dialog d(2);
    // No answer is queued on the chooser, so this request counts as cancelled: the label ends in
    // "False" and no folder is stored.
    d.dialog->SonicClick3_Click();  // cancelled
    EXPECT_EQ(d.label(), QStringLiteral("2 image files will be saved to \r\rFalse"));
    EXPECT_TRUE(d.f.t.state.imageExportFolder.isEmpty());

    // A folder that does not exist is refused in the same way as a cancel.
    d.chooser.answerNext(QDir(d.f.root()).filePath(QStringLiteral("no such folder")));
    d.dialog->SonicClick3_Click();
    EXPECT_TRUE(d.label().endsWith("False"));
    EXPECT_TRUE(d.f.t.state.imageExportFolder.isEmpty());

    d.chooser.answerNext(d.f.root());
    d.dialog->SonicClick3_Click();
    EXPECT_EQ(d.label(), "2 image files will be saved to \r\r" + d.f.root());
    EXPECT_EQ(d.f.t.state.imageExportFolder, d.f.root());
    // Each of the three clicks asked the chooser once, with the same prompt, whatever the answer
    // was.
    EXPECT_EQ(d.chooser.requests(), QStringList(3, QStringLiteral("Please choose a folder")));
}

TEST(DialogImageFiles, ConfirmExportsWithTheChosenFormatAndNamesAndCloses) {
    Dialog d(1);
    // With Option4 the file takes its row position, so the only checked row (the second) becomes
    // 2.jpg. With Check2 cleared, nothing is opened.
    d.child<QRadioButton>("Jpeg")->click();
    d.child<QRadioButton>("Option4")->click();
    d.child<QCheckBox>("Check2")->setChecked(false);
    QTest::mouseClick(d.child<QPushButton>("ContinueOk"), Qt::LeftButton);
    EXPECT_EQ(ExportFixture::files(d.f.t.services.folders.images()), QStringList{"2.jpg"});
    EXPECT_TRUE(d.f.t.shell.opened().isEmpty());
    EXPECT_EQ(d.f.formClosed(), 1);
    // The QPointer turns null if the dialog was deleted, so this passes for a deleted dialog or a
    // hidden one.
    EXPECT_FALSE(d.dialog && d.dialog->isVisible());
}

}  // namespace
