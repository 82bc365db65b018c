#pragma once

#include <memory>

#include "images/DialogImageFiles.h"
#include "platform/Choosers.h"
#include "startup/Run.h"

namespace startup {

// Sets the features of the file exports: image files, PDF and web page dialogs, the selection
// as an image file, and the closing of their dialogs with the main form.
void addFileFeatures(Features& features, std::shared_ptr<platform::Chooser> chooser);

// The open main form, for a file export dialog; null, with a message, when no form is open.
std::shared_ptr<run::MainForm> formTarget(Run& run);

}  // namespace startup
