/*
 * Checks that each launch method of startup::FeatureExports reaches exactly the feature slot it is
 * wired to, and that closeAll runs every registered close callback. reachedBy replaces every slot
 * in the run's feature table with a recorder that writes "slot:number" into one string. It then
 * builds the exports over the run and fires one launch, and the test compares that string with the
 * launch's expected one. Each launch gets a fresh TestRun, so recorders from an earlier entry
 * never carry over.
 */
#include <gtest/gtest.h>

#include <functional>

#include "startup/FeatureExports.h"
#include "support/TestRun.h"

namespace {

using test::TestRun;

// One launch of the main form and the slot it must reach.
struct Launch {
    // Printed with each failed expectation, so a failure names the entry that broke.
    const char* name;
    std::function<void(mainform::Exports&)> call;
    const char* reached;  // "slot:number"
};

// Entries whose method takes a number expect it to come through to the slot, e.g.
// exportSelectionToPowerPoint(3) gives "powerPoint:3"; the others expect -1, which mark writes
// when a slot gets no number.
const Launch launches[] = {
    {"powerPointDialog", [](auto& e) { e.openPowerPointDialog(); }, "powerPointDialog:-1"},
    {"wordExport", [](auto& e) { e.startWordExport(); }, "wordExport:-1"},
    {"webDialog", [](auto& e) { e.openWebDialog(); }, "webDialog:-1"},
    {"pdfDialog", [](auto& e) { e.openPdfDialog(); }, "pdfDialog:-1"},
    {"imageFilesDialog", [](auto& e) { e.openImageFilesDialog(); }, "imageFilesDialog:-1"},
    {"layout", [](auto& e) { e.showLayoutForm(); }, "layout:-1"},
    {"selectionToPowerPoint", [](auto& e) { e.exportSelectionToPowerPoint(3); }, "powerPoint:3"},
    {"expressPasteToWord", [](auto& e) { e.exportSelectionToWord(2); }, "expressWord:2"},
    {"selectionToImageFile", [](auto& e) { e.exportSelectionToImageFile(); }, "image:-1"},
};

QString reachedBy(TestRun& t, const Launch& launch) {
    QString reached;
    auto& f = t.features;
    // Each hit overwrites reached, so only the last slot reached counts; n defaults to -1 for
    // slots that take no number.
    auto mark = [&](const char* slot, int n = -1) {
        reached = QStringLiteral("%1:%2").arg(QLatin1String(slot)).arg(n);
    };
    f.powerPointDialog = [&](startup::Run&) { mark("powerPointDialog"); };
    f.wordExport = [&](startup::Run&) { mark("wordExport"); };
    f.webDialog = [&](startup::Run&) { mark("webDialog"); };
    f.pdfDialog = [&](startup::Run&) { mark("pdfDialog"); };
    f.imageFilesDialog = [&](startup::Run&) { mark("imageFilesDialog"); };
    f.showLayoutForm = [&](startup::Run&) { mark("layout"); };
    f.selectionToPowerPoint = [&](startup::Run&, int n) { mark("powerPoint", n); };
    f.selectionToWord = [&](startup::Run&, int n) { mark("word", n); };
    f.expressPasteToWord = [&](startup::Run&, int n) { mark("expressWord", n); };
    f.selectionToImageFile = [&](startup::Run&) { mark("image"); };
    // The exports are built over the run only after every slot has been replaced by a recorder.
    startup::FeatureExports exports(t.run);
    launch.call(exports);
    // Stays an empty QString if no slot was reached, which never equals any expected
    // "slot:number".
    return reached;
}

TEST(FeatureExports, EachLaunchReachesItsOwnFeature) {
    for (const auto& launch : launches) {
        TestRun t(test::loadFixture("four-items.json"));
        EXPECT_EQ(reachedBy(t, launch), QLatin1String(launch.reached)) << launch.name;
        // A launch must reach its feature without putting up any prompt.
        EXPECT_TRUE(t.prompt.messages().empty()) << launch.name;
    }
}

// The two closers add 1 and 10, so 11 holds only if each runs exactly once: skipping the second
// gives 1, and running the first twice gives 12.
TEST(FeatureExports, ClosingRunsEveryFeaturesClose) {
    TestRun t(test::loadFixture("four-items.json"));
    int closed = 0;
    t.features.closeWindows = {[&](startup::Run&) { ++closed; },
                               [&](startup::Run&) { closed += 10; }};
    startup::FeatureExports(t.run).closeAll();
    EXPECT_EQ(closed, 11);
}

}  // namespace
