/*
 * Reads a batch export request from the environment and checks every option against the
 * destination before anything runs. It then replaces the main form's "Continue" handlers so that
 * each destination dialog is loaded, adjusted with the requested options, and confirmed without
 * being shown. runUnattendedExport then drives the form: it records the checked rows, chooses the
 * destination, launches, closes the form, and compares what was exported with those rows. The
 * handlers set by addUnattendedExport must therefore be in place before runUnattendedExport
 * launches.
 */
#include "startup/UnattendedExport.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include "images/DialogImageFiles.h"
#include "mainform/FormForExports.h"
#include "mainform/ListCharts.h"
#include "mainform/UserformObj.h"
#include "pdf/DialogPDF.h"
#include "platform/widgets/DialogChooser.h"
#include "powerpoint/Dialog.h"
#include "startup/FileFeatures.h"
#include "startup/WordFeatures.h"
#include "web/DialogHTML.h"
#include "word/DialogWord.h"

namespace startup {

namespace {

using mainform::Images;
using mainform::Pdf;
using mainform::PowerPoint;
using mainform::Word;
// CORVANE_EXPORT holds the destination, and each option is CORVANE_EXPORT_ plus its name; any
// other variable with that prefix is refused.
const QString Export = QStringLiteral("CORVANE_EXPORT");
const QString Format = QStringLiteral("CORVANE_EXPORT_FORMAT");
const QString Mode = QStringLiteral("CORVANE_EXPORT_MODE");
const QString Captions = QStringLiteral("CORVANE_EXPORT_CAPTIONS");
const QString Source = QStringLiteral("CORVANE_EXPORT_SOURCE");
const QString To = QStringLiteral("CORVANE_EXPORT_TO");

// A name's index is its destination or paste-format number, as ExportOptions numbers them: "pdf"
// gives 3 and "embedded" gives 2.
const QStringList DestinationNames = {"slides", "document", "web", "pdf", "images"};
const QStringList FormatNames = {"picture", "editable", "embedded", "linked"};

// Why a folder cannot be written to, or made where the export would make it; empty when it can.
QString unwritableFolder(const QString& path) {
    QFileInfo info(path);
    // A missing folder is made by the export, as the fixed folders are: its nearest existing
    // ancestor must take it.
    while (!info.exists() && !info.isSymLink()) {
        const QString up = info.absolutePath();
        // At the root, absolutePath returns the path itself, so the walk stops there instead of
        // looping.
        if (up == info.absoluteFilePath()) break;
        info = QFileInfo(up);
    }
    if (!info.isDir()) return QStringLiteral("%1 is not a folder").arg(info.absoluteFilePath());
    if (!info.isWritable())
        return QStringLiteral("the folder %1 cannot be written").arg(info.absoluteFilePath());
    return {};
}

// Why a file cannot be written there; empty when it can.
QString unwritableFile(const QString& path) {
    const QFileInfo info(path);
    // An existing file must be writable, and its folder must already exist and be writable; there
    // is no walk up as for folders.
    if (info.isDir()) return QStringLiteral("a folder, not a file");
    if (info.exists() && !info.isWritable()) return QStringLiteral("the file cannot be written");
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir()) return QStringLiteral("no folder %1").arg(folder.absoluteFilePath());
    if (!folder.isWritable())
        return QStringLiteral("the folder %1 cannot be written").arg(folder.absoluteFilePath());
    return {};
}

// "0" or "1"; none when unset; the refusal when anything else.
std::optional<bool> readFlag(const QProcessEnvironment& env, const QString& name, QString& why) {
    // An empty value counts as unset, like a missing one. why is set only on a refusal, so callers
    // test why, not the result.
    const QString value = env.value(name);
    if (value.isEmpty()) return std::nullopt;
    if (value != QLatin1String("0") && value != QLatin1String("1")) {
        why = QStringLiteral("1 or 0");
        return std::nullopt;
    }
    return value == QLatin1String("1");
}

// A loaded dialog, never shown, either says why it cannot confirm, or confirms with the options
// it shows as `adjust` changes them.
template <typename D, typename Adjust>
void confirmUnshown(Run& run, D* dialog, Adjust adjust) {
    // confirm may delete the dialog; d then turns null and nothing more is done with it.
    QPointer<D> d(dialog);
    // Refused before confirming: the reason is warned, the dialog closed, and nothing exported.
    if (const QString why = dialog->refusal(); !why.isEmpty()) {
        run.services.prompt.warn(why);
        dialog->close();
        return;
    }
    // Chosen at compile time: a dialog type with options() hands those over, any other its
    // settings(). Either way the copy is adjusted and then confirmed.
    auto chosen = [&] {
        if constexpr (requires { dialog->options(); })
            return dialog->options();
        else
            return dialog->settings();
    }();
    adjust(chosen);
    dialog->confirm(chosen);
    // A confirm that found the destination gone keeps the dialog, with the reason.
    if (!d) return;
    // A dialog that survives its confirm is closed either way, after any refusal it now holds is
    // warned.
    if (const QString why = d->refusal(); !why.isEmpty()) run.services.prompt.warn(why);
    d->close();
}

}  // namespace

