/*
 * Presents LibreOffice Impress over UNO as the program's presentation application, with its
 * presentations and its windows. ImpressApp finds presentation models through a DocumentSet and
 * keeps one ImpressDoc and one ImpressPresentation per model, so each window, slide and shape made
 * from a model shares that model's remembered view type and aspect-locked shapes. Every public
 * call runs its body inside guarded, named after the member it stands in for. Window handles
 * handed out by findWindow are positions in handles_ plus one, and windowOf turns them back into
 * models. lockWindowUpdate holds at most one controller lock in locked_, which release gives back;
 * the destructor and the host's finish both call it.
 */
#include "office/libreoffice/Impress.h"

#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XTopWindow2.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/UnknownPropertyException.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/drawing/XDrawPages.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/drawing/XDrawView.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/presentation/XPresentation2.hpp>
#include <com/sun/star/presentation/XPresentationSupplier.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include "office/libreoffice/Calc.h"

namespace office::libreoffice {

namespace {

using css::beans::XPropertySet;

// UNO_QUERY_THROW makes a model that is not a drawing document throw here rather than give a null
// reference.
Reference<css::drawing::XDrawPages> pagesOf(const Reference<css::frame::XModel>& model) {
    Reference<css::drawing::XDrawPagesSupplier> s(model, UNO_QUERY_THROW);
    return Reference<css::drawing::XDrawPages>(need(s->getDrawPages()), UNO_QUERY_THROW);
}

Reference<css::presentation::XPresentation2> showOf(const Reference<css::frame::XModel>& model) {
    Reference<css::presentation::XPresentationSupplier> s(model, UNO_QUERY_THROW);
    return Reference<css::presentation::XPresentation2>(s->getPresentation(), UNO_QUERY_THROW);
}

// Holds only the shared ImpressDoc, so two wrappers of the same model see the same state.
class ImpressPresentation : public Presentation {
  public:
    explicit ImpressPresentation(std::shared_ptr<ImpressDoc> d) : doc_(std::move(d)) {}
    QString name() const override {
        return get("Presentation.Name", [&] { return documentName(doc_->model); });
    }
    QString fullName() const override {
        return get("Presentation.FullName", [&] { return documentFullName(doc_->model); });
    }
    int slideCount() const override {
        return get("Slides.Count", [&] { return int(pagesOf(doc_->model)->getCount()); });
    }
    std::shared_ptr<Slide> slide(int index) const override {
        return get("Slides.Item", [&] {
            auto pages = pagesOf(doc_->model);
            // Slide numbers run from 1 and UNO indices from 0: with 5 slides, index 3 reads
            // getByIndex(2), and 0 or 6 fails with NotFound.
            if (index < 1 || index > pages->getCount())
                fail(errors::NotFound,
                     QStringLiteral("The presentation has no slide %1: it has %2.")
                         .arg(index)
                         .arg(pages->getCount()));
            return makeImpressSlide(doc_, Reference<css::drawing::XDrawPage>(
                                              pages->getByIndex(index - 1), UNO_QUERY_THROW));
        });
    }
    std::shared_ptr<Slide> addSlide(int index, int layout) override {
        return get("Slides.Add", [&] {
            auto pages = pagesOf(doc_->model);
            const int count = pages->getCount();
            // Impress inserts a new slide after an existing one, never in front of the first.
            if (index < 2 || index > count + 1)
                fail(errors::Application,
                     QStringLiteral("Impress cannot add a slide at position %1 of %2 slides.")
                         .arg(index)
                         .arg(count));
            // The page goes in after index - 2. With 3 slides, index 4 gives insertNewByIndex(2),
            // after the third slide, so the new page becomes slide 4. Index 1 is refused above.
            Reference<css::drawing::XDrawPage> page = pages->insertNewByIndex(index - 2);
            auto s = makeImpressSlide(doc_, page);
            // The layout is set only after the page exists, because setLayout works on the wrapped
            // slide.
            s->setLayout(layout);
            return s;
        });
    }
    double slideWidth() const override { return pageSize("PageSetup.SlideWidth", "Width"); }
    double slideHeight() const override { return pageSize("PageSetup.SlideHeight", "Height"); }
    void exitSlideShow() override {
        get("SlideShowWindow", [&] {
            auto show = showOf(doc_->model);
            if (!show->isRunning())
                fail(errors::Application, QStringLiteral("No slide show is running."));
            show->end();
        });
    }

