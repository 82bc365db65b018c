/*
 * Adapts the main form's export interface to the run's feature table; each override calls one
 * feature with the run.
 */
#pragma once

#include "mainform/Exports.h"
#include "startup/Run.h"

namespace startup {

// What the main form launches, routed to the features.
class FeatureExports : public mainform::Exports {
  public:
    explicit FeatureExports(Run& run) : run_(run) {}

    void openPowerPointDialog() override;
    void startWordExport() override;
    void openWebDialog() override;
    void openPdfDialog() override;
    void openImageFilesDialog() override;
    void showLayoutForm() override;
    void exportSelectionToPowerPoint(int pasteFormat) override;
    void exportSelectionToWord(int pasteFormat) override;
    void exportSelectionToImageFile() override;
    void closeAll() override;

  private:
    // Held by reference: the run must outlive this object. showMainForm creates it and keeps it in
    // the run's exports.
    Run& run_;
};

}  // namespace startup
