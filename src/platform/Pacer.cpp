#include "platform/Pacer.h"

#include <QCoreApplication>

namespace platform {

void ImmediatePacer::processEvents(int passes) {
    if (!QCoreApplication::instance()) return;
    // Many passes stand for "let the office finish"; one is enough when it already has.
    if (passes > 0) QCoreApplication::processEvents();
}

}  // namespace platform
