/*
 * Wires the Word handlers into Features: the main form's "Continue", the two selection pastes, and
 * the closing of the Word dialog. formWordRun builds the WordRun that both this "Continue" and the
 * unattended export start from.
 */
#include "startup/WordFeatures.h"

#include "mainform/FormForExports.h"
#include "word/DialogWord.h"
#include "word/PWordNewFile.h"
#include "word/PasteSelectionToWord.h"

namespace startup {

std::optional<word::WordRun> formWordRun(Run& run) {
    auto form = mainform::formForExports(run.mainForm);
    // Both callers skip the export when no form is there.
    if (!form) return std::nullopt;
    return word::WordRun{run.services, run.state, std::move(form)};
}

void addWordFeatures(Features& f) {
    f.wordExport = [](Run& run) {
        if (auto wordRun = formWordRun(run)) word::StartWordExport(*wordRun);
    };
    f.selectionToWord = [](Run& run, int kind) {
        word::PasteSelectionForCode(run.services, run.state, kind);
    };
    f.expressPasteToWord = [](Run& run, int pasteFormat) {
        word::PasteSelectionForFormat(run.services, run.state, pasteFormat);
    };
    // Closes any open DialogWord windows kept in the run state.
    f.closeWindows.push_back([](Run& run) { run.state.windows.close<word::DialogWord>(); });
}

}  // namespace startup
