// A small file read and written whole: read only when it is a regular file of bounded size, and
// replaced so that a failure at any point leaves either the old file or the new one, never a
// mixture or a cut.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

namespace zorevik {

// Thrown by ReadWholeFile and ReplaceWholeFile; what() names the file and the reason.
class WholeFileError : public std::runtime_error {
public:
    explicit WholeFileError(const std::string &message) : std::runtime_error(message) {}
};

// What ReadWholeFile found.
enum class WholeFileRead {
    Read,     // a regular file of at most the limit, its bytes returned
    Missing,  // no file of that name (nor a dangling link's target)
};

// Reads the file `path` whole into `bytes`. Only a regular file of at most `maxBytes` bytes is
// read; a directory, a device, a named pipe or socket (each opened without waiting for a
// writer), a larger file and any failure to read throw WholeFileError. Nothing here waits or
// grows without bound.
WholeFileRead ReadWholeFile(const QString &path, std::size_t maxBytes, QByteArray *bytes);

// Replaces the file `path` (the target of a link, when it is one) by `bytes`.
//
// The new bytes go to a temporary file beside the target, are synced to the disk and then take
// the target's place by a rename; a failure of the creation, a write, the sync or the close
// removes the temporary file and leaves the target as it was. The new file keeps the old one's
// permission bits (a new one gets those of the process's umask).
//
// When the folder cannot take a temporary file (it is not writable) but the target is a
// writable regular file, the bytes are written into the target itself: the space the new bytes
// need is reserved first, so that a full disk fails before the first byte changes, then the
// bytes are written, the file is cut to their length and synced. Only a failure of the disk
// itself after the reservation can leave that file damaged.
//
// `beforeReplace`, when set, runs once the new bytes are ready and before the target changes;
// an exception from it abandons the replacement (the target stays as it was) and is passed on.
void ReplaceWholeFile(const QString &path, const QByteArray &bytes,
                      const std::function<void()> &beforeReplace = {});

}  // namespace zorevik
