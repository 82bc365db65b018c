/*
 * UnoHost owns one Session, connected on first use and shared by its Calc, Impress and Writer apps
 * and by its clipboard. The clipboard reaches that session only through a callback bound to
 * UnoHost::session, so a clipboard call can be the one that connects, and after a failed
 * connection it throws the same recorded error. UnoHost::finish gives back the Impress window
 * lock, releases Calc and drops the run's copy, and the destructor calls it too.
 */
#pragma once

// The LibreOffice host and its clipboard. Internal to the adapter.

#include <functional>

#include "office/Host.h"
#include "office/libreoffice/Uno.h"
#include "platform/Pacer.h"

namespace office::libreoffice {

class CalcApp;
class ImpressApp;
class WriterApp;

class UnoClipboard : public Clipboard {
  public:
    explicit UnoClipboard(std::function<std::shared_ptr<Session>()> session)
        : session_(std::move(session)) {}
    bool hasFormat(Format format) const override;
    std::optional<Picture> picture(Format format) const override;
    void clear() override;

  private:
    template <typename F>
    auto guardedOnSession(const char* member, F&& body) const {
        // The session is fetched on every call, so this throws before the body runs when
        // LibreOffice could not be reached; the local shared_ptr keeps the session alive while the
        // body uses it.
        auto s = session_();
        return guarded(*s, member, [&] { return body(*s); });
    }
    std::function<std::shared_ptr<Session>()> session_;
};

class UnoHost : public Host {
  public:
    explicit UnoHost(QString pipe);
    ~UnoHost() override;

    std::shared_ptr<Excel> attachExcel() override;
    std::shared_ptr<PowerPoint> attachPowerPoint() override;
    std::shared_ptr<PowerPoint> startPowerPoint() override;
    std::shared_ptr<Word> attachWord() override;
    Clipboard& clipboard() override { return clipboard_; }
    // UNO calls finish their work before they return: no waits.
    platform::Pacer& pacer() override { return pacer_; }
    void finish() override;
    QString unreachable() const override { return unreachable_; }
    std::optional<Error> wentAway() override;

  private:
    std::shared_ptr<Session> session();

    QString pipe_;
    // Once set, this stays set even after LibreOffice has gone away, so later calls report the
    // disconnection rather than reconnecting.
    std::shared_ptr<Session> session_;
    QString unreachable_;  // why connecting failed: not tried again in this run
    std::shared_ptr<CalcApp> calc_;
    std::shared_ptr<ImpressApp> impress_;
    std::shared_ptr<WriterApp> writer_;
    // Its callback captures this and calls session() only when a clipboard method runs, never
    // while UnoHost is being constructed.
    UnoClipboard clipboard_;
    platform::ImmediatePacer pacer_;
};

}  // namespace office::libreoffice
