#include "startup/WordFeatures.h"

#include "startup/FormLink.h"
#include "word/DialogWord.h"
#include "word/PWordNewFile.h"
#include "word/PasteSelectionToWord.h"

namespace startup {

namespace {

class FormAdapter : public word::MainForm {
  public:
    explicit FormAdapter(run::FormLink link) : link_(std::move(link)) {}
    run::ItemList& list() override { return *link_.list; }
    void minimise() override { link_.minimise(); }
    void restore() override { link_.restore(); }
    void close() override { link_.unload(); }

  private:
    run::FormLink link_;
};

}  // namespace

std::optional<word::WordRun> formWordRun(Run& run) {
    auto link = mainFormLink(run);
    if (!link.list) return std::nullopt;
    return word::WordRun{run.services, run.state, std::make_shared<FormAdapter>(std::move(link))};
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
    f.closeWindows.push_back([](Run& run) { run.state.windows.close<word::DialogWord>(); });
}

}  // namespace startup
