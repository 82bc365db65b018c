#pragma once

// A LibreOffice of the test's own, to be stopped mid-export: a run attached to it on the fixture
// workbook, and a list that stops it when an export reads a given row.

#include <gtest/gtest.h>
#include <QDir>
#include <memory>

#include "Soffice.h"
#include "office/libreoffice/LibreOffice.h"
#include "startup/Dispatch.h"
#include "support/ListRows.h"
#include "support/TestRun.h"

namespace test {

// The main form's list that stops `soffice` when an export reads row `at`: the kill lands
// between two items.
class KillingList : public ListRows {
  public:
    run::ListRow row(int index) const override {
        if (index == at && soffice) {
            soffice->stop();
            soffice = nullptr;
        }
        return ListRows::row(index);
    }
    mutable Soffice* soffice = nullptr;
    int at = 1;
};

// A run attached to `soffice` with the fixture workbook open and active.
inline std::unique_ptr<TestRun> runOnFixture(Soffice& soffice) {
    const QString path = QDir(soffice.folder()).filePath("killed.ods");
    buildFixture(*soffice.session(), path);
    closeAll(*soffice.session());
    auto t = std::make_unique<TestRun>(office::libreoffice::makeHost(soffice.pipe()));
    t->host->attachExcel()->openWorkbook(path);
    startup::attachOffice(*t->host, t->state.office);
    EXPECT_TRUE(t->state.office.workbook);
    return t;
}

}  // namespace test
