#pragma once

#include "platform/Choosers.h"

namespace platform {

// QFileDialog, over the window that asked.
class DialogChooser : public Chooser {
  public:
    QString chooseFolder(const QString& title, const QString& start) override;
    QString chooseSaveFile(const QString& title, const QString& startFolder,
                           const QString& filter) override;
};

}  // namespace platform