// Checks run in a fixed order and stop at the first refusal, so one problem is reported per run.
// For example, CORVANE_EXPORT=pdf with CORVANE_EXPORT_MODE=predefined is refused on the mode.
ExportRequest readExportRequest(const QProcessEnvironment& env, const QString& code) {
    ExportRequest request;
    const QString destination = env.value(Export);
    // Without CORVANE_EXPORT, both options and refusal stay empty, which means an ordinary run.
    if (destination.isEmpty()) return request;
    auto refuse = [&](const QString& name, const QString& why) {
        // The refusal reads name=value: why, for example "CORVANE_EXPORT_FORMAT=embedded: the web
        // export takes pictures only"; options stays unset.
        request.refusal = name + '=' + env.value(name) + QStringLiteral(": ") + why;
        return request;
    };
    // Unknown options under the prefix are refused first, so a misspelled one never passes
    // unnoticed. CORVANE_EXPORT itself lacks the trailing underscore and is skipped.
    for (const QString& name : env.keys())
        if (name.startsWith(Export + '_') &&
            !QStringList{Format, Mode, Captions, Source, To}.contains(name))
            return refuse(name, QStringLiteral("no such option (CORVANE_EXPORT_FORMAT, _MODE, "
                                               "_CAPTIONS, _SOURCE or _TO)"));
    // Only the code /112 can be exported this way; any other code is refused even with a valid
    // destination.
    if (code != QLatin1String("/112"))
        return refuse(Export, QStringLiteral("exports the list of /112, not of \"%1\"").arg(code));

    ExportOptions o;
    // indexOf gives -1 for an unknown name, refused below; the match is case-sensitive.
    o.destination = static_cast<int>(DestinationNames.indexOf(destination));
    if (o.destination < 0)
        return refuse(Export,
                      QStringLiteral("no such destination (slides, document, web, pdf or images)"));
    // Slides and documents take every paste format and go into the open file. Web, PDF and images
    // take pictures only and may take a path.
    const bool office = o.destination == PowerPoint || o.destination == Word;

    if (const QString format = env.value(Format); !format.isEmpty()) {
        o.pasteFormat = static_cast<int>(FormatNames.indexOf(format));
        if (o.pasteFormat < 0)
            return refuse(Format, QStringLiteral("no such format (picture, editable, embedded or "
                                                 "linked)"));
        if (!office && o.pasteFormat != 0)
            return refuse(Format,
                          QStringLiteral("the %1 export takes pictures only").arg(destination));
    }
    if (const QString mode = env.value(Mode); !mode.isEmpty()) {
        if (mode != QLatin1String("new") && mode != QLatin1String("predefined"))
            return refuse(Mode, QStringLiteral("no such mode (new or predefined)"));
        // "new" leaves the default false; "predefined" is accepted only for slides.
        o.predefinedSlides = mode == QLatin1String("predefined");
        if (o.predefinedSlides && o.destination != PowerPoint)
            return refuse(Mode, QStringLiteral("only slides are predefined, not the %1 export's "
                                               "pages")
                                    .arg(destination));
    }

    QString why;
    // why is shared by both flags. It is still empty after captions passes, so a refusal found by
    // the source read is its own.
    o.captions = readFlag(env, Captions, why);
    if (!why.isEmpty()) return refuse(Captions, why);
    if (o.captions) {
        if (o.destination == Images)
            return refuse(Captions, QStringLiteral("image files have no captions"));
        if (o.predefinedSlides)
            return refuse(Captions, QStringLiteral("captions become the titles of new slides "
                                                   "only, not of predefined ones"));
        // Paste formats 2 and 3 are embedded and linked; picture and editable may take captions.
        if (o.destination == Word && o.pasteFormat >= 2)
            return refuse(Captions, QStringLiteral("embedded and linked objects in a document "
                                                   "take no captions"));
    }
    o.source = readFlag(env, Source, why);
    if (!why.isEmpty()) return refuse(Source, why);
    if (o.source && o.destination != PowerPoint && o.destination != Pdf)
        return refuse(Source, QStringLiteral("the %1 export has no source line").arg(destination));

    if (const QString to = env.value(To); !to.isEmpty()) {
        if (office)
            return refuse(To, QStringLiteral("the %1 export goes into the open %2, not to a path")
                                  .arg(destination, o.destination == PowerPoint
                                                        ? QStringLiteral("presentation")
                                                        : QStringLiteral("document")));
        // Made absolute against the current folder, so a relative path keeps its meaning for the
        // dialogs. For PDF it names a file; for web and images, a folder.
        o.to = QFileInfo(to).absoluteFilePath();
        why = o.destination == Pdf ? unwritableFile(o.to) : unwritableFolder(o.to);
        if (!why.isEmpty()) return refuse(To, why);
    }
    request.options = o;
    return request;
}