  private:
    template <typename F>
    auto get(const char* member, F&& body) const -> decltype(body()) {
        return guarded(*doc_->session, member, body);
    }
    // Reads the size from the first page in 1/100 mm and converts it. For example, a Width of
    // 28000 becomes 28000 × 72 / 2540 ≈ 793.7 points. If the value cannot be read as sal_Int32, v
    // stays 0.
    double pageSize(const char* member, const char* property) const {
        return get(member, [&] {
            Reference<XPropertySet> page(pagesOf(doc_->model)->getByIndex(0), UNO_QUERY_THROW);
            sal_Int32 v = 0;
            page->getPropertyValue(ous(property)) >>= v;
            return toPoints(v);
        });
    }
    std::shared_ptr<ImpressDoc> doc_;
};

// The view types the program names, beside the commands of Impress that show them.
struct ViewKind {
    int type;
    const char* command;
};
constexpr int ppViewSlideMaster = 2;
// setViewType searches this table for the requested type. A type not listed fails, and viewType
// can report only types listed here or ppViewNormal.
constexpr ViewKind Views[] = {
    {3, ".uno:NotesMode"},
    {4, ".uno:HandoutMode"},
    {6, ".uno:OutlineMode"},
    {7, ".uno:DiaMode"},
    {ppViewSlideMaster, ".uno:SlideMasterPage"},
    {ppViewNormal, ".uno:NormalMultiPaneGUI"},
};

class ImpressWindow : public PresentationWindow {
  public:
    ImpressWindow(std::shared_ptr<ImpressDoc> d, std::shared_ptr<Presentation> p)
        : doc_(std::move(d)), presentation_(std::move(p)) {}
    std::shared_ptr<Presentation> presentation() const override { return presentation_; }
    QString caption() const override {
        return get("Window.Caption", [&] {
            Reference<css::frame::XTitle> t(doc_->controller()->getFrame(), UNO_QUERY_THROW);
            return qs(t->getTitle());
        });
    }
    // Impress's controller does not tell the outline, sorter, notes or handout views apart,
    // so a view the adapter switched to is remembered; otherwise the drawing view says whether
    // it shows the masters.
    int viewType() const override {
        return get("Window.ViewType", [&] {
            // A view switched through setViewType wins, because the controller cannot tell those
            // views apart. The value lives on the shared ImpressDoc, so it holds for every window
            // object made for the same presentation.
            if (doc_->viewType) return doc_->viewType;
            bool master = false;
            try {
                Reference<XPropertySet>(doc_->controller(), UNO_QUERY_THROW)
                    ->getPropertyValue(ous("IsMasterPageMode")) >>= master;
            } catch (const css::beans::UnknownPropertyException&) {
                fail(errors::Application,
                     QStringLiteral("Impress does not tell which view its window shows."));
            }
            return master ? ppViewSlideMaster : ppViewNormal;
        });
    }
    void setViewType(int type) override {
        get("Window.ViewType", [&] {
            for (const auto& v : Views)
                if (v.type == type) {
                    // The type is recorded only after the dispatch returns, so a dispatch that
                    // throws leaves the remembered view unchanged.
                    doc_->dispatch(v.command);
                    doc_->viewType = type;
                    return;
                }
            fail(errors::Application,
                 QStringLiteral("Impress has no view for the view type %1.").arg(type));
        });
    }
    int viewSlideIndex() const override {
        return get("View.Slide", [&] {
            sal_Int16 n = 0;
            // If Number cannot be read as sal_Int16, n keeps its 0.
            Reference<XPropertySet>(doc_->currentPage(), UNO_QUERY_THROW)
                ->getPropertyValue(ous("Number")) >>= n;
            return int(n);
        });
    }
    void gotoSlide(int index) override {
        get("View.GotoSlide", [&] {
            auto pages = pagesOf(doc_->model);
            if (index < 1 || index > pages->getCount())
                fail(errors::NotFound,
                     QStringLiteral("The presentation has no slide %1.").arg(index));
            doc_->showPage(
                Reference<css::drawing::XDrawPage>(pages->getByIndex(index - 1), UNO_QUERY_THROW));
        });
    }
    void viewPasteSpecial(int format) override {
        get("View.PasteSpecial", [&] { pasteOnto(doc_, doc_->currentPage(), format, false); });
    }
    std::shared_ptr<Slide> selectedSlide() const override {
        return get("Selection.SlideRange",
                   [&] { return makeImpressSlide(doc_, doc_->currentPage()); });
    }
    std::shared_ptr<SlideShape> selectedShape() const override {
        return get("Selection.ShapeRange", [&] {
            Reference<css::view::XSelectionSupplier> s(doc_->controller(), UNO_QUERY_THROW);
            Reference<css::uno::XInterface> selected(s->getSelection(), UNO_QUERY);
            Reference<css::drawing::XShape> shape(selected, UNO_QUERY);
            Reference<css::container::XIndexAccess> shapes(selected, UNO_QUERY);
            // A selection can be a single shape or a collection. A collection holding exactly one
            // shape is unwrapped; an empty selection, or one holding several shapes, ends in
            // ObjectRequired.
            if (!shape.is() && shapes.is() && shapes->getCount() == 1)
                shape.set(shapes->getByIndex(0), UNO_QUERY);
            if (!shape.is()) fail(errors::ObjectRequired, QStringLiteral("No shape is selected."));
            return makeImpressShape(doc_, shape);
        });
    }
    void unselect() override {
        get("Selection.Unselect", [&] { doc_->unselect(); });
    }

