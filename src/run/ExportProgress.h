#pragma once

namespace run {

// What an export shows of its progress, one step per item. Exports see this, never the window
// that shows it; the window may go before the export ends, and then the steps show nothing.
class ExportProgress {
  public:
    virtual ~ExportProgress() = default;
    // AdvanceExportProgress: one more item exported, counted into `done` and shown as `done` of
    // `total`.
    virtual void AdvanceExportProgress(int& done, int total) = 0;
    // The export has ended: the display goes.
    virtual void close() = 0;
};

}  // namespace run
