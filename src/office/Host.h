#pragma once

// The office suite the program works beside: the one door to the spreadsheet,
// presentation and word-processor applications.

#include <memory>
#include <optional>

#include "office/Clipboard.h"
#include "office/Error.h"
#include "office/Excel.h"
#include "office/PowerPoint.h"
#include "office/Word.h"

namespace platform {
class Pacer;
}

namespace office {

class Host {
  public:
    virtual ~Host() = default;

    // The running application; throws Error (errors::NotRunning) when it is not running.
    // Attaching never starts an application, and the same instance comes back for the whole run.
    virtual std::shared_ptr<Excel> attachExcel() = 0;
    virtual std::shared_ptr<PowerPoint> attachPowerPoint() = 0;
    virtual std::shared_ptr<Word> attachWord() = 0;
    // The presentation application to make a new presentation in, as creating
    // "PowerPoint.Application" gives it: where the office can offer it without a presentation
    // open, it does. Throws Error (errors::NotRunning) where it cannot.
    virtual std::shared_ptr<PowerPoint> startPowerPoint() { return attachPowerPoint(); }

    // Where the office's copies land.
    virtual Clipboard& clipboard() = 0;

    // How long to give this office for asynchronous work.
    virtual platform::Pacer& pacer() = 0;

    // The run ends: the host writes out what it must (the built-in office its dump).
    virtual void finish() {}

    // Why the office itself could not be reached (nothing that answers where it should listen),
    // once attaching has been tried; empty otherwise. An office that runs without the
    // application asked for is reachable.
    virtual QString unreachable() const { return {}; }
    // When the office went away during the run (closed or crashed), the error that says so.
    // Asks the office once more.
    virtual std::optional<Error> wentAway() { return std::nullopt; }
};

}  // namespace office