  private:
    template <typename F>
    auto get(const char* member, F&& body) const -> decltype(body()) {
        return guarded(*doc_->session, member, body);
    }
    std::shared_ptr<ImpressDoc> doc_;
    std::shared_ptr<Presentation> presentation_;
};

// A window title names a presentation when it is its window's title, or its name followed by
// the application's (" - PowerPoint", " - LibreOffice Impress").
bool titleNames(const QString& title, const Reference<css::frame::XModel>& model) {
    // An empty title matches every presentation, so findWindow then takes the first one that has a
    // window.
    if (title.isEmpty()) return true;
    const QString name = documentName(model);
    // For a presentation named "Deck", both "Deck - PowerPoint" and "Deck - LibreOffice Impress"
    // match here. Any other title has to equal the frame's own title exactly.
    if (title.startsWith(name + QStringLiteral(" - "))) return true;
    auto c = model->getCurrentController();
    Reference<css::frame::XTitle> t(c.is() ? c->getFrame() : nullptr, UNO_QUERY);
    return t.is() && qs(t->getTitle()) == title;
}

}  // namespace

// ---- ImpressDoc

Reference<css::frame::XController> ImpressDoc::controller() const {
    // A model that is loaded but has no view has no controller. Every window operation goes
    // through this, so it turns that case into an Application error.
    auto c = model->getCurrentController();
    if (!c.is())
        fail(errors::Application, QStringLiteral("The presentation has no window in LibreOffice."));
    return c;
}

Reference<css::drawing::XDrawPage> ImpressDoc::currentPage() const {
    Reference<css::drawing::XDrawView> view(controller(), UNO_QUERY);
    // A controller that is not a drawing view is reported as "no slide in view" rather than as a
    // failed query.
    Reference<css::drawing::XDrawPage> page = view.is() ? view->getCurrentPage() : nullptr;
    if (!page.is()) fail(errors::ObjectRequired, QStringLiteral("No slide is in view."));
    return page;
}

void ImpressDoc::showPage(const Reference<css::drawing::XDrawPage>& page) const {
    Reference<css::drawing::XDrawView>(controller(), UNO_QUERY_THROW)->setCurrentPage(page);
}

void ImpressDoc::unselect() const {
    Reference<css::view::XSelectionSupplier>(controller(), UNO_QUERY_THROW)->select(Any());
}

void ImpressDoc::dispatch(const char* command, const char* argument, int value) const {
    auto frame = controller()->getFrame();
    frame->activate();
    css::beans::PropertyValue arg;
    Sequence<css::beans::PropertyValue> args;
    // Without an argument, args stays empty. With one, a single named sal_Int32 value is passed.
    if (argument) {
        arg.Name = ous(argument);
        arg.Value <<= sal_Int32(value);
        args = Sequence<css::beans::PropertyValue>(&arg, 1);
    }
    session->dispatch(frame, command, args);
    session->settle();
}

// ---- ImpressApp

ImpressApp::ImpressApp(std::shared_ptr<Session> session)
    : docs_(std::move(session), "com.sun.star.presentation.PresentationDocument") {}

ImpressApp::~ImpressApp() {
    release();
}

void ImpressApp::release() {
    try {
        // The lock is given back only while the session is alive and the model still reports
        // locked controllers. Any UNO exception is swallowed so the destructor cannot throw, and
        // locked_ is cleared whatever happens.
        if (locked_.is() && docs_.session().alive() && locked_->hasControllersLocked())
            locked_->unlockControllers();
    } catch (const css::uno::Exception&) {
    }
    locked_.clear();
}

// UnoHost::attachPowerPoint refuses to attach when this is false.
bool ImpressApp::hasDocuments() const {
    return guarded(docs_.session(), "Presentations", [&] { return !docs_.all().empty(); });
}

QString ImpressApp::version() const {
    return guarded(docs_.session(), "Application.Version",
                   [&] { return productVersion(docs_.session()); });
}

std::shared_ptr<ImpressDoc> ImpressApp::doc(const Reference<css::frame::XModel>& model) const {
    // docsShared_ is given the model and a factory. The factory runs only when that model has no
    // ImpressDoc yet, and the new doc takes the session pointer and the model.
    return docsShared_.get(model, [&] {
        auto d = std::make_shared<ImpressDoc>();
        d->session = docs_.sessionPtr();
        d->model = model;
        return d;
    });
}

std::shared_ptr<Presentation> ImpressApp::wrap(const Reference<css::frame::XModel>& model) const {
    // The presentation wrapper is kept per model in the same way and built on the shared doc.
    return wrappers_.get(model, [&] { return std::make_shared<ImpressPresentation>(doc(model)); });
}

std::shared_ptr<Presentation> ImpressApp::activePresentation() const {
    return guarded(docs_.session(), "ActivePresentation", [&]() -> std::shared_ptr<Presentation> {
        auto m = docs_.active();
        return m.is() ? wrap(m) : nullptr;
    });
}

std::vector<std::shared_ptr<Presentation>> ImpressApp::presentations() const {
    return guarded(docs_.session(), "Presentations", [&] {
        std::vector<std::shared_ptr<Presentation>> out;
        for (const auto& m : docs_.all()) out.push_back(wrap(m));
        return out;
    });
}

int ImpressApp::windowCount() const {
    return guarded(docs_.session(), "Windows.Count", [&] {
        int n = 0;
        for (const auto& m : docs_.all())
            if (m->getCurrentController().is()) ++n;
        return n;
    });
}

std::shared_ptr<PresentationWindow> ImpressApp::activeWindow() const {
    return guarded(docs_.session(), "ActiveWindow", [&]() -> std::shared_ptr<PresentationWindow> {
        auto m = docs_.active();
        if (!m.is() || !m->getCurrentController().is())
            fail(errors::ObjectRequired, QStringLiteral("No presentation window is active."));
        // A new window object is made on each call, but it shares its doc and presentation with
        // earlier ones.
        return std::make_shared<ImpressWindow>(doc(m), wrap(m));
    });
}

int ImpressApp::slideShowWindowCount() const {
    return guarded(docs_.session(), "SlideShowWindows", [&] {
        int n = 0;
        for (const auto& m : docs_.all())
            if (showOf(m)->isRunning()) ++n;
        return n;
    });
}

std::shared_ptr<Presentation> ImpressApp::addPresentation() {
    return guarded(docs_.session(), "Presentations.Add", [&] {
        Reference<css::frame::XComponentLoader> loader(docs_.session().desktop(), UNO_QUERY_THROW);
        Reference<css::frame::XModel> model(
            loader->loadComponentFromURL(ous("private:factory/simpress"), ous("_blank"), 0, {}),
            UNO_QUERY_THROW);
        docs_.active();  // the new one is the active presentation from now on
        return wrap(model);
    });
}

// The other office's paste command that keeps the source formatting is Impress's plain paste.
void ImpressApp::executeMso(const QString& command) {
    guarded(docs_.session(), "CommandBars.ExecuteMso", [&] {
        // Only PasteSourceFormatting is accepted. It pastes onto the active presentation's current
        // page with the default paste type and no link.
        if (command != QLatin1String("PasteSourceFormatting"))
            fail(errors::Application, QStringLiteral("Impress has no command %1.").arg(command));
        auto m = docs_.active();
        if (!m.is()) fail(errors::ObjectRequired, QStringLiteral("No presentation is open."));
        auto d = doc(m);
        pasteOnto(d, d->currentPage(), ppPasteDefault, false);
    });
}

// A dispatched command leaves no toolbar holding the keyboard: nothing to give back.
void ImpressApp::releaseFocus() {}

Reference<css::frame::XModel> ImpressApp::windowOf(qint64 handle) const {
    // Handle 2 reads handles_[1]. A handle of 0, one out of range, one whose presentation has
    // closed or one with no window all give a null model.
    if (handle < 1 || handle > qint64(handles_.size())) return {};
    const auto& m = handles_[handle - 1];
    for (const auto& open : docs_.all())
        if (open == m && m->getCurrentController().is()) return m;
    return {};
}

qint64 ImpressApp::findWindow(const QString& className, const QString& title) const {
    return guarded(docs_.session(), "FindWindow", [&]() -> qint64 {
        // Impress's windows have no class name of the other office's.
        if (!className.isEmpty()) return 0;
        for (const auto& m : docs_.all()) {
            if (!m->getCurrentController().is() || !titleNames(title, m)) continue;
            auto at = std::find(handles_.begin(), handles_.end(), m);
            // A model seen before keeps its earlier position, so it keeps its handle. The list
            // only grows: the first match ever found lands at position 0 and becomes handle 1.
            if (at == handles_.end()) at = handles_.insert(handles_.end(), m);
            return qint64(at - handles_.begin()) + 1;
        }
        return 0;
    });
}

// The window lock is Impress's controller lock: one presentation at a time.
bool ImpressApp::lockWindowUpdate(qint64 handle) {
    return guarded(docs_.session(), "LockWindowUpdate", [&] {
        // Handle 0 gives back whatever lock is held, and succeeds even when none is.
        if (handle == 0) {
            release();
            return true;
        }
        auto m = windowOf(handle);
        // While one presentation is locked, asking for another fails. Asking again for the same
        // one succeeds without taking a second controller lock, so a single release undoes it.
        if (!m.is() || (locked_.is() && locked_ != m)) return false;
        if (!locked_.is()) {
            m->lockControllers();
            locked_ = m;
        }
        return true;
    });
}

bool ImpressApp::updateWindow(qint64 handle) {
    return guarded(docs_.session(), "UpdateWindow", [&] {
        auto m = windowOf(handle);
        if (!m.is()) return false;
        Reference<css::awt::XWindow> w(m->getCurrentController()->getFrame()->getContainerWindow());
        // A container window that is not found still counts as success, because the model's window
        // is known.
        if (w.is()) w->setVisible(true);
        return true;
    });
}

// Show states as the desktop numbers them: 1 normal, 2 minimised, 3 maximised.
bool ImpressApp::setWindowShowState(qint64 handle, int showState) {
    return guarded(docs_.session(), "SetWindowPlacement", [&] {
        auto m = windowOf(handle);
        if (!m.is()) return false;
        Reference<css::awt::XTopWindow2> w(
            m->getCurrentController()->getFrame()->getContainerWindow(), UNO_QUERY);
        if (!w.is()) return false;
        // State 2 minimises and clears maximised, 3 does the reverse, and 1 or any other value
        // clears both, which leaves a normal window.
        w->setIsMinimized(showState == 2);
        w->setIsMaximized(showState == 3);
        return true;
    });
}

bool ImpressApp::setForegroundWindow(qint64 handle) {
    return guarded(docs_.session(), "SetForegroundWindow", [&] {
        auto m = windowOf(handle);
        if (!m.is()) return false;
        auto frame = m->getCurrentController()->getFrame();
        // The frame is activated first and then raised. A container window that is not a top
        // window is only activated, and that still counts as success.
        frame->activate();
        Reference<css::awt::XTopWindow> w(frame->getContainerWindow(), UNO_QUERY);
        if (w.is()) w->toFront();
        return true;
    });
}

}  // namespace office::libreoffice
