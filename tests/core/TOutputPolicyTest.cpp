// What every writer does with the file it is asked to write: the files it
// must not replace, and how it replaces the others.
#include "core/TOutputPolicy.h"
#include "tests/support/FileChecks.h"
#include "tests/support/TFileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TKind = TOutputPolicy::TKind;

// Bytes, permission bits and owner: all a writer must leave as they were.
struct TState
{
    QByteArray Bytes;
    mode_t Mode = 0;
    uid_t Owner = 0;
    gid_t Group = 0;
    bool operator==(const TState&) const = default;
};

class OutputPolicyTest : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return FDir.filePath(name); }

    QString Put(const QString& name, const QByteArray& bytes, mode_t mode = 0644) const
    {
        const QString path = Path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        return path;
    }

    static TState StateOf(const QString& path)
    {
        struct stat status{};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            return {"(missing)"};
        return {S_ISREG(status.st_mode) ? FileContents(path) : QByteArray("(not a file)"), status.st_mode,
                status.st_uid, status.st_gid};
    }

    // Every name in the folder with its state, hidden ones too.
    std::map<QString, TState> Folder() const
    {
        std::map<QString, TState> files;
        for (const QString& name : QDir(FDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                               QDir::NoDotAndDotDot))
            files[name] = StateOf(Path(name));
        return files;
    }

    static QString Refusal(const QString& typed, TKind kind, const QStringList& inputs)
    {
        try {
            TOutputPolicy::Write(typed, kind, inputs, "new bytes");
        } catch (const std::runtime_error& e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("(written)");
    }

    QTemporaryDir FDir;
};

// Each danger a writer meets, for each kind of file; nothing in the folder
// changes, not a byte, a mode or an owner, and no temporary file is left.
TEST_F(OutputPolicyTest, RefusedTargetsLeaveEveryFileAsItWas)
{
    const QString recording = Put("p01.eyd", "participant one");
    Put("p02.eyd", "participant two");
    const QString video = Put("scene.avi", "a background video");
    const QString list = Put("jobs.avi.csv", "recording,output\n");
    const QString table = Put("table.csv", "a table read");
    Put("locked.avi", "marked read-only", 0444);
    Put("locked.png", "marked read-only", 0444);
    Put("closed.csv", "no rights at all", 0000);
    Put("shared.csv", "one file, two names");
    ASSERT_EQ(::link(QFile::encodeName(Path("shared.csv")).constData(),
                     QFile::encodeName(Path("other-name.csv")).constData()),
              0);
    ASSERT_EQ(::symlink("table.csv", QFile::encodeName(Path("to-table.csv")).constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe.png")).constData(), 0666), 0);
    ASSERT_TRUE(QDir(FDir.path()).mkdir("folder.png"));
    const QString settings = Path("Vistrel.ini"); // not written yet, but read when there
    const QStringList inputs{recording, video, list, table, settings};

    struct TCase
    {
        const char* danger;
        QString typed;
        TKind kind;
        QString reason; // what the message ends with
    };
    const QString beingRead = QStringLiteral(": it is one of the files being read.");
    const TCase cases[] = {
        {"an input by another spelling", Path("folder.png/../scene.avi"), TKind::Video, beingRead},
        {"an input through a link", Path("to-table.csv"), TKind::Table, beingRead},
        {"the batch list itself", list, TKind::Video, beingRead},
        {"the settings file not written yet", settings, TKind::Picture, beingRead},
        {"another recording", Path("p02.eyd"), TKind::Picture,
         ": names ending in .eyd are kept for recordings and videos; name the PNG file to write."},
        {"a video as a table", Path("out.MP4"), TKind::Table,
         ": names ending in .mp4 are kept for recordings and videos; name the CSV file to write."},
        {"read-only, even for root", Path("locked.avi"), TKind::Video, ": the file is read-only."},
        {"read-only picture", Path("locked.png"), TKind::Picture, ": the file is read-only."},
        {"mode 0000", Path("closed.csv"), TKind::Table, ": the file is read-only."},
        {"a hard link", Path("shared.csv"), TKind::Table,
         ": the file has 2 names (hard links), which would go on holding the earlier file; remove the others or "
         "name another file to write."},
        {"a folder", Path("folder.png"), TKind::Picture, ": it is a folder; name the PNG file to write."},
        {"a folder's name with a slash", Path("folder.png/"), TKind::Video,
         ": it is a folder; name the AVI file to write."},
        {"a pipe", Path("pipe.png"), TKind::Picture, ": it is a pipe (FIFO), not a regular file."},
        {"a missing folder", Path("nowhere/out.csv"), TKind::Table,
         ": the folder " + Path("nowhere") + " does not exist."},
    };
    const std::map<QString, TState> before = Folder();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.danger);
        const QString message = Refusal(c.typed, c.kind, inputs);
        EXPECT_TRUE(message.startsWith("Cannot write ")) << qPrintable(message);
        EXPECT_TRUE(message.endsWith(c.reason)) << qPrintable(message);
        EXPECT_EQ(Folder(), before);
    }
}

