/*
 * Shows Qt's folder and save-file dialogs over raisingWindow, so they open above the program's
 * current window.
 */
#include "platform/widgets/DialogChooser.h"

#include <QFileDialog>

#include "platform/widgets/DialogPrompt.h"

namespace platform {

QString DialogChooser::chooseFolder(const QString& title, const QString& start) {
    // Cancelling gives an empty path.
    return QFileDialog::getExistingDirectory(raisingWindow(), title, start);
}

QString DialogChooser::chooseSaveFile(const QString& title, const QString& startFolder,
                                      const QString& filter) {
    return QFileDialog::getSaveFileName(raisingWindow(), title, startFolder, filter);
}

}  // namespace platform
