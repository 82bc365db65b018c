#pragma once

#include <QString>

class QSaveFile;

namespace platform {

// True when anything holds the name: a file, a folder, or a symbolic link, even one that points
// nowhere (writing to it would create a file wherever it points).
bool nameTaken(const QString& path);

// Opens `file` to be written whole under its name or not at all. A name held by a symbolic link
// is refused: QSaveFile would follow the link and replace the file it points to, wherever that
// is. Returns why the file could not be opened, or an empty text when it is open.
QString openForSaving(QSaveFile& file);

// Writes `bytes` into `file` (opened by openForSaving) and moves it to its name. A full disk can
// pass every check QSaveFile makes and still leave a short file, so the file under its name is
// measured too and removed when short. Returns why it failed, or an empty text.
QString commitWhole(QSaveFile& file, const QByteArray& bytes);

// Both: `bytes` under `path`, complete, or nothing there.
QString saveWhole(const QString& path, const QByteArray& bytes);

// Whether another process holds the file open: the office's lock file beside it
// (".~lock.NAME#"), or a POSIX lock on the file itself. Empty paths and missing files: false.
bool IsFileOpen(const QString& path);

// The fixed output folders: CorvaneHTML, CorvanePDF and CorvaneImages in the user's home
// folder, or under CORVANE_OUTPUT_ROOT when it is set.
struct OutputFolders {
    QString root;
    QString web = {};  // the web page's folder when one was chosen; empty: CorvaneHTML
    static OutputFolders fromEnvironment();
    QString html() const;
    QString pdf() const;
    QString images() const;
};

}  // namespace platform
