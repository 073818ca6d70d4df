// A small tmpfs mounted over a folder for the life of the object: a real file system that a test
// can fill up. Needs the superuser (tests run as root here and in CI); Mounted() tells whether
// it worked.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace zorevik::testsupport {

class TmpfsMount {
public:
    TmpfsMount(const QString &folder, int kilobytes) : folder_(QFile::encodeName(folder))
    {
        if (::geteuid() != 0)
            return;
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
        mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
    ~TmpfsMount()
    {
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;

    bool Mounted() const { return mounted_; }

private:
    QByteArray folder_;
    bool mounted_ = false;
};

// Fills the file system of `path` with that file until no byte more fits; whether it ended on a
// full disk.
inline bool FillUp(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'x');
    bool full = false;
    for (qsizetype size : {block.size(), qsizetype(1)}) {
        for (;;) {
            if (::write(fd, block.constData(), static_cast<size_t>(size)) < 0) {
                full = errno == ENOSPC;
                break;
            }
        }
    }
    ::close(fd);
    return full;
}

}  // namespace zorevik::testsupport
