#include "platform/resourcestream.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QResource>
#include <QString>
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace zorevik {
namespace {

// The resource tree keeps raw data under ":/raw" and fonts under ":/font" (resources/CMakeLists.txt),
// each file under its bare name ("BM1", "FN1").
QString KindRoot(ResourceKind kind)
{
    return kind == ResourceKind::Font ? QStringLiteral(":/font") : QStringLiteral(":/raw");
}

const char *KindName(ResourceKind kind)
{
    return kind == ResourceKind::Font ? "font" : "raw data";
}

QString FoldedName(std::string_view name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toCaseFolded();
}

std::mutex lock;
// The resources that tests have made look missing.
std::set<std::pair<ResourceKind, QString>> hidden;

// Finds the compiled-in path of a name, without regard to case. The resource tree does not
// change while the program runs, so each kind's index is built once (thread-safe).
QString FindPath(std::string_view name, ResourceKind kind)
{
    static std::map<ResourceKind, std::map<QString, QString>> index;
    std::lock_guard guard(lock);
    auto found = index.find(kind);
    if (found == index.end()) {
        std::map<QString, QString> entries;
        QDirIterator it(KindRoot(kind), QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            entries.emplace(QFileInfo(path).fileName().toCaseFolded(), path);
        }
        found = index.emplace(kind, std::move(entries)).first;
    }
    const QString key = FoldedName(name);
    if (hidden.count({kind, key}) != 0)
        return QString();
    const auto entry = found->second.find(key);
    return entry == found->second.end() ? QString() : entry->second;
}

} // namespace

ResourceNotFound::ResourceNotFound(std::string name, ResourceKind kind)
    : std::runtime_error("resource \"" + name + "\" (" + KindName(kind) + ") not found"),
      name_(std::move(name))
{
}

ResourceStream::ResourceStream(std::string_view name, ResourceKind kind) : kind_(kind)
{
    const QString path = FindPath(name, kind);
    if (path.isEmpty())
        throw ResourceNotFound(std::string(name), kind);
    QResource resource(path);
    if (!resource.isValid())
        throw ResourceNotFound(std::string(name), kind);
    // A deep copy: the stream owns its bytes whether rcc stored them compressed or not.
    bytes_ = resource.uncompressedData();
    bytes_.detach();
    name_ = QFileInfo(path).fileName().toStdString();
}

ResourceStream::ResourceStream(std::string name, ResourceKind kind, QByteArray bytes)
    : name_(std::move(name)), kind_(kind), bytes_(std::move(bytes))
{
    bytes_.detach();
}

std::size_t ResourceStream::Read(void *buffer, std::size_t count)
{
    const auto available = static_cast<std::size_t>(Size() - position_);
    const std::size_t n = std::min(count, available);
    if (n > 0) {
        std::memcpy(buffer, bytes_.constData() + position_, n);
        position_ += static_cast<std::int64_t>(n);
    }
    return n;
}

std::int64_t ResourceStream::Seek(std::int64_t offset, SeekOrigin origin)
{
    std::int64_t base = 0;
    if (origin == SeekOrigin::Current)
        base = position_;
    else if (origin == SeekOrigin::End)
        base = Size();
    position_ = std::clamp<std::int64_t>(base + offset, 0, Size());
    return position_;
}

std::unique_ptr<ResourceStream> OpenResource(std::string_view name, ResourceKind kind)
{
    return std::make_unique<ResourceStream>(name, kind);
}

bool ResourceExists(std::string_view name, ResourceKind kind)
{
    return !FindPath(name, kind).isEmpty();
}

void SetResourceHiddenForTesting(std::string_view name, ResourceKind kind, bool hide)
{
    std::lock_guard guard(lock);
    if (hide)
        hidden.emplace(kind, FoldedName(name));
    else
        hidden.erase({kind, FoldedName(name)});
}

} // namespace zorevik
