/*
 * Runs the whole program through the test::Corvane helper, each time with its own home folder,
 * environment and a desktop described in JSON. The tests check its exit code, the text on its
 * standard error and the files it leaves. Variables such as CORVANE_DUMP, CORVANE_HOST and PATH
 * are set on the helper before run is called with a command code. Runs that end with a message for
 * the user exit with 0, and refusals of a malformed desktop or an unknown host exit with 2.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLockFile>

#include "startup/Dispatch.h"
#include "startup/Messages.h"
#include "support/Desktop.h"
#include "support/Program.h"

namespace {

using test::Corvane;

TEST(Program, BatchModeWithoutWorkbookAsksToOpenOne) {
    Corvane c;
    // With no open workbook the run ends with exit 0 and one question; the whole of stderr is
    // matched, so any extra line fails.
    c.desktop(test::fixturePath("no-workbook.json")).run("/112");
    EXPECT_EQ(c.exitCode, 0);
    EXPECT_EQ(c.err,
              "Corvane: Corvane didn't found an open Excel file   Would you want to open one?\n");
}

TEST(Program, BatchModeWithoutItemsWarns) {
    Corvane c;
    c.desktop(test::fixturePath("no-items.json")).run("/112");
    EXPECT_EQ(c.exitCode, 0);
    // Only the start of the message is fixed; the text after it may vary.
    EXPECT_TRUE(c.err.startsWith("Corvane: Corvane didn't find any chart ot named range to paste"))
        << c.err.toStdString();
}

TEST(Program, HelpAddressReachesTheDesktop) {
    Corvane c;
    // An opener on PATH that hands its argument to a pipe the test reads.
    const QString bin = c.home.filePath("bin"), fifo = c.home.filePath("opened");
    ASSERT_TRUE(QDir().mkpath(bin));
    // mkfifo returns 0 on success; 0600 lets only the owner read and write the pipe.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QFile script(bin + "/xdg-open");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script prints its first argument and a newline into the pipe; %1 is replaced by the
    // pipe's path, while '%s' stays for printf.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" > '%1'\n").arg(fifo).toUtf8());
    script.close();
    // Without the owner-execute bit the shell could not run the script.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    c.env.insert("PATH", bin + ":" + c.env.value("PATH"));
    c.desktop(test::fixturePath("no-workbook.json")).run("/001");
    EXPECT_EQ(c.exitCode, 0);
    QFile pipe(fifo);
    // Opening a FIFO for reading waits for a writer, so if the opener is never called the test
    // hangs instead of failing.
    ASSERT_TRUE(pipe.open(QIODevice::ReadOnly));  // blocks until the opener writes
    // trimmed drops the newline that printf added.
    EXPECT_EQ(QString::fromUtf8(pipe.readLine()).trimmed(), startup::HelpAddress);
}

TEST(Program, MalformedDesktopIsOneClearMessage) {
    Corvane c;
    QFile bad(c.home.filePath("bad.json"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Valid JSON whose only bad value is "visible": 7; the message must name both the file and
    // that field.
    bad.write(
        R"({"excel": {"workbooks": [ {"name": "B.xlsx", "sheets": [ {"name": "S", "visible": 7} ] } ] } })");
    bad.close();
    // A dump path is set so the run can show it stopped before writing any dump.
    c.env.insert("CORVANE_DUMP", c.home.filePath("out.json"));
    c.desktop(bad.fileName()).run("/112");
    EXPECT_EQ(c.exitCode, 2);
    // Exactly one line of error text.
    EXPECT_EQ(c.err.count('\n'), 1) << c.err.toStdString();
    EXPECT_TRUE(c.err.contains("bad.json")) << c.err.toStdString();
    EXPECT_TRUE(c.err.contains("visible")) << c.err.toStdString();
    EXPECT_FALSE(QFile::exists(c.home.filePath("out.json")));
}

TEST(Program, UnknownHostIsRefused) {
    Corvane c;
    // A host name the program does not know: refused with exit 2 and named in the message.
    c.env.insert("CORVANE_HOST", "carrier-pigeon");
    c.run("/112");
    EXPECT_EQ(c.exitCode, 2);
    EXPECT_TRUE(c.err.contains("carrier-pigeon")) << c.err.toStdString();
}

TEST(Program, DumpShowsTheStateSheetAfterBatchMode) {
    Corvane c;
    const QString out = c.home.filePath("out.json");
    c.env.insert("CORVANE_DUMP", out);
    c.desktop(test::fixturePath("four-items.json")).run("/112");
    EXPECT_EQ(c.exitCode, 0) << c.err.toStdString();
    QFile dumped(out);
    ASSERT_TRUE(dumped.open(QIODevice::ReadOnly));
    const QByteArray json = dumped.readAll();
    // The dump holds the state sheet and reserved names, so the batch run created them in the
    // workbook.
    EXPECT_TRUE(json.contains("kukukukuVovezuv"));
    EXPECT_TRUE(json.contains("CorvaneReservedName01"));
}

TEST(Program, ASecondCorvaneEndsAndSaysSoUnattended) {
    Corvane c;
    // The lock is taken in the helper's home before the run; tryLock(0) returns at once instead of
    // waiting.
    QLockFile running(c.home.filePath("corvane.lock"));  // the first Corvane's lock
    ASSERT_TRUE(running.tryLock(0));
    c.desktop(test::fixturePath("four-items.json")).dumping().run("/112");
    EXPECT_EQ(c.exitCode, 0);
    EXPECT_EQ(c.err, "Corvane: " + startup::messages::AnotherInstance + "\n");
    // The state sheet is absent from the dump: the second run ends before touching the workbook.
    EXPECT_FALSE(QJsonDocument(c.dump()).toJson().contains("kukukukuVovezuv"));
}

}  // namespace
