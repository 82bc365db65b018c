#include "office/libreoffice/Host.h"

#include "office/libreoffice/Calc.h"
#include "office/libreoffice/Impress.h"
#include "office/libreoffice/LibreOffice.h"
#include "office/libreoffice/Writer.h"

namespace office::libreoffice {

UnoHost::UnoHost(QString pipe) : pipe_(std::move(pipe)), clipboard_([this] { return session(); }) {}

UnoHost::~UnoHost() {
    finish();
}

// One connection for the whole run, made on first use. Once LibreOffice has gone away the
// dead session stays, so every later call reports the disconnection instead of quietly
// attaching to some other LibreOffice.
std::shared_ptr<Session> UnoHost::session() {
    if (!session_) {
        // A pipe that did not answer is not tried again: each try may wait for the handshake.
        if (!unreachable_.isEmpty()) throw Error(errors::NotRunning, unreachable_);
        try {
            session_ = Session::connect(pipe_);
        } catch (const Error& e) {
            unreachable_ = e.description();
            throw;
        }
    }
    return session_;
}

std::shared_ptr<Excel> UnoHost::attachExcel() {
    if (!calc_) calc_ = std::make_shared<CalcApp>(session());
    return calc_;
}

std::shared_ptr<PowerPoint> UnoHost::attachPowerPoint() {
    if (!impress_) {
        auto app = std::make_shared<ImpressApp>(session());
        if (!app->hasDocuments())
            fail(errors::NotRunning,
                 QStringLiteral("LibreOffice Impress has no presentation open."));
        impress_ = app;
    }
    return impress_;
}

// Impress is there whenever LibreOffice is: a new presentation needs none open.
std::shared_ptr<PowerPoint> UnoHost::startPowerPoint() {
    if (!impress_) impress_ = std::make_shared<ImpressApp>(session());
    return impress_;
}

std::shared_ptr<Word> UnoHost::attachWord() {
    if (!writer_) {
        auto app = std::make_shared<WriterApp>(session());
        if (!app->hasDocuments())
            fail(errors::NotRunning, QStringLiteral("LibreOffice Writer has no document open."));
        writer_ = app;
    }
    return writer_;
}

// A run never leaves LibreOffice's windows locked, nor a copied range outlined in Calc.
void UnoHost::finish() {
    if (calc_) calc_->release();
    if (impress_) impress_->release();
    if (session_) session_->dropRunsCopy();
}

// Only a run that reached LibreOffice can have lost it.
std::optional<Error> UnoHost::wentAway() {
    return session_ ? session_->wentAway() : std::nullopt;
}

std::unique_ptr<Host> makeHost(const QString& pipe) {
    return std::make_unique<UnoHost>(pipe);
}

}  // namespace office::libreoffice
