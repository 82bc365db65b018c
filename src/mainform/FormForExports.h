#pragma once

// The main form as the exports see it.

#include <QPointer>
#include <memory>

#include "run/MainForm.h"

namespace mainform {

class UserformObj;

// The open form for an export; null when `form` is null or not shown. Holds the form weakly: an
// export that outlives it then sees an empty list, and the form's steps do nothing.
std::shared_ptr<run::MainForm> formForExports(const QPointer<UserformObj>& form);

}  // namespace mainform
