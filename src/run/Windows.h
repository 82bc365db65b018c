#pragma once

// The windows the run has opened. A window registers itself when it is made; closing a group of
// them asks this list, never the screen, so that a window of someone else with the same name
// (a test's, a message box) is left alone.

#include <QPointer>
#include <QWidget>
#include <vector>

namespace run {

enum class WindowKind {
    Other,
    ExportDialog,  // closed by the first progress step of an export
};

class Windows {
  public:
    // Remembered until the window is deleted.
    void add(QWidget* window, WindowKind kind = WindowKind::Other);

    // Closes the export dialogs that are still open, the newest first.
    void closeExportDialogs();

    // Closes the open windows of type W, the newest first.
    template <class W>
    void close() {
        closeWhere([](QWidget* w, WindowKind) { return qobject_cast<W*>(w) != nullptr; });
    }

  private:
    struct Entry {
        QPointer<QWidget> window;
        WindowKind kind;
    };
    template <class Pred>
    void closeWhere(Pred pred) {
        const auto open = entries_;  // closing may add or delete windows
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (it->window && it->window->isVisible() && pred(it->window.data(), it->kind))
                it->window->close();
    }
    std::vector<Entry> entries_;
};

}  // namespace run
