#pragma once

// The main form as an export sees it, with plain rows: records what the export did to it.

#include <QStringList>

#include "run/MainForm.h"
#include "support/ListRows.h"

namespace test {

template <class Rows = ListRows>
class FormDouble : public run::MainForm {
  public:
    run::ItemList& list() override { return items; }
    bool predefinedSlides() const override { return predefined; }
    void minimise() override { events << "minimise"; }
    void restore() override { events << "restore"; }
    void unload() override { events << "unload"; }
    void setActiveFile(const QString& name) override { activeFile = name; }

    // How often the export did `event` ("minimise", "restore", "unload").
    int count(const char* event) const { return static_cast<int>(events.count(event)); }

    Rows items;
    bool predefined = false;
    QStringList events;
    QString activeFile;
};

}  // namespace test
