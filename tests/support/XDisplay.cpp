/*
 * Runs and stops the private X display. start() finds Xvfb and openbox on the PATH, launches Xvfb
 * and reads the display number it writes to a pipe. It then launches openbox on that display and
 * polls with xprop until the window manager has registered. The destructor stops openbox before
 * the server. Every child goes through spawn(), which puts it in its own process group, so
 * stopProcess() can signal the whole group. runOnDisplay() reuses spawn() with a pipe on stdout to
 * capture an X client's output.
 */
#include "support/XDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <vector>

// The parent's environment, copied for posix_spawn, which takes an explicit envp.
extern char** environ;

namespace test {

namespace {

// Outside processes get this long to come up: far more than they need on a busy machine.
constexpr int StartMs = 60000;

// Returns the pid, or 0 when posix_spawn fails. Stdin and stderr always go to /dev/null; stdout
// goes to stdoutFd when it is not negative.
pid_t spawn(const QString& program, const QStringList& arguments, const QString& display,
            int stdoutFd) {
    std::vector<QByteArray> args{program.toLocal8Bit()};
    for (const auto& a : arguments) args.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<QByteArray> env;
    // Any inherited DISPLAY is dropped, so the child sees only the given one. An empty display
    // means none at all, as for Xvfb itself.
    for (char** e = environ; *e; ++e)
        if (!QByteArray(*e).startsWith("DISPLAY=")) env.emplace_back(*e);
    if (!display.isEmpty()) env.push_back("DISPLAY=" + display.toLocal8Bit());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 onto 0 to 2 clears close-on-exec on the copies only, so the child keeps just its
    // standard streams.
    const int devnull = open("/dev/null", O_RDWR | O_CLOEXEC);
    posix_spawn_file_actions_adddup2(&actions, devnull, 0);
    posix_spawn_file_actions_adddup2(&actions, stdoutFd >= 0 ? stdoutFd : devnull, 1);
    posix_spawn_file_actions_adddup2(&actions, devnull, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A group of its own, so that stopping it reaches what it starts.
    posix_spawnattr_setpgroup(&attr, 0);
    // Whatever SIGPIPE handling the test process has, the child starts with the default.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    // argv[0] is the full path from findExecutable, since posix_spawn does not search PATH.
    const int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (devnull >= 0) close(devnull);
    return rc == 0 ? pid : 0;
}

void stopProcess(pid_t pid) {
    if (pid <= 0) return;
    ::kill(-pid, SIGTERM);
    // Checks up to 6000 times, 10 ms apart (about 60 s), then kills the group and blocks until the
    // child is reaped.
    for (int i = 0; i < StartMs / 10; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        QThread::msleep(10);
    }
    ::kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace

std::unique_ptr<XDisplay> XDisplay::start(QString* why) {
    auto fail = [&](const QString& text) -> std::unique_ptr<XDisplay> {
        if (why) *why = text;
        return nullptr;
    };
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty()) return fail(QStringLiteral("Xvfb is not installed (package xvfb)"));
    if (openbox.isEmpty()) return fail(QStringLiteral("openbox is not installed"));

    std::unique_ptr<XDisplay> d(new XDisplay);
    // Xvfb picks a free display number and writes it to the pipe once it accepts clients.
    int fds[2];
    // The write end becomes the child's fd 1, which is the descriptor named by -displayfd 1.
    if (pipe2(fds, O_CLOEXEC) != 0) return fail(QStringLiteral("no pipe"));
    d->server_ =
        spawn(xvfb,
              {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
               QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
               QStringLiteral("tcp")},
              QString(), fds[1]);
    // The parent closes its copy of the write end, so the read sees end of file once Xvfb closes
    // or exits instead of waiting forever.
    close(fds[1]);
    QByteArray number;
    pollfd p{fds[0], POLLIN, 0};
    // Reads one byte at a time until a newline. Each wait can last up to 60 s. It stops early if
    // the spawn failed, the wait timed out or the pipe hit end of file. For example, "42\n" gives
    // the name ":42".
    while (d->server_ && !number.endsWith('\n') && poll(&p, 1, StartMs) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1) break;
        number += c;
    }
    close(fds[0]);
    // Returning here destroys d, and its destructor stops the Xvfb already started.
    if (!number.endsWith('\n')) return fail(QStringLiteral("Xvfb did not start an X server"));
    d->name_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());

    // -1 sends openbox's output to /dev/null.
    d->windowManager_ = spawn(openbox, {QStringLiteral("--sm-disable")}, d->name_, -1);
    if (!d->windowManager_) return fail(QStringLiteral("openbox did not start"));
    // The window manager is there once it names itself on the root window.
    for (int i = 0; i < StartMs / 100; ++i) {
        if (runOnDisplay(d->name_, QStringLiteral("xprop"),
                         {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains(QLatin1String("window id")))
            return d;
        QThread::msleep(100);
    }
    return fail(QStringLiteral("openbox did not take the display"));
}

XDisplay::~XDisplay() {
    // The window manager goes first, while the server it is connected to is still running.
    stopProcess(windowManager_);
    stopProcess(server_);
}

QString runOnDisplay(const QString& display, const QString& program, const QStringList& arguments) {
    const QString path = QStandardPaths::findExecutable(program);
    int fds[2];
    // A missing program and a failed pipe both give the same empty result as a failed run.
    if (path.isEmpty() || pipe2(fds, O_CLOEXEC) != 0) return {};
    const pid_t pid = spawn(path, arguments, display, fds[1]);
    close(fds[1]);
    QByteArray out;
    pollfd p{fds[0], POLLIN, 0};
    char buffer[4096];
    // Stops at end of file, on a read error or after 60 s with no output.
    while (pid && poll(&p, 1, StartMs) > 0) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, n);
    }
    close(fds[0]);
    int status = 0;
    // A failed spawn, a death by signal or a non-zero exit all give an empty string, so empty
    // output and failure look the same to callers.
    if (!pid || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return QString::fromLocal8Bit(out);
}

}  // namespace test
