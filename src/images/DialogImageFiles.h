#pragma once

// The image files dialog: format, file names, destination folder, open the folder when done.

#include <QWidget>
#include <array>
#include <memory>

#include "images/ExportRun.h"
#include "images/PasteToImagesFiles.h"
#include "platform/Choosers.h"

class QCheckBox;
class QLabel;
class QRadioButton;

namespace chrome {
class ThemedButton;
}

namespace images {

class DialogImageFiles : public QWidget {
    Q_OBJECT
  public:
    DialogImageFiles(run::Services& services, run::RunState& state, platform::Chooser& chooser,
                     std::shared_ptr<run::MainForm> form, QWidget* parent = nullptr);

    void Form_Load();
    void Option3_Click();
    void Option4_Click();
    void SonicClick3_Click();
    void SonicClick2_Click();
    void ContinueOk_Click();
    // The confirm button's work with these options, the window shown or not.
    void confirm(const ImageFilesOptions& options);
    // What stops the confirm as the dialog stands; empty when it can go ahead.
    QString refusal() const;

    ImageFilesOptions options() const;

  private:
    run::Services& services_;
    run::RunState& state_;
    platform::Chooser& chooser_;
    std::shared_ptr<run::MainForm> form_;  // never null
    std::array<QRadioButton*, 5> formats_{};
    QRadioButton* Option3_ = nullptr;
    QRadioButton* Option4_ = nullptr;
    QCheckBox* Check2_ = nullptr;
    QLabel* Label1_ = nullptr;
    chrome::ThemedButton* ContinueOk_ = nullptr;
};

// FolderBrowser: the chosen folder, or nothing when the chooser was cancelled or the answer is
// no existing folder.
std::optional<QString> FolderBrowser(platform::Chooser& chooser, const QString& start = {});

}  // namespace images
