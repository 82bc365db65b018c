#pragma once

#include "platform/Prompt.h"

class QWidget;

namespace platform {

// The program's window a message or chooser must come up over: the modal one, else the active
// one, else a visible one (one that stays on top first); null when none is open.
QWidget* raisingWindow();

// Real message boxes: application-modal, above the window that raised them, with the focus.
class DialogPrompt : public Prompt {
  public:
    Answer show(const Message& message) override;
};

}  // namespace platform
