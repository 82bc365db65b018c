// The spreadsheet application: which workbook is active, the selection, the controllers' lock,
// opening files, macros and the worksheet functions.

#include <QUrl>
#include <cmath>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/script/provider/XScriptProvider.hpp>
#include <com/sun/star/script/provider/XScriptProviderFactory.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/ui/dialogs/ExecutableDialogResults.hpp>
#include <com/sun/star/ui/dialogs/FilePicker.hpp>
#include <com/sun/star/ui/dialogs/TemplateDescription.hpp>
#include <com/sun/star/ui/dialogs/XFilterManager.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include "office/libreoffice/Calc.h"
#include "office/libreoffice/DocumentSet.h"

namespace office::libreoffice {

namespace {

// A component counts as a workbook only when it supports this service; other open documents are
// skipped.
const char* SpreadsheetService = "com.sun.star.sheet.SpreadsheetDocument";

template <typename T>
Sequence<T> sequence(const std::vector<T>& items) {
    // The vector's size is cast to sal_Int32 because that is the length type of a UNO sequence.
    return Sequence<T>(items.data(), static_cast<sal_Int32>(items.size()));
}

// The selected chart object, from a selected shape or a collection holding it.
Reference<css::drawing::XShape> firstShape(const Reference<css::uno::XInterface>& selected) {
    Reference<css::drawing::XShape> shape(selected, UNO_QUERY);
    if (shape.is()) return shape;
    // When the selection is not a shape itself, an indexable collection yields its first member;
    // an empty or non-indexable selection yields a null reference.
    Reference<css::container::XIndexAccess> shapes(selected, UNO_QUERY);
    if (shapes.is() && shapes->getCount() > 0) shape.set(shapes->getByIndex(0), UNO_QUERY);
    return shape;
}

}  // namespace

// Destroying the application object unlocks any workbook that setScreenUpdating(false) left
// locked.
CalcApp::~CalcApp() {
    release();
}

void CalcApp::release() {
    try {
        // The unlock is skipped when the session is gone or the controllers are no longer locked.
        // UNO errors are swallowed so that release never throws, since the destructor calls it
        // too. locked_ is cleared either way.
        if (locked_.is() && session_->alive() && locked_->hasControllersLocked())
            locked_->unlockControllers();
    } catch (const css::uno::Exception&) {
    }
    locked_.clear();
}

QString CalcApp::version() const {
    return guarded(*session_, "Application.Version", [&] { return productVersion(*session_); });
}

std::shared_ptr<CalcBook> CalcApp::wrap(
    const Reference<css::sheet::XSpreadsheetDocument>& doc) const {
    // The lambda builds the CalcBook that books_.get hands back for this document: a new CalcDoc
    // on the app's session. Querying the model with UNO_QUERY_THROW makes a document without
    // XModel throw here.
    return books_.get(doc, [&] {
        auto d = std::make_shared<CalcDoc>();
        d->session = session_;
        d->doc = doc;
        d->model.set(doc, UNO_QUERY_THROW);
        return std::make_shared<CalcBook>(d);
    });
}

// The spreadsheet that was active last: the current document when it is one, else the last one
// seen current that is still open, else the first open spreadsheet.
std::shared_ptr<Workbook> CalcApp::activeWorkbook() const {
    return guarded(*session_, "ActiveWorkbook", [&]() -> std::shared_ptr<Workbook> {
        Reference<css::sheet::XSpreadsheetDocument> current(
            session_->desktop()->getCurrentComponent(), UNO_QUERY);
        // A current component that is not a spreadsheet, such as a text document, queries to null.
        // The fallbacks below then run, so the spreadsheet last seen keeps counting as active.
        if (current.is()) {
            lastActive_ = current;
            return wrap(current);
        }
        const auto open = openComponents(*session_);
        // lastActive_ is kept only while it is still among the open components. A closed one falls
        // through to the first open spreadsheet, and when none is open it is forgotten and null is
        // returned.
        for (const auto& c : open)
            if (lastActive_.is() && c == lastActive_) return wrap(lastActive_);
        for (const auto& c : open)
            if (supports(c, SpreadsheetService)) {
                lastActive_.set(c, UNO_QUERY);
                return wrap(lastActive_);
            }
        lastActive_.clear();
        return nullptr;
    });
}

std::vector<std::shared_ptr<Workbook>> CalcApp::workbooks() const {
    return guarded(*session_, "Workbooks", [&] {
        std::vector<std::shared_ptr<Workbook>> out;
        // Only components offering the spreadsheet service are wrapped, in the order
        // openComponents lists them.
        for (const auto& c : openComponents(*session_))
            if (supports(c, SpreadsheetService))
                out.push_back(
                    wrap(Reference<css::sheet::XSpreadsheetDocument>(c, UNO_QUERY_THROW)));
        return out;
    });
}

Selection CalcApp::selection() const {
    return guarded(*session_, "Selection", [&] {
        Selection out;
        auto wb = std::static_pointer_cast<CalcBook>(activeWorkbook());
        // No workbook or no controller gives an empty selection, instead of the throw that
        // controller() raises for a document without a window.
        if (!wb || !wb->doc()->model->getCurrentController().is()) return out;
        Reference<css::view::XSelectionSupplier> supplier(wb->doc()->controller(), UNO_QUERY_THROW);
        Reference<css::uno::XInterface> selected(supplier->getSelection(), UNO_QUERY);
        if (!selected.is()) return out;
        // Calc's addresses are 0-based while CellRect is 1-based, so A1 at (0,0) becomes
        // (1,1,1,1).
        if (supports(selected, "com.sun.star.sheet.SheetCellRange")) {
            const auto a = Reference<css::sheet::XCellRangeAddressable>(selected, UNO_QUERY_THROW)
                               ->getRangeAddress();
            out.kind = Selection::Kind::Range;
            out.range =
                Range(wb->sheetAt(a.Sheet),
                      {CellRect{a.StartRow + 1, a.StartColumn + 1, a.EndRow + 1, a.EndColumn + 1}});
            return out;
        }
        // For a multi-area selection, only the areas on the first area's sheet are kept. An empty
        // list gives an empty selection.
        if (supports(selected, "com.sun.star.sheet.SheetCellRanges")) {
            const auto list =
                Reference<css::sheet::XSheetCellRangeContainer>(selected, UNO_QUERY_THROW)
                    ->getRangeAddresses();
            if (list.getLength() == 0) return out;
            std::vector<CellRect> areas;
            for (const auto& a : list)
                if (a.Sheet == list[0].Sheet)
                    areas.push_back(
                        CellRect{a.StartRow + 1, a.StartColumn + 1, a.EndRow + 1, a.EndColumn + 1});
            out.kind = Selection::Kind::Range;
            out.range = Range(wb->sheetAt(list[0].Sheet), areas);
            return out;
        }
        // Anything else selected is taken as a drawing object; a selection that holds no shape
        // leaves the result empty.
        auto shape = firstShape(selected);
        if (!shape.is()) return out;
        // The very shape selected: several charts of a sheet may share a name in LibreOffice.
        auto sheet = std::static_pointer_cast<CalcSheet>(wb->activeSheet());
        // chartObject matches the very shape on the active sheet and returns null when it is not
        // one of that sheet's charts. Such a shape is then reported as a plain shape, with an
        // empty name when it has none.
        if (auto co = sheet->chartObject(shape)) {
            out.kind = Selection::Kind::ChartArea;
            out.chart = co->chart();
            out.chartName = co->name();
            return out;
        }
        Reference<css::container::XNamed> named(shape, UNO_QUERY);
        out.kind = Selection::Kind::Shape;
        out.shapeName = named.is() ? qs(named->getName()) : QString();
        return out;
    });
}

// Screen updating off = the active workbook's controllers locked, so the view does not follow
// each change; on = the same workbook unlocked again.
void CalcApp::setScreenUpdating(bool on) {
    guarded(*session_, "ScreenUpdating", [&] {
        if (on) {
            if (locked_.is()) {
                // locked_ is cleared before the unlock, so an unlock that throws leaves no lock
                // recorded.
                auto model = locked_;
                locked_.clear();
                if (model->hasControllersLocked()) model->unlockControllers();
            }
            return;
        }
        // Repeated calls that turn updating off lock only once, so a single call to turn it on
        // undoes them. Only the workbook that was active at the first call is locked.
        if (locked_.is()) return;
        auto wb = std::static_pointer_cast<CalcBook>(activeWorkbook());
        // With no workbook open nothing is locked, and screenUpdating() stays true.
        if (!wb) return;
        wb->doc()->model->lockControllers();
        locked_ = wb->doc()->model;
    });
}

QString CalcApp::getOpenFilename(const QString& fileFilter, const QString& title) {
    return guarded(*session_, "GetOpenFilename", [&] {
        using namespace css::ui::dialogs;
        auto picker =
            FilePicker::createWithMode(session_->context(), TemplateDescription::FILEOPEN_SIMPLE);
        picker->setTitle(ous(title));
        // "Description,pattern,Description,pattern": pairs as the other office takes them.
        Reference<XFilterManager> filters(picker, UNO_QUERY);
        // For example, "Sheets,*.ods,All,*.*" gives the filters (Sheets, *.ods) and (All, *.*); an
        // odd part left at the end is ignored.
        const QStringList parts = fileFilter.split(',');
        for (int i = 0; filters.is() && i + 1 < parts.size(); i += 2)
            filters->appendFilter(ous(parts[i].trimmed()), ous(parts[i + 1].trimmed()));
        // Cancelling, or picking nothing, returns the string "False" rather than an empty string,
        // so callers must test for that text.
        if (picker->execute() != ExecutableDialogResults::OK) return QStringLiteral("False");
        const auto files = picker->getSelectedFiles();
        if (files.getLength() == 0) return QStringLiteral("False");
        const QUrl url(qs(files[0]));
        // Only the first selected file is returned. A URL that is not a local file comes back as
        // it is.
        return url.isLocalFile() ? url.toLocalFile() : url.toString();
    });
}

std::shared_ptr<Workbook> CalcApp::openWorkbook(const QString& fileName) {
    return guarded(*session_, "Workbooks.Open", [&]() -> std::shared_ptr<Workbook> {
        Reference<css::frame::XComponentLoader> loader(session_->desktop(), UNO_QUERY_THROW);
        css::beans::PropertyValue silent;
        silent.Name = ous("Silent");
        silent.Value <<= true;
        // Silent keeps LibreOffice from showing dialogs while loading. The local path becomes a
        // fully encoded file URL, so a space is sent as %20.
        auto component = loader->loadComponentFromURL(
            ous(QUrl::fromLocalFile(fileName).toString(QUrl::FullyEncoded)), ous("_default"), 0,
            Sequence<css::beans::PropertyValue>(&silent, 1));
        if (!component.is())
            fail(errors::Application,
                 QStringLiteral("LibreOffice could not open %1.").arg(fileName));
        Reference<css::sheet::XSpreadsheetDocument> doc(component, UNO_QUERY);
        // A document of another kind is closed at once before the error is raised, so it does not
        // stay open.
        if (!doc.is()) {
            Reference<css::util::XCloseable> closeable(component, UNO_QUERY);
            if (closeable.is()) closeable->close(true);
            fail(errors::Application, QStringLiteral("%1 is not a spreadsheet.").arg(fileName));
        }
        // The opened book becomes activeWorkbook's fallback even before LibreOffice makes it
        // current.
        lastActive_ = doc;
        return wrap(doc);
    });
}

// Macros live in the Basic libraries of LibreOffice: "Library.Module.Macro", or a bare name
// looked up in the Corvane extension's library. A name written for the other office's add-in
// ("Book.xlam!Macro") means the macro of that name in the extension.
void CalcApp::run(const QString& macro) {
    guarded(*session_, "Run", [&] {
        // Examples: "Book.xlam!Fill" has the bare name "Fill" and becomes the extension's library
        // path plus "Fill". "Lib.Mod.Fill" is kept as it is. "Lib.Fill", with only one dot, gets
        // the extension prefix in front of the whole of "Lib.Fill".
        const QString bare = macro.mid(macro.lastIndexOf('!') + 1);
        const QString path = !macro.contains('!') && macro.count('.') == 2
                                 ? macro
                                 : QStringLiteral("Corvane.Corvane.") + bare;
        Reference<css::script::provider::XScriptProviderFactory> factory(
            session_->context()->getValueByName(
                ous("/singletons/com.sun.star.script.provider.theMasterScriptProviderFactory")),
            UNO_QUERY_THROW);
        Reference<css::script::provider::XScriptProvider> provider(
            factory->createScriptProvider(Any(OUString())), UNO_QUERY_THROW);
        // location=application looks the script up in the application's Basic libraries, not in a
        // document's.
        auto script = provider->getScript(
            ous(QStringLiteral("vnd.sun.star.script:%1?language=Basic&location=application")
                    .arg(path)));
        Sequence<sal_Int16> outIndex;
        Sequence<Any> outArgs;
        // The macro is called with no arguments, and its result and out-parameters are discarded.
        script->invoke({}, outIndex, outArgs);
    });
}

// ---- worksheet functions, evaluated by Calc

Any CalcApp::callFunction(const char* name, const Sequence<Any>& args) const {
    // The FunctionAccess service is created on first use and then reused by every worksheet
    // function below.
    if (!functions_.is())
        functions_.set(session_->create("com.sun.star.sheet.FunctionAccess"), UNO_QUERY_THROW);
    return functions_->callFunction(ous(name), args);
}

QString CalcApp::rept(const QString& text, int times) const {
    return guarded(*session_, "WorksheetFunction.Rept", [&] {
        // The count is passed as a double, the numeric type that Calc's functions take.
        const Any args[] = {Any(ous(text)), Any(static_cast<double>(times))};
        OUString out;
        // When the result is not a string, out stays empty and an empty QString is returned.
        callFunction("REPT", Sequence<Any>(args, 2)) >>= out;
        return qs(out);
    });
}

QString CalcApp::substitute(const QString& text, const QString& oldText,
                            const QString& newText) const {
    return guarded(*session_, "WorksheetFunction.Substitute", [&] {
        const Any args[] = {Any(ous(text)), Any(ous(oldText)), Any(ous(newText))};
        OUString out;
        // When the result is not a string, an empty QString is returned, as with REPT.
        callFunction("SUBSTITUTE", Sequence<Any>(args, 3)) >>= out;
        return qs(out);
    });
}

QString CalcApp::trim(const QString& text) const {
    return guarded(*session_, "WorksheetFunction.Trim", [&] {
        const Any arg(ous(text));
        OUString out;
        // This is Calc's own TRIM, evaluated by LibreOffice, not worksheetTrim.
        callFunction("TRIM", Sequence<Any>(&arg, 1)) >>= out;
        return qs(out);
    });
}

double CalcApp::min(const std::vector<double>& values) const {
    return guarded(*session_, "WorksheetFunction.Min", [&] {
        const Sequence<double> row = sequence(values);
        // MIN takes a two-dimensional array, so the values go in as one row: {3,1,2} becomes a 1×3
        // array and gives 1.
        const Any arg(Sequence<Sequence<double>>(&row, 1));
        double out = 0;
        // out starts at 0, so a result that is not a number comes back as 0.
        callFunction("MIN", Sequence<Any>(&arg, 1)) >>= out;
        return out;
    });
}

double CalcApp::max(const std::vector<double>& values) const {
    return guarded(*session_, "WorksheetFunction.Max", [&] {
        const Sequence<double> row = sequence(values);
        // This is the same one-row array as in min, so {3,1,2} gives 3; a result that is not a
        // number leaves 0.
        const Any arg(Sequence<Sequence<double>>(&row, 1));
        double out = 0;
        callFunction("MAX", Sequence<Any>(&arg, 1)) >>= out;
        return out;
    });
}

}  // namespace office::libreoffice
