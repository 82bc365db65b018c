/*
 * Keeps the run's window list, pruning deleted windows on each add.
 */
#include "run/Windows.h"

#include <algorithm>

namespace run {

void Windows::add(QWidget* window, WindowKind kind) {
    // Deleted windows leave null pointers behind; they are dropped here.
    std::erase_if(entries_, [](const Entry& e) { return e.window.isNull(); });
    entries_.push_back({window, kind});
}

void Windows::closeExportDialogs() {
    closeWhere([](QWidget*, WindowKind kind) { return kind == WindowKind::ExportDialog; });
}

}  // namespace run
