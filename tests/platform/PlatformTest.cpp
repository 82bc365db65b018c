/*
 * Checks the platform layer. It covers the prompt's unattended answers and the recording prompt's
 * queue, line flattening, and event pacing against an injected clock. It also covers the
 * per-folder instance lock, detecting files in use, and the output folder layout.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/Files.h"
#include "platform/Instance.h"
#include "platform/Pacer.h"
#include "platform/Prompt.h"

namespace {

using platform::Answer;
using platform::Buttons;

TEST(Prompt, NobodyThereAnswersOkToNoticesAndNoToQuestions) {
    EXPECT_EQ(platform::unattendedAnswer(Buttons::Ok), Answer::Ok);
    EXPECT_EQ(platform::unattendedAnswer(Buttons::OkCancel), Answer::Cancel);
    EXPECT_EQ(platform::unattendedAnswer(Buttons::YesNo), Answer::No);
    EXPECT_EQ(platform::unattendedAnswer(Buttons::YesNoCancel), Answer::No);
}

TEST(Prompt, RecordingAnswersFromItsQueueThenUnattended) {
    platform::RecordingPrompt p;
    // The one queued Ok answers the first question. The queue is then empty, so the second gets
    // the unattended Cancel and askOkCancel returns false.
    p.answerNext(Answer::Ok);
    EXPECT_TRUE(p.askOkCancel("first"));
    EXPECT_FALSE(p.askOkCancel("second"));
    EXPECT_EQ(p.texts(), QStringList({"first", "second"}));
    EXPECT_EQ(p.messages()[0].title, "Corvane");
}

TEST(Prompt, OneLineShowsBreaksAsSpaces) {
    // Each \r or \n becomes a space, but \r\n counts as a single break. So "\r\r" gives two spaces
    // and "\r\n" gives one.
    EXPECT_EQ(platform::oneLine("a\r\rb\r\nc\nd"), "a  b c d");
}

// Events run at the first call, then only once the interval has passed since they last ran.
TEST(Pacer, ProcessEventsEveryRunsThemAtMostOncePerInterval) {
    struct Counting : platform::Pacer {
        std::vector<long long> ranAt;
        long long now = 0;
        void wait(int) override {}
        void processEvents(int) override { ranAt.push_back(now); }
    } pacer;
    // The clock reads the struct's own now, so each loop step sets the time before calling.
    pacer.setClock([&] { return pacer.now; });
    for (long long t : {100, 100, 149, 150, 199, 230, 500, 501}) {
        pacer.now = t;
        pacer.processEventsEvery(50);
    }
    // 100 runs first. 149 is 49 after it and is skipped, while 150 is 50 after and runs. 199 is
    // skipped; 230 and 500 run; 501 is only 1 after 500.
    EXPECT_EQ(pacer.ranAt, (std::vector<long long>{100, 150, 230, 500}));
}

TEST(Instance, SecondLockInTheSameFolderIsRefused) {
    QTemporaryDir dir;
    platform::InstanceLock first(dir.path()), second(dir.path());
    EXPECT_TRUE(first.acquire());
    // The same lock object can acquire again; only a second object on the same folder is refused.
    EXPECT_TRUE(first.acquire());
    EXPECT_FALSE(second.acquire());
}

class IsFileOpen : public ::testing::Test {
  protected:
    // Creates the named file in the temporary folder with one byte in it and returns its path.
    QString file(const QString& name) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(IsFileOpen, EmptyMissingAndFreeFilesAreNotOpen) {
    EXPECT_FALSE(platform::IsFileOpen("   "));
    EXPECT_FALSE(platform::IsFileOpen(dir.filePath("missing.xlsx")));
    EXPECT_FALSE(platform::IsFileOpen(file("free.xlsx")));
    EXPECT_FALSE(platform::IsFileOpen(dir.path()));  // a folder is no file
}

TEST_F(IsFileOpen, OfficeLockFileBesideItMeansOpen) {
    const QString path = file("Sales.xlsx");
    file(".~lock.Sales.xlsx#");
    EXPECT_TRUE(platform::IsFileOpen(path));
}

TEST_F(IsFileOpen, LockHeldByAnotherProcessMeansOpen) {
    const QString path = file("held.xlsx");
    // Two pipes order the processes. The child writes to ready once it holds a write lock, then
    // blocks on release. The parent therefore checks once while the lock is held and again after
    // the child has exited and its lock is gone.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        ::fcntl(fd, F_SETLK, &fl);
        char c = 1;
        (void)!::write(ready[1], &c, 1);
        (void)!::read(release[0], &c, 1);
        ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_TRUE(platform::IsFileOpen(path));
    (void)!::write(release[1], &c, 1);
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(platform::IsFileOpen(path));
}

TEST_F(IsFileOpen, UnreadableFileCountsAsOpen) {
    // Root bypasses file permissions, so removing them would not make the file unreadable.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const QString path = file("locked.xlsx");
    QFile::setPermissions(path, QFileDevice::Permissions());
    EXPECT_TRUE(platform::IsFileOpen(path));
}

TEST(OutputFolders, LiveUnderTheRootOrHome) {
    qputenv("CORVANE_OUTPUT_ROOT", "/srv/out");
    auto f = platform::OutputFolders::fromEnvironment();
    EXPECT_EQ(f.html(), "/srv/out/CorvaneHTML");
    EXPECT_EQ(f.pdf(), "/srv/out/CorvanePDF");
    EXPECT_EQ(f.images(), "/srv/out/CorvaneImages");
    qunsetenv("CORVANE_OUTPUT_ROOT");
    EXPECT_EQ(platform::OutputFolders::fromEnvironment().root, QDir::homePath());
}

}  // namespace
