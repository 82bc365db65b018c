#include <QRegularExpression>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include <com/sun/star/awt/Toolkit.hpp>
#include <com/sun/star/awt/XToolkitExperimental.hpp>
#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/connection/XConnection.hpp>
#include <com/sun/star/container/NoSuchElementException.hpp>
#include <com/sun/star/datatransfer/clipboard/SystemClipboard.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/DispatchHelper.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <cppuhelper/bootstrap.hxx>

#include "office/libreoffice/Uno.h"

namespace office::libreoffice {

namespace {

// The process's own UNO runtime, bootstrapped once: it only carries the bridge.
Reference<css::uno::XComponentContext> localContext() {
    static const Reference<css::uno::XComponentContext> context = [] {
        setenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:" LO_PROGRAM_DIR "/fundamentalrc", 0);
        return cppu::defaultBootstrap_InitialComponentContext();
    }();
    return context;
}

// What the bridge says when LibreOffice is gone: "Binary URP bridge already disposed",
// "Binary URP bridge disposed during call".
bool saysBridgeDisposed(const OUString& message) {
    return qs(message).contains(QLatin1String("URP bridge"), Qt::CaseInsensitive);
}

// A program that is not LibreOffice may accept on the pipe and never answer: the first call over
// the bridge would wait for ever.
constexpr std::chrono::seconds HandshakeTimeout{5};

struct Handshake {
    Reference<css::bridge::XBridge> bridge;
    Reference<css::uno::XInterface> context;  // LibreOffice's, its first answer
};

// Builds the bridge and makes its first call on a thread of its own; when no answer comes in
// time the connection is closed, which ends that call. Nothing when LibreOffice did not answer
// in time; a failure of the call is rethrown.
std::optional<Handshake> handshake(const Reference<css::uno::XComponentContext>& local,
                                   const Reference<css::connection::XConnection>& connection) {
    struct Outcome {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        Handshake result;
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    std::thread call([outcome, local, connection] {
        Handshake result;
        std::exception_ptr error;
        try {
            result.bridge = css::bridge::BridgeFactory::create(local)->createBridge(
                OUString(), ous("urp"), connection, nullptr);
            result.context = result.bridge->getInstance(ous("StarOffice.ComponentContext"));
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard lock(outcome->mutex);
        outcome->result = result;
        outcome->error = error;
        outcome->finished = true;
        outcome->done.notify_all();
    });
    bool answered;
    {
        std::unique_lock lock(outcome->mutex);
        answered =
            outcome->done.wait_for(lock, HandshakeTimeout, [&] { return outcome->finished; });
    }
    if (!answered) {
        try {
            connection->close();
        } catch (const css::uno::Exception&) {
        }
    }
    call.join();
    if (!answered) return std::nullopt;
    if (outcome->error) std::rethrow_exception(outcome->error);
    return outcome->result;
}

}  // namespace

std::shared_ptr<Session> Session::connect(const QString& pipe) {
    // The name goes into a connection string: keep its separators out.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_.-]{1,100}$"));
    if (!safe.match(pipe).hasMatch())
        fail(errors::NotRunning,
             QStringLiteral("\"%1\" is not a usable LibreOffice pipe name (letters, digits, '_', "
                            "'.' and '-' only).")
                 .arg(pipe));
    // A LibreOffice that goes away must show as errors::Disconnected: a write to its closed pipe
    // would otherwise raise SIGPIPE and end the program without a word.
    static const bool pipeSignalIgnored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)pipeSignalIgnored;
    // A new connection can be dropped by LibreOffice while an earlier one is being closed; a
    // bridge disposed during the handshake is tried again, a few times only.
    constexpr int Tries = 3;
    for (int attempt = 1;; ++attempt) {
        std::shared_ptr<Session> s(new Session);
        try {
            auto local = localContext();
            auto connection = css::connection::Connector::create(local)->connect(
                ous(QStringLiteral("pipe,name=") + pipe));
            const auto answer = handshake(local, connection);
            if (!answer)
                fail(errors::NotRunning,
                     QStringLiteral("LibreOffice did not answer on the pipe \"%1\" within %2 "
                                    "seconds: something else may be listening there.")
                         .arg(pipe)
                         .arg(HandshakeTimeout.count()));
            s->bridge_.set(answer->bridge, UNO_QUERY_THROW);
            s->context_.set(answer->context, UNO_QUERY_THROW);
            s->desktop_ = css::frame::Desktop::create(s->context_);
            return s;
        } catch (const Error&) {
            throw;
        } catch (const css::connection::NoConnectException&) {
            fail(errors::NotRunning,
                 QStringLiteral("LibreOffice is not running, or not listening on the pipe \"%1\".")
                     .arg(pipe));
        } catch (const css::uno::RuntimeException& e) {
            if (attempt < Tries && saysBridgeDisposed(e.Message)) continue;
            fail(errors::NotRunning,
                 QStringLiteral("Could not attach to LibreOffice on the pipe \"%1\": %2")
                     .arg(pipe, qs(e.Message)));
        } catch (const css::uno::Exception& e) {
            fail(errors::NotRunning,
                 QStringLiteral("Could not attach to LibreOffice on the pipe \"%1\": %2")
                     .arg(pipe, qs(e.Message)));
        }
    }
}

Session::~Session() {
    // Closes the pipe; LibreOffice itself keeps running.
    try {
        if (bridge_.is() && !dead_) bridge_->dispose();
    } catch (const css::uno::Exception&) {
    }
}

bool Session::alive() const {
    if (dead_) return false;
    // A call that needs LibreOffice's answer: it fails at once when the bridge is gone.
    try {
        context_->getServiceManager();
    } catch (const css::uno::RuntimeException&) {
        dead_ = true;
    }
    return !dead_;
}

Reference<css::uno::XInterface> Session::create(const char* service) const {
    auto object = context_->getServiceManager()->createInstanceWithContext(ous(service), context_);
    if (!object.is())
        fail(errors::Application,
             QStringLiteral("LibreOffice has no %1.").arg(QLatin1String(service)));
    return object;
}

// Only the run's own copy goes: anything the user copied since stays.
void Session::dropRunsCopy() const {
    if (!runsCopy_.is()) return;
    try {
        if (alive()) {
            Reference<css::uno::XInterface> now(clipboardContents(), UNO_QUERY);
            if (now == runsCopy_) setClipboardContents(nullptr);
        }
    } catch (const css::uno::Exception&) {
        // LibreOffice went away: nothing is left on screen.
    }
    runsCopy_.clear();
}

Reference<css::datatransfer::clipboard::XClipboard> Session::clipboard() const {
    if (!clipboard_.is())
        clipboard_.set(css::datatransfer::clipboard::SystemClipboard::create(context_),
                       UNO_QUERY_THROW);
    return clipboard_;
}

Reference<css::datatransfer::XTransferable> Session::clipboardContents() const {
    auto contents = clipboard()->getContents();
    if (!contents.is()) return {};
    try {
        contents->getTransferDataFlavors();
    } catch (const css::lang::DisposedException&) {
        if (alive()) return {};
        throw;
    }
    return contents;
}

void Session::setClipboardContents(
    const Reference<css::datatransfer::XTransferable>& contents) const {
    try {
        clipboard()->setContents(contents, nullptr);
    } catch (const css::lang::DisposedException&) {
        // Telling the owner of what was there that it is gone failed, since that owner went
        // first; LibreOffice takes the new contents all the same.
        if (!alive()) throw;
    }
}

void Session::dispatch(const Reference<css::frame::XFrame>& frame, const char* command,
                       const Sequence<css::beans::PropertyValue>& args) const {
    if (!dispatcher_.is()) dispatcher_ = css::frame::DispatchHelper::create(context_);
    dispatcher_->executeDispatch(Reference<css::frame::XDispatchProvider>(frame, UNO_QUERY_THROW),
                                 ous(command), OUString(), 0, args);
}

void Session::settle() const {
    if (!toolkit_.is()) toolkit_.set(css::awt::Toolkit::create(context_), UNO_QUERY_THROW);
    toolkit_->processEventsToIdle();
}

namespace {
Error disconnection(const QString& where, const QString& said) {
    return Error(errors::Disconnected,
                 QStringLiteral("LibreOffice went away (it was closed or stopped) while Corvane "
                                "was working on %1; the connection to it is lost (%2).")
                     .arg(where, said));
}
}  // namespace

std::optional<Error> Session::wentAway() const {
    if (alive()) return std::nullopt;
    if (!lost_)
        lost_ = disconnection(QStringLiteral("the end of the run"),
                              QStringLiteral("it no longer answers"));
    return lost_;
}

void Session::rethrowAsError(const char* member) const {
    const QString where = QLatin1String(member);
    auto disconnected = [&](const QString& said) -> Error {
        dead_ = true;
        if (!lost_) lost_ = disconnection(where, said);
        return disconnection(where, said);
    };
    try {
        throw;
    } catch (const Error&) {
        throw;
    } catch (const css::lang::DisposedException& e) {
        if (saysBridgeDisposed(e.Message) || !alive()) throw disconnected(qs(e.Message));
        throw Error(
            errors::ObjectRequired,
            QStringLiteral("%1: the document or object was closed in LibreOffice.").arg(where));
    } catch (const css::uno::RuntimeException& e) {
        if (saysBridgeDisposed(e.Message) || !alive()) throw disconnected(qs(e.Message));
        throw Error(errors::Application,
                    QStringLiteral("LibreOffice refused %1: %2").arg(where, qs(e.Message)));
    } catch (const css::lang::IndexOutOfBoundsException& e) {
        throw Error(errors::NotFound, QStringLiteral("Subscript out of range (%1)").arg(where));
    } catch (const css::container::NoSuchElementException& e) {
        throw Error(errors::NotFound, QStringLiteral("Subscript out of range (%1)").arg(where));
    } catch (const css::uno::Exception& e) {
        if (!alive()) throw disconnected(qs(e.Message));
        throw Error(errors::Application,
                    QStringLiteral("LibreOffice refused %1: %2").arg(where, qs(e.Message)));
    } catch (const std::exception& e) {
        if (!alive()) throw disconnected(QString::fromUtf8(e.what()));
        throw Error(errors::Application,
                    QStringLiteral("%1 failed: %2").arg(where, QString::fromUtf8(e.what())));
    }
}

}  // namespace office::libreoffice
