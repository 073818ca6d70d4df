/*
 * Opens each face of a font through the shared FreeTypeLibrary, copies out its names, style flags
 * and units, and closes it again; lookups then walk these records in the order they were added.
 * The faces of one font share a single buffer of its bytes. The default collection is a separate
 * process-wide pointer under its own mutex.
 */
#include "platform/fontcollection.h"

#include "platform/freetypelibrary.h"
#include "platform/resourcestream.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <QString>
#include <mutex>

namespace zorevik {
namespace {

std::mutex defaultLock;
std::shared_ptr<FontCollection> defaultCollection;

bool SameFamily(std::string_view a, std::string_view b)
{
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())),
                        Qt::CaseInsensitive) == 0;
}

} // namespace

FontCollection::FontCollection() : library_(FreeTypeLibrary::Get()) {}

FontCollection::~FontCollection() = default;

void FontCollection::AddStream(std::unique_ptr<ResourceStream> stream)
{
    AddData(stream->Bytes(), stream->Name());
}

void FontCollection::AddData(QByteArray data, const std::string &name)
{
    // Gives the collection its own bytes, since a QByteArray can share or merely wrap memory held
    // elsewhere.
    data.detach();
    auto bytes = std::make_shared<const QByteArray>(std::move(data));
    const auto *raw = reinterpret_cast<const unsigned char *>(bytes->constData());
    // The number of faces is known only once one is open, so face 0 supplies the real count.
    long count = 1;
    // Faces gather here first: if a later one fails to open, the exception leaves faces_ as it
    // was.
    std::vector<FontFace> added;
    for (long index = 0; index < count; ++index) {
        FT_Face face = library_->OpenFace(raw, static_cast<long>(bytes->size()), index, name.c_str());
        count = face->num_faces;
        FontFace info;
        info.data = bytes;
        info.index = index;
        info.family = face->family_name ? face->family_name : "";
        info.style = face->style_name ? face->style_name : "";
        info.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
        info.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
        info.unitsPerEm = face->units_per_EM;
        library_->CloseFace(face);
        added.push_back(std::move(info));
    }
    // May reallocate faces_, so pointers from an earlier FindFace must not be used afterwards.
    faces_.insert(faces_.end(), added.begin(), added.end());
}

bool FontCollection::HasFamily(std::string_view family) const
{
    return FindFace(family, false) != nullptr;
}

const FontFace *FontCollection::FindFace(std::string_view family, bool bold) const
{
    const FontFace *any = nullptr;
    for (const FontFace &face : faces_) {
        if (!SameFamily(face.family, family))
            continue;
        // An italic face is never an exact match: with Regular, then Bold Italic added, a bold
        // request returns Regular.
        if (face.bold == bold && !face.italic)
            return &face;
        if (any == nullptr)
            any = &face;
    }
    return any;
}

void FontCollection::SetDefault(std::shared_ptr<FontCollection> collection)
{
    std::lock_guard lock(defaultLock);
    defaultCollection = std::move(collection);
}

std::shared_ptr<FontCollection> FontCollection::Default()
{
    std::lock_guard lock(defaultLock);
    return defaultCollection;
}

} // namespace zorevik
