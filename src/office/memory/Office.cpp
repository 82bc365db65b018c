/*
 * Builds the in-memory office: one clipboard is shared by the Excel, PowerPoint and Word objects,
 * which are handed out only while marked running. The whole state moves to and from a desktop JSON
 * file. loadDesktop checks that the path is a regular file within MaxDesktopBytes before
 * Office::fromJson parses it. finish writes the state back through writeDesktop when a dump path
 * is set.
 */
#include "office/memory/Office.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#include "office/Error.h"

namespace office::memory {

namespace {
// Each attach method calls this when its application is not running, with the application's ProgID
// in the message.
[[noreturn]] void notRunning(const QString& application) {
    throw Error(errors::NotRunning,
                QStringLiteral("ActiveX component can't create object (%1)").arg(application));
}
}  // namespace

// Members are initialised in declaration order, so clipboard_ exists before Excel and Word receive
// it, and excel_ exists before Word receives it.
Office::Office()
    : clipboard_(std::make_shared<Clipboard>()),
      excel_(std::make_shared<ExcelApp>(clipboard_)),
      powerPoint_(std::make_shared<PowerPointApp>()),
      word_(std::make_shared<WordApp>(clipboard_, excel_)) {
    // PowerPointApp is built without arguments, so its link to the clipboard, and Excel's link to
    // it, are set here after construction.
    excel_->powerPoint = powerPoint_;
    powerPoint_->clipboard = clipboard_;
}

Office::~Office() = default;

std::shared_ptr<office::Excel> Office::attachExcel() {
    if (!excel_->running) notRunning(QStringLiteral("Excel.Application"));
    return excel_;
}

std::shared_ptr<office::PowerPoint> Office::attachPowerPoint() {
    if (!powerPoint_->running) notRunning(QStringLiteral("PowerPoint.Application"));
    return powerPoint_;
}

std::shared_ptr<office::Word> Office::attachWord() {
    if (!word_->running) notRunning(QStringLiteral("Word.Application"));
    return word_;
}

void Office::finish() {
    if (!dumpPath_.isEmpty()) writeDesktop(dumpPath_);
}

void Office::writeDesktop(const QString& path) const {
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves an existing desktop file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw DesktopError(
            QStringLiteral("%1: cannot write: %2").arg(path, file.errorString()).toStdString());
    file.write(toJson());
    if (!file.commit())
        throw DesktopError(
            QStringLiteral("%1: cannot write: %2").arg(path, file.errorString()).toStdString());
}

std::unique_ptr<Office> loadDesktop(const QString& path) {
    auto refuse = [&](const QString& why) {
        throw DesktopError(QStringLiteral("%1: %2").arg(path, why).toStdString());
    };
    // Opened without blocking, so a FIFO without a writer is refused instead of waited on.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        refuse(QStringLiteral("cannot read: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    QFile file;
    // When QFile cannot take the descriptor it is closed by hand; once QFile has it,
    // AutoCloseHandle makes QFile close it.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        refuse(QStringLiteral("cannot read: %1").arg(file.errorString()));
    }
    struct stat st {};
    // fstat on the open descriptor checks the very file that was opened, not whatever the path
    // names by then.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) refuse(QStringLiteral("not a regular file"));
    const QString tooLarge =
        QStringLiteral("larger than %1 MB").arg(MaxDesktopBytes / (1024 * 1024));
    if (st.st_size > MaxDesktopBytes) refuse(tooLarge);
    // Reading one byte past the limit catches a file that grew after fstat reported its size.
    const QByteArray json = file.read(MaxDesktopBytes + 1);
    if (json.size() > MaxDesktopBytes) refuse(tooLarge);
    return Office::fromJson(json, path);
}

}  // namespace office::memory
