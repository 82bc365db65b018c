/*
 * Forwards each launch from the main form to one callable in the run's feature table, passing the
 * run itself. The table is filled at start-up by the feature setups.
 */
#include "startup/FeatureExports.h"

namespace startup {

void FeatureExports::openPowerPointDialog() {
    run_.features.powerPointDialog(run_);
}

void FeatureExports::startWordExport() {
    run_.features.wordExport(run_);
}

void FeatureExports::openWebDialog() {
    run_.features.webDialog(run_);
}

void FeatureExports::openPdfDialog() {
    run_.features.pdfDialog(run_);
}

void FeatureExports::openImageFilesDialog() {
    run_.features.imageFilesDialog(run_);
}

void FeatureExports::showLayoutForm() {
    run_.features.showLayoutForm(run_);
}

void FeatureExports::exportSelectionToPowerPoint(int pasteFormat) {
    run_.features.selectionToPowerPoint(run_, pasteFormat);
}

// Goes to expressPasteToWord, not to selectionToWord, the callable the command-line Word codes
// use.
void FeatureExports::exportSelectionToWord(int pasteFormat) {
    run_.features.expressPasteToWord(run_, pasteFormat);
}

void FeatureExports::exportSelectionToImageFile() {
    run_.features.selectionToImageFile(run_);
}

// Runs every close handler the feature setups pushed, in the order they were pushed.
void FeatureExports::closeAll() {
    for (const auto& close : run_.features.closeWindows) close(run_);
}

}  // namespace startup
