// The resources compiled into the program (pictures, sounds, fonts, the text table), opened by
// name without regard to case and by kind as read-only, positionable streams.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zorevik {

// Raw data (pictures, sounds, texts) or a TrueType font.
enum class ResourceKind { RawData, Font };

// Thrown when no resource of the asked name and kind is compiled in; what() names it.
class ResourceNotFound : public std::runtime_error {
public:
    ResourceNotFound(std::string name, ResourceKind kind);
    const std::string &Name() const { return name_; }

private:
    std::string name_;
};

enum class SeekOrigin { Begin, Current, End };

// A read-only stream over one embedded resource. The bytes are held in memory for the stream's
// whole life, so reading and positioning never touch Qt's resource tree after opening: a stream
// may be read from any thread (one thread at a time), such as the sound callback's.
class ResourceStream {
public:
    // Opens the resource `name` ("BM1", "bm1", "au3", "FN1" ...) of the given kind.
    // Throws ResourceNotFound when there is none.
    ResourceStream(std::string_view name, ResourceKind kind);
    // A stream over bytes that are not compiled in, under the given name (tests hand the
    // program such resources).
    ResourceStream(std::string name, ResourceKind kind, QByteArray bytes);

    ResourceStream(const ResourceStream &) = delete;
    ResourceStream &operator=(const ResourceStream &) = delete;

    // Copies up to `count` bytes from the position on and advances the position past them;
    // returns how many were copied (0 at the end).
    std::size_t Read(void *buffer, std::size_t count);
    // Moves the position; it is kept within 0 .. Size(). Returns the new position.
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin = SeekOrigin::Begin);
    std::int64_t Position() const { return position_; }
    void SetPosition(std::int64_t position) { Seek(position, SeekOrigin::Begin); }
    std::int64_t Size() const { return static_cast<std::int64_t>(bytes_.size()); }

    // The whole content (independent of the position).
    const QByteArray &Bytes() const { return bytes_; }
    // The resource's name as it is compiled in ("BM1").
    const std::string &Name() const { return name_; }
    ResourceKind Kind() const { return kind_; }

private:
    std::string name_;
    ResourceKind kind_;
    QByteArray bytes_;
    std::int64_t position_ = 0;
};

// Opens a resource as a stream owned by the caller (throws ResourceNotFound).
std::unique_ptr<ResourceStream> OpenResource(std::string_view name, ResourceKind kind);
// Whether a resource of that name and kind is compiled in.
bool ResourceExists(std::string_view name, ResourceKind kind);

// Makes the resource of that name and kind look missing (hidden true) or present again, so that
// tests can follow a program through a resource that fails to load.
void SetResourceHiddenForTesting(std::string_view name, ResourceKind kind, bool hidden);

} // namespace zorevik
