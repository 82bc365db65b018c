/*
 * Steps the splash bar as items load and lets window events through by way of the pacer.
 */
#include "startup/SplashProgress.h"

#include "chrome/BarStep.h"
#include "chrome/ProgressBar.h"

namespace startup {

void SplashProgress::showBar() {
    if (bar_) bar_->setVisible(true);
}

void SplashProgress::advance() {
    // Counted even without a bar.
    ++counts_.loadDone;
    if (bar_) chrome::stepBar(*bar_, counts_.loadDone, counts_.loadTotal);
    pacer_.processEventsEvery(SplashEventsEvery);
}

}  // namespace startup
