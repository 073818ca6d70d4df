/*
 * Owns the FreeType handle and serializes the opening and closing of faces with the instance's
 * mutex. Get hands out shared ownership, and a face must be closed before the last owner lets go,
 * because FT_Done_FreeType destroys those still open.
 */
#include "platform/freetypelibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_LCD_FILTER_H

#include <stdexcept>
#include <string>

namespace zorevik {

FreeTypeLibrary::FreeTypeLibrary()
{
    if (FT_Init_FreeType(&library_) != 0)
        throw std::runtime_error("cannot start the FreeType library");
    // The default filter of horizontal subpixel rendering; a build without it renders grey.
    FT_Library_SetLcdFilter(library_, FT_LCD_FILTER_DEFAULT);
}

FreeTypeLibrary::~FreeTypeLibrary()
{
    FT_Done_FreeType(library_);
}

std::shared_ptr<FreeTypeLibrary> FreeTypeLibrary::Get()
{
    static std::mutex guard;
    // Weak, so this static does not keep the library alive; once the last owner is gone, lock()
    // yields null.
    static std::weak_ptr<FreeTypeLibrary> shared;
    std::lock_guard lock(guard);
    auto library = shared.lock();
    if (!library) {
        // The constructor is private, so std::make_shared could not call it. If it throws, shared
        // is unchanged and the next Get tries again.
        library.reset(new FreeTypeLibrary());
        shared = library;
    }
    return library;
}

FT_FaceRec_ *FreeTypeLibrary::OpenFace(const unsigned char *data, long size, long index,
                                       const char *what)
{
    std::lock_guard lock(lock_);
    FT_Face face = nullptr;
    const FT_Error error = FT_New_Memory_Face(library_, data, size, index, &face);
    if (error != 0)
        throw std::runtime_error(std::string("cannot read the font ") + what + " (FreeType error " +
                                 std::to_string(error) + ")");
    return face;
}

void FreeTypeLibrary::CloseFace(FT_FaceRec_ *face)
{
    if (face == nullptr)
        return;
    std::lock_guard lock(lock_);
    FT_Done_Face(face);
}

} // namespace zorevik
