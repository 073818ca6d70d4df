#include "platform/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorevik {

namespace {

std::string Utf8(const QString &text) { return text.toStdString(); }

[[noreturn]] void Fail(const QString &path, const char *what, int error)
{
    throw WholeFileError(std::string(what) + " " + Utf8(path) + ": " + std::strerror(error));
}

// Closes a descriptor at the end of a scope unless it was closed on purpose (whose failure
// counts) before.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int Get() const { return fd_; }
    // Closes now; the error of the close, 0 when it succeeded.
    int Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Writes all of `bytes` at `offset`; the error of the first failed write, 0 when all went out.
int WriteAll(int fd, const QByteArray &bytes, off_t offset)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::pwrite(fd, data, static_cast<std::size_t>(left), offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        data += written;
        left -= written;
        offset += written;
    }
    return 0;
}

bool Writable(const QByteArray &native)
{
    // The effective user decides, as it does for the write itself.
    return ::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) == 0;
}

// Writes `bytes` into the regular file `target` itself (see ReplaceWholeFile).
void WriteInPlace(const QString &target, const QByteArray &bytes, const std::function<void()> &beforeReplace)
{
    const QByteArray native = QFile::encodeName(target);
    Descriptor fd(::open(native.constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0)
        Fail(target, "cannot write", errno);
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0)
        Fail(target, "cannot write", errno);
    if (!S_ISREG(status.st_mode))
        throw WholeFileError("cannot write " + Utf8(target) + ": not a regular file");

    // The room for the new bytes, taken before any byte changes; the file's length stays.
    const off_t newSize = static_cast<off_t>(bytes.size());
    if (newSize > status.st_size &&
        ::fallocate(fd.Get(), FALLOC_FL_KEEP_SIZE, 0, newSize) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        Fail(target, "no room to write", errno);

    if (beforeReplace)
        beforeReplace();

    if (const int error = WriteAll(fd.Get(), bytes, 0); error != 0)
        Fail(target, "cannot write", error);
    if (::ftruncate(fd.Get(), newSize) != 0)
        Fail(target, "cannot write", errno);
    if (::fsync(fd.Get()) != 0)
        Fail(target, "cannot write", errno);
    if (const int error = fd.Close(); error != 0)
        Fail(target, "cannot write", error);
}

// Creates a new temporary file beside `target`; -1 with errno set when it cannot be made.
int CreateTemporary(const QString &target, QString *temporary)
{
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary = info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.' +
                     QString::number(QRandomGenerator::global()->generate(), 36);
        // The mode gives a new file the permissions of the umask.
        const int fd = ::open(QFile::encodeName(*temporary).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

WholeFileRead ReadWholeFile(const QString &path, std::size_t maxBytes, QByteArray *bytes)
{
    bytes->clear();
    const QByteArray native = QFile::encodeName(path);
    // Looked at before it is opened, so that no device or pipe is ever opened.
    struct stat status {};
    if (::stat(native.constData(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return WholeFileRead::Missing;
        Fail(path, "cannot read", errno);
    }
    if (!S_ISREG(status.st_mode))
        throw WholeFileError("cannot read " + Utf8(path) + ": not a regular file");
    if (static_cast<std::size_t>(status.st_size) > maxBytes)
        throw WholeFileError("cannot read " + Utf8(path) + ": larger than " + std::to_string(maxBytes) +
                             " bytes");

    // Opened without waiting, in case a pipe took the file's place meanwhile.
    Descriptor fd(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) {
        if (errno == ENOENT)
            return WholeFileRead::Missing;
        Fail(path, "cannot read", errno);
    }
    if (::fstat(fd.Get(), &status) != 0)
        Fail(path, "cannot read", errno);
    if (!S_ISREG(status.st_mode))
        throw WholeFileError("cannot read " + Utf8(path) + ": not a regular file");

    // Read to its end, but never past the limit, should the file grow meanwhile.
    QByteArray read(static_cast<qsizetype>(maxBytes) + 1, Qt::Uninitialized);
    std::size_t total = 0;
    while (total <= maxBytes) {
        const ssize_t got = ::read(fd.Get(), read.data() + total, maxBytes + 1 - total);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            Fail(path, "cannot read", errno);
        }
        if (got == 0)
            break;
        total += static_cast<std::size_t>(got);
    }
    if (total > maxBytes)
        throw WholeFileError("cannot read " + Utf8(path) + ": larger than " + std::to_string(maxBytes) +
                             " bytes");
    read.truncate(static_cast<qsizetype>(total));
    *bytes = std::move(read);
    return WholeFileRead::Read;
}

void ReplaceWholeFile(const QString &path, const QByteArray &bytes, const std::function<void()> &beforeReplace)
{
    // A link is followed: its target is replaced, the link stays.
    QString target = path;
    if (const QFileInfo info(path); info.isSymLink() && !info.canonicalFilePath().isEmpty())
        target = info.canonicalFilePath();
    const QByteArray native = QFile::encodeName(target);

    struct stat old {};
    const bool exists = ::stat(native.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        throw WholeFileError("cannot write " + Utf8(target) + ": not a regular file");
    if (exists && !Writable(native))
        throw WholeFileError("cannot write " + Utf8(target) + ": the file is not writable");

    QString temporary;
    Descriptor fd(CreateTemporary(target, &temporary));
    if (fd.Get() < 0) {
        const int error = errno;
        if (exists && (error == EACCES || error == EPERM)) {
            // The folder takes no new file, but the file itself can be written.
            WriteInPlace(target, bytes, beforeReplace);
            return;
        }
        Fail(target, "cannot create a file beside", error);
    }
    const QByteArray nativeTemporary = QFile::encodeName(temporary);

    try {
        if (exists) {
            if (::fchmod(fd.Get(), old.st_mode & 07777) != 0)
                Fail(target, "cannot write", errno);
            // The owner is kept where the process may give the file away (as the superuser).
            if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
                ::fchown(fd.Get(), old.st_uid, old.st_gid) != 0) {
                // Elsewhere the new file belongs to the process, as any file it makes.
            }
        }
        if (const int error = WriteAll(fd.Get(), bytes, 0); error != 0)
            Fail(target, "cannot write", error);
        if (::fsync(fd.Get()) != 0)
            Fail(target, "cannot write", errno);
        if (const int error = fd.Close(); error != 0)
            Fail(target, "cannot write", error);
        if (beforeReplace)
            beforeReplace();
        if (::rename(nativeTemporary.constData(), native.constData()) != 0)
            Fail(target, "cannot replace", errno);
    } catch (...) {
        ::unlink(nativeTemporary.constData());
        throw;
    }

    // The rename itself reaches the disk with its folder; a failure here changes nothing more.
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    Descriptor directory(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() >= 0)
        (void)::fsync(directory.Get());
}

}  // namespace zorevik
