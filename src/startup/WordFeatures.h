#pragma once

#include <optional>

#include "startup/Run.h"
#include "word/PWordNewFile.h"

namespace startup {

// The Word export's slots: the main form's "Continue" and express paste, the command codes
// "/512" to "/812", and the closing of its dialog.
void addWordFeatures(Features& features);

// The Word export's view of the open main form; none when no form is open.
std::optional<word::WordRun> formWordRun(Run& run);

}  // namespace startup