// A read-only file system refuses with its own reason, even for root. Needs
// the right to mount, so it is skipped where the tests lack it.
TEST_F(OutputPolicyTest, AReadOnlyFileSystemSaysSo)
{
    const QString folder = Path("readonly");
    ASSERT_TRUE(QDir().mkpath(folder));
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_RDONLY, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a read-only file system here";
    const QString message = Refusal(folder + "/out.csv", TKind::Table, {});
    ::umount(QFile::encodeName(folder).constData());
    EXPECT_EQ(message, "Cannot write " + folder + "/out.csv: Read-only file system.");
}

// A zero byte would cut the name short where the system reads it: "notes.txt\0.avi"
// would write notes.txt and pass the ".avi" rule and every other check.
TEST_F(OutputPolicyTest, ControlCharactersInNamesAreRefusedForEveryKind)
{
    Put("notes.txt", "private notes", 0444);
    const std::map<QString, TState> before = Folder();
    for (const TKind kind : {TKind::Video, TKind::Picture, TKind::Table, TKind::Settings}) {
        for (const QChar c : {QChar(0), QChar('\n'), QChar(0x1b)}) {
            const QString typed = Path("notes.txt") + c + ".avi";
            const QString message = Refusal(typed, kind, {});
            EXPECT_TRUE(message.contains("the name holds a control character")) << qPrintable(message);
            EXPECT_EQ(Folder(), before);
        }
    }
    // The message shows where the character sits.
    EXPECT_TRUE(Refusal(Path("notes.txt") + QChar(0) + ".avi", TKind::Video, {})
                    .startsWith("Cannot write " + Path("notes.txt") + "\\0.avi: the name holds"));
}

// The replaced file's mode and owner stay; a symbolic link stays a link and
// its target takes the bytes; a new file gets the mode any new file gets.
TEST_F(OutputPolicyTest, ReplacedFilesKeepModeOwnerAndLinks)
{
    const bool root = ::geteuid() == 0;
    const QString secret = Put("secret.csv", "private", 0600);
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(secret).constData(), 1234, 1234), 0);
    }
    Put("group.png", "shared with the group", 0640);
    Put("target.csv", "through a link", 0604);
    ASSERT_TRUE(QDir(FDir.path()).mkdir("sub"));
    ASSERT_EQ(::symlink("../target.csv", QFile::encodeName(Path("sub/link.csv")).constData()), 0);

    EXPECT_EQ(TOutputPolicy::Write(secret, TKind::Table, {}, "new table"), secret);
    EXPECT_EQ(StateOf(secret), (TState{"new table", S_IFREG | 0600, root ? 1234u : ::geteuid(),
                                       root ? 1234u : ::getegid()}));
    TOutputPolicy::Write(Path("group.png"), TKind::Picture, {}, "new picture");
    EXPECT_EQ(StateOf(Path("group.png")).Mode, S_IFREG | 0640);

    TOutputPolicy::Write(Path("sub/link.csv"), TKind::Table, {}, "written through");
    EXPECT_EQ(FileContents(Path("target.csv")), "written through");
    EXPECT_EQ(StateOf(Path("target.csv")).Mode, S_IFREG | 0604);
    EXPECT_TRUE(QFileInfo(Path("sub/link.csv")).isSymLink());

    const mode_t mask = ::umask(022);
    ::umask(mask);
    TOutputPolicy::Write(Path("fresh.ini"), TKind::Settings, {}, "[ENVIRONMENT]\r\n");
    EXPECT_EQ(StateOf(Path("fresh.ini")), (TState{"[ENVIRONMENT]\r\n", S_IFREG | (0666 & ~mask), ::geteuid(),
                                                   ::getegid()}));
    EXPECT_EQ(PartFilesIn(FDir.path()), QStringList());
    EXPECT_EQ(PartFilesIn(Path("sub")), QStringList());
}

TEST_F(OutputPolicyTest, AFullDiskKeepsTheEarlierFileAndLeavesNoTemporary)
{
    const QString earlier = Put("map.png", "the earlier map", 0640);
    const QByteArray bytes(8192, 'x');
    try {
        const TFileSizeLimit full(4096);
        TOutputPolicy::Write(earlier, TKind::Picture, {}, bytes);
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Cannot write " + earlier + ": File too large.");
    }
    EXPECT_EQ(StateOf(earlier), (TState{"the earlier map", S_IFREG | 0640, ::geteuid(), ::getegid()}));
    EXPECT_EQ(PartFilesIn(FDir.path()), QStringList());
}

// A temporary file nobody holds was left by a writer that died; one still
// locked belongs to a writer at work, and is left alone.
TEST_F(OutputPolicyTest, StaleTemporariesGoWhenTheTargetIsWrittenNext)
{
    Put(".out.csv.part-Dead01", "a killed writer's rows");
    const QString live = Put(".out.csv.part-Alive1", "a live writer's rows");
    Put(".other.csv.part-Dead02", "another file's temporary");
    const int held = ::open(QFile::encodeName(live).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    TOutputPolicy::Write(Path("out.csv"), TKind::Table, {}, "rows");
    EXPECT_EQ(PartFilesIn(FDir.path()), QStringList({".other.csv.part-Dead02", ".out.csv.part-Alive1"}));
    EXPECT_EQ(FileContents(Path("out.csv")), "rows");
    ::close(held);
}

} // namespace
