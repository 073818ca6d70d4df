// The FreeType library instance shared by the font collection and the font objects.
#pragma once

#include <memory>
#include <mutex>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace zorevik {

// One FreeType library for the process while anything uses it. Opening and closing faces goes
// through it under its lock (FreeType wants that serialized); a face itself is used by one
// thread at a time.
class FreeTypeLibrary {
public:
    // The shared instance (made on first use, released when its last user goes).
    static std::shared_ptr<FreeTypeLibrary> Get();
    ~FreeTypeLibrary();

    FreeTypeLibrary(const FreeTypeLibrary &) = delete;
    FreeTypeLibrary &operator=(const FreeTypeLibrary &) = delete;

    // Opens face `index` of a font held in memory (the bytes must outlive the face); throws
    // std::runtime_error with `what` in the message on failure.
    FT_FaceRec_ *OpenFace(const unsigned char *data, long size, long index, const char *what);
    void CloseFace(FT_FaceRec_ *face);

    FT_LibraryRec_ *Handle() const { return library_; }

private:
    FreeTypeLibrary();
    FT_LibraryRec_ *library_ = nullptr;
    std::mutex lock_;
};

} // namespace zorevik
