/*
 * Builds a link to the main form only while it is visible; otherwise the link is left empty.
 */
#include "startup/FormLink.h"

#include "mainform/ListCharts.h"
#include "mainform/UserformObj.h"

namespace startup {

run::FormLink mainFormLink(Run& run) {
    run::FormLink link;
    // The QPointer turns null when the form is deleted, so every callable checks it before
    // touching the form.
    QPointer<mainform::UserformObj> f = run.mainForm;
    if (!f || !f->isVisible()) return link;
    link.list = f->list();
    link.predefinedSlides = [f] { return f && f->predefinedSlides(); };
    link.minimise = [f] {
        if (f) f->showMinimized();
    };
    link.restore = [f] {
        if (f) f->showNormal();
    };
    link.unload = [f] {
        if (f) f->close();
    };
    link.setActiveFile = [f](const QString& name) {
        if (f) f->setActiveFile(name);
    };
    return link;
}

}  // namespace startup