// Each handler captures the options by value, so the handlers do not depend on the caller's
// ExportOptions living on.
void addUnattendedExport(Features& f, const ExportOptions& o) {
    f.powerPointDialog = [o](Run& run) {
        auto* dialog =
            new powerpoint::Dialog(run.services, run.state, mainform::formForExports(run.mainForm));
        dialog->Form_Load();
        confirmUnshown(run, dialog, [&](powerpoint::SlideExportOptions& chosen) {
            // value_or keeps the loaded setting when the variable was unset: with captions unset
            // and captionsAsTitles loaded as true, it stays true.
            chosen.captionsAsTitles = o.captions.value_or(chosen.captionsAsTitles);
            chosen.sourceLabel = o.source.value_or(chosen.sourceLabel);
        });
    };
    f.wordExport = [o](Run& run) {
        auto wordRun = formWordRun(run);
        // With no form to export from, nothing is confirmed or warned here.
        if (!wordRun) return;
        // When PrepareWordExport returns no dialog, nothing is confirmed.
        if (auto* dialog = word::PrepareWordExport(*wordRun))
            confirmUnshown(run, dialog, [&](word::WordExportOptions& chosen) {
                chosen.caption = o.captions.value_or(chosen.caption);
            });
    };
    f.webDialog = [o](Run& run) {
        auto form = formTarget(run);
        if (!form) return;
        // Set before the dialog is made and loaded, in place of the fixed folder.
        if (!o.to.isEmpty()) run.services.folders.web = o.to;
        auto* dialog = new web::DialogHTML(run.services, run.state, std::move(form));
        dialog->Form_Load();
        confirmUnshown(run, dialog, [&](run::WebExportSettings& chosen) {
            // Titles are stored as a number, 1 for captions and 0 for none; an unset flag leaves
            // the loaded value.
            if (o.captions) chosen.titles = *o.captions ? 1 : 0;
        });
    };
    // Shared by the PDF and image handlers and kept alive by the shared_ptr each lambda holds.
    auto chooser = std::make_shared<platform::DialogChooser>();  // never asked: nobody answers
    f.pdfDialog = [o, chooser](Run& run) {
        auto form = formTarget(run);
        if (!form) return;
        auto* dialog = new pdf::DialogPDF(run.services, run.state, *chooser, std::move(form));
        dialog->Form_Load();
        confirmUnshown(run, dialog, [&](run::PdfExportSettings& chosen) {
            chosen.captions = o.captions.value_or(chosen.captions);
            chosen.source = o.source.value_or(chosen.source);
            // For PDF the path is the file itself, so it goes into the confirmed settings.
            if (!o.to.isEmpty()) chosen.chosenFile = o.to;
        });
    };
    f.imageFilesDialog = [o, chooser](Run& run) {
        auto form = formTarget(run);
        if (!form) return;
        // Set in the run state before the dialog is made and loaded.
        if (!o.to.isEmpty()) run.state.imageExportFolder = o.to;
        auto* dialog =
            new images::DialogImageFiles(run.services, run.state, *chooser, std::move(form));
        dialog->Form_Load();
        // Captions and source were both refused earlier for images, so there is nothing to adjust.
        confirmUnshown(run, dialog, [](images::ImageFilesOptions&) {});
    };
}

// Returns 1 when the form is not open, when nothing is checked, or when any checked item is
// missing from exported.items; otherwise 0.
int runUnattendedExport(Run& run, const ExportOptions& o, QTextStream& out) {
    auto& prompt = run.services.prompt;
    // Guarded, since launching or closing may delete the form.
    QPointer<mainform::UserformObj> form = run.mainForm;
    if (!form || !form->isVisible()) {
        prompt.warn(QStringLiteral("Nothing was exported: the main form did not open."));
        return 1;
    }
    // The list as the user left it, before the export walks it.
    QStringList keys, labels;
    const auto& list = *form->list();
    // Only checked rows count. Labels stay in step with keys, so a missing item can be warned by
    // its label.
    for (int i = 0; i < list.rowCount(); ++i)
        if (const auto row = list.row(i); row.checked) {
            keys << row.key();
            labels << images::itemLabel(row);
        }

    // Cleared first, so only this launch's files and items are judged.
    run.state.exported = {};
    // Sets on the form what a person would pick, then presses "Continue".
    form->chooseExport(o.destination, o.pasteFormat, o.predefinedSlides);
    form->PasteIT_Click();
    // Checked again, since the export may have closed or deleted the form.
    if (form && form->isVisible()) form->close();  // as "Close" does: the list is stored

    // Written and flushed before the missing items are warned.
    for (const QString& file : run.state.exported.files) out << file << '\n';
    out.flush();
    int missing = 0;
    for (int i = 0; i < keys.size(); ++i)
        if (!run.state.exported.items.contains(keys[i])) {
            prompt.warn(QStringLiteral("Not exported: ") + labels[i]);
            ++missing;
        }
    // For example, three checked and two exported gives one warning and 1; none checked gives 1
    // with no warning.
    return keys.isEmpty() || missing > 0 ? 1 : 0;
}

}  // namespace startup
