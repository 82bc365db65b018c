#pragma once

// The open main form as an export sees it: the rows to export and what an export does to the
// window. The main form implements it (mainform/FormForExports.h), tests a plain double; an
// export never sees the window itself.

#include <QString>

#include "run/ItemList.h"

namespace run {

class MainForm {
  public:
    virtual ~MainForm() = default;
    // The rows, their check boxes and captions, top to bottom.
    virtual ItemList& list() = 0;
    // The rows go to the slides their numbers name, not to new ones.
    virtual bool predefinedSlides() const = 0;
    virtual void minimise() = 0;
    virtual void restore() = 0;
    // Closes the form: it stores the list, and the run's windows go with it.
    virtual void unload() = 0;
    // The presentation the export goes to, as the form shows it.
    virtual void setActiveFile(const QString& name) = 0;
};

}  // namespace run
