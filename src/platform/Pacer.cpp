#include "platform/Pacer.h"

#include <QCoreApplication>
#include <chrono>

namespace platform {

Pacer::Pacer()
    : clock_([] {
          return std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now().time_since_epoch())
              .count();
      }) {}

void Pacer::processEventsEvery(int milliseconds) {
    const long long now = clock_();
    if (lastEvents_ && now - *lastEvents_ < milliseconds) return;
    lastEvents_ = now;
    processEvents(1);
}

void ImmediatePacer::processEvents(int passes) {
    if (!QCoreApplication::instance()) return;
    // Many passes stand for "let the office finish"; one is enough when it already has.
    if (passes > 0) QCoreApplication::processEvents();
}

}  // namespace platform
