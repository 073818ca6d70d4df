// A collection of TrueType fonts held in memory, from which font objects are bound by family name.
#pragma once

#include <QByteArray>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zorevik {

class FreeTypeLibrary;
class ResourceStream;

// One face of a font in the collection.
struct FontFace {
    std::shared_ptr<const QByteArray> data;  // the font file's bytes
    long index = 0;                           // face index within the file
    std::string family;
    std::string style;  // the style name the font gives ("Bold", "Regular")
    bool bold = false;
    bool italic = false;
    int unitsPerEm = 0;
};

class FontCollection {
public:
    FontCollection();
    ~FontCollection();

    // Adds every face of the font in the stream; the collection keeps the stream (its bytes).
    // Throws std::runtime_error when FreeType cannot read it.
    void AddStream(std::unique_ptr<ResourceStream> stream);
    // The same for a font file's bytes; `name` only labels errors.
    void AddData(QByteArray data, const std::string &name);

    const std::vector<FontFace> &Faces() const { return faces_; }
    bool HasFamily(std::string_view family) const;
    // The face of a family (compared without regard to case) with the given boldness, else the
    // first face of the family; nullptr when the family is not in the collection. The first
    // matching face wins, so a font added twice yields its first copy.
    const FontFace *FindFace(std::string_view family, bool bold) const;

    const std::shared_ptr<FreeTypeLibrary> &Library() const { return library_; }

    // The collection font objects bind to when none is named (none at first).
    static void SetDefault(std::shared_ptr<FontCollection> collection);
    static std::shared_ptr<FontCollection> Default();

private:
    std::shared_ptr<FreeTypeLibrary> library_;
    std::vector<FontFace> faces_;
};

} // namespace zorevik
