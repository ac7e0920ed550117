#include "video/TPartFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int Attempts = 100;
constexpr int SuffixLength = 6;
constexpr int MostLinks = 40; // as the system follows them

// The temporary files this process writes, for a signal handler to remove:
// fixed room, so that it needs no allocation and no lock.
struct TSlot
{
    std::atomic<int> State{0}; // Free, Taken (being filled) or Held
    char Path[PATH_MAX];
};
enum { Free, Taken, Held };
constexpr int SlotCount = 256; // the most exports a batch runs at once
TSlot GSlots[SlotCount];

int HoldSlot(const QByteArray& path)
{
    if (path.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < SlotCount; ++i) {
        int expected = Free;
        if (GSlots[i].State.compare_exchange_strong(expected, Taken)) {
            std::memcpy(GSlots[i].Path, path.constData(), size_t(path.size()) + 1);
            GSlots[i].State.store(Held);
            return i;
        }
    }
    return -1; // not found by DiscardAllNow; found as stale by the next writer
}

void FreeSlot(int& slot)
{
    if (slot >= 0)
        GSlots[slot].State.store(Free);
    slot = -1;
}

QByteArray RandomSuffix()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(SuffixLength, '0');
    for (char& c : suffix)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return suffix;
}

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray PartPrefix(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    return "." + target.mid(slash + 1) + ".part-";
}

// Whether `descriptor` is the file the name `path` stands for.
bool NamesDescriptor(const char* path, int descriptor)
{
    struct stat byName, byDescriptor;
    return ::stat(path, &byName) == 0 && ::fstat(descriptor, &byDescriptor) == 0 &&
           byName.st_dev == byDescriptor.st_dev && byName.st_ino == byDescriptor.st_ino;
}

// A temporary file whose writer has ended holds no lock. A writer locks its
// file at once and checks that it still has a name, so one taken here in the
// moment between is made again under another name.
void RemoveIfStale(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat status;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        NamesDescriptor(path.constData(), fd))
        ::unlink(path.constData());
    ::close(fd);
}

// The temporary files of `target` that writers which have ended left behind.
void RemoveStale(const QByteArray& target)
{
    const QByteArray folder = FolderOf(target);
    const QByteArray prefix = PartPrefix(target);
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.size() == prefix.size() + SuffixLength && name.startsWith(prefix))
            RemoveIfStale(folder + "/" + name);
    }
    ::closedir(dir);
}

void SyncFolder(const QByteArray& path)
{
    const int fd = ::open(FolderOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

QString TPartFile::Target(const QString& name)
{
    QByteArray path = QFile::encodeName(name);
    for (int hop = 0; hop < MostLinks; ++hop) {
        char link[PATH_MAX];
        const ssize_t length = ::readlink(path.constData(), link, sizeof link);
        if (length <= 0 || length == ssize_t(sizeof link))
            break;
        const QByteArray to(link, length);
        path = to.startsWith('/') ? to : FolderOf(path) + "/" + to;
    }
    return QFile::decodeName(path);
}

bool TPartFile::Create(const QString& finalName)
{
    Discard();
    const QByteArray target = QFile::encodeName(Target(finalName));
    RemoveStale(target);
    struct stat replaced;
    const bool replacing = ::stat(target.constData(), &replaced) == 0;
    const QByteArray prefix = FolderOf(target) + "/" + PartPrefix(target);
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const QByteArray part = prefix + RandomSuffix();
        // A new file gets 0666 less the umask, as any new file does.
        const int fd = ::open(part.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // A folder without locks (ENOLCK) still takes the file; its stale
        // temporaries are then never taken for those of an ended writer.
        ::flock(fd, LOCK_EX);
        if (!NamesDescriptor(part.constData(), fd)) {
            ::close(fd);
            continue;
        }
        if (replacing) {
            // The owner first: giving a file away clears its set-id bits.
            // Where this process may not give it away, the file stays its own.
            if ((replaced.st_uid != ::geteuid() || replaced.st_gid != ::getegid()) &&
                ::fchown(fd, replaced.st_uid, replaced.st_gid) != 0)
                errno = 0;
            ::fchmod(fd, replaced.st_mode & 07777);
        }
        FFinal = target;
        FPart = part;
        FDescriptor = fd;
        FSlot = HoldSlot(part);
        return true;
    }
    errno = EEXIST;
    return false;
}

bool TPartFile::Write(const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(FDescriptor, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

bool TPartFile::Commit()
{
    if (::fsync(FDescriptor) == 0) {
        FreeSlot(FSlot);
        if (std::rename(FPart.constData(), FFinal.constData()) == 0) {
            SyncFolder(FFinal);
            FPart.clear();
            Release();
            return true;
        }
    }
    const int error = errno;
    Discard();
    errno = error;
    return false;
}

void TPartFile::Discard()
{
    FreeSlot(FSlot);
    if (!FPart.isEmpty())
        ::unlink(FPart.constData());
    FPart.clear();
    Release();
}

void TPartFile::Release()
{
    if (FDescriptor >= 0)
        ::close(FDescriptor);
    FDescriptor = -1;
}

QString TPartFile::Failure(const QString& name, int error)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    // Only a file the system holds busy is in use; every other failure says its own reason.
    if (error == EBUSY || error == ETXTBSY)
        return QStringLiteral("Could not delete %1 file might be in use. %2.").arg(name, reason);
    return QStringLiteral("Cannot write %1: %2.").arg(name, reason);
}

void TPartFile::DiscardAllNow()
{
    for (TSlot& slot : GSlots) {
        if (slot.State.load() == Held)
            ::unlink(slot.Path);
    }
}
