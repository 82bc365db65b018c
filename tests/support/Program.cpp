/*
 * Starts the real program as a child process with a prepared environment. The constructor points
 * HOME, the runtime folder and the output root at one temporary folder, and asks for unattended
 * offscreen running. The chained setters choose the host and ask for a dump. run() starts the
 * binary with the code as its only argument and keeps the exit code, stdout and stderr. dump()
 * reads the file that dumping() named, so it only has content after dumping() and then run().
 */
#include "support/Program.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>

namespace test {

Corvane::Corvane() {
    env.insert("HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", home.path());
    env.insert("CORVANE_UNATTENDED", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("CORVANE_OUTPUT_ROOT", home.path());
}

Corvane& Corvane::desktop(const QString& path) {
    env.insert("CORVANE_HOST", "memory:" + path);
    return *this;
}

Corvane& Corvane::desktopJson(const QByteArray& json) {
    // The desktop file lives in the temporary home, so it is removed with it. desktop() then
    // points the host at that file.
    QFile f(home.filePath("in.json"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(json);
    return desktop(f.fileName());
}

Corvane& Corvane::libreOffice(const QString& pipe) {
    env.insert("CORVANE_HOST", "libreoffice");
    env.insert("CORVANE_UNO_PIPE", pipe);
    return *this;
}

Corvane& Corvane::dumping() {
    env.insert("CORVANE_DUMP", home.filePath("out.json"));
    return *this;
}

void Corvane::run(const QString& code) {
    QProcess p;
    p.setProcessEnvironment(env);
    if (!workingDirectory.isEmpty()) p.setWorkingDirectory(workingDirectory);
    p.start(CORVANE_BINARY, {code});
    // Allows up to 60 s. A timeout fails the expectation, but the exit code and output are still
    // read.
    EXPECT_TRUE(p.waitForFinished(60000));
    exitCode = p.exitCode();
    out = QString::fromLocal8Bit(p.readAllStandardOutput());
    err = QString::fromLocal8Bit(p.readAllStandardError());
}

QJsonObject Corvane::dump() const {
    QFile f(home.filePath("out.json"));
    // On failure, stderr is attached so the test shows why no dump was written.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << err.toStdString();
    // Malformed JSON gives a null document, and object() of that is an empty object.
    return QJsonDocument::fromJson(f.readAll()).object();
}

}  // namespace test
