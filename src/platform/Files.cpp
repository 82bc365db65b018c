/*
 * File helpers for the exports: checking whether a name is taken, writing a whole byte array
 * through QSaveFile, telling whether a file is in use, and finding the output folders under one
 * root. saveWhole joins openForSaving and commitWhole, and each returns an empty string on success
 * and a message otherwise.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

bool nameTaken(const QString& path) {
    const QFileInfo info(path);
    // isSymLink catches a dangling link, for which exists() is false.
    return info.exists() || info.isSymLink();
}

QString openForSaving(QSaveFile& file) {
    if (QFileInfo(file.fileName()).isSymLink())
        return QStringLiteral("%1 is a symbolic link; Corvane does not write through links")
            .arg(file.fileName());
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot create %1: %2").arg(file.fileName(), file.errorString());
    return {};
}

// QSaveFile writes to a temporary file, and commit() renames it into place. cancelWriting discards
// the temporary file after a short write or a failed flush or commit.
QString commitWhole(QSaveFile& file, const QByteArray& bytes) {
    const QString path = file.fileName();
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        const QString why = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        file.cancelWriting();
        return why;
    }
    // After the commit, the file on disk must match the byte count; a shorter file is removed.
    if (QFileInfo(path).size() != bytes.size()) {
        QFile::remove(path);
        return QStringLiteral("Cannot write %1: the disk is full").arg(path);
    }
    return {};
}

QString saveWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (QString why = openForSaving(file); !why.isEmpty()) return why;
    return commitWhole(file, bytes);
}

bool IsFileOpen(const QString& path) {
    if (path.trimmed().isEmpty()) return false;
    QFileInfo info(path);
    if (!info.exists() || !info.isFile()) return false;
    // A lock file named ".~lock.NAME#" beside the file means the file counts as open.
    if (QFileInfo::exists(info.dir().filePath(QStringLiteral(".~lock.%1#").arg(info.fileName()))))
        return true;

    // Try for an exclusive lock, as the original open-for-exclusive-use did; any failure means
    // someone else has it (or we may not touch it), which counts as open.
    int fd = ::open(QFile::encodeName(info.absoluteFilePath()).constData(), O_RDWR);
    // A file that cannot be opened for reading and writing counts as open.
    if (fd < 0) return true;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    bool held = false;
    // F_GETLK reports F_UNLCK only when no other process holds a lock that would block a write
    // lock.
    if (::fcntl(fd, F_GETLK, &fl) == -1 || fl.l_type != F_UNLCK) held = true;
    ::close(fd);
    return held;
}

OutputFolders OutputFolders::fromEnvironment() {
    QString root = qEnvironmentVariable("CORVANE_OUTPUT_ROOT");
    // An unset or empty CORVANE_OUTPUT_ROOT falls back to the home folder.
    if (root.isEmpty()) root = QDir::homePath();
    return OutputFolders{root};
}

QString OutputFolders::html() const {
    // Only the HTML folder can be replaced by web.
    if (!web.isEmpty()) return web;
    return QDir(root).filePath(QStringLiteral("CorvaneHTML"));
}
QString OutputFolders::pdf() const {
    return QDir(root).filePath(QStringLiteral("CorvanePDF"));
}
QString OutputFolders::images() const {
    return QDir(root).filePath(QStringLiteral("CorvaneImages"));
}

}  // namespace platform
