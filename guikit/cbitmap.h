// A bitmap loaded from a bitmap resource of the plug-in's own file, shared by
// reference count: `remember` adds a holder, `forget` drops one and deletes
// the bitmap with the last. One that fails to load is 0 by 0 and draws nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "guikit/geometry.h"
#include "guikit/pixel_buffer.h"

namespace guikit {

class CDrawContext;

// Finds the bytes of bitmap resource `id` (a DIB without file header); false
// when there is none. The platform or the plug-in installs it.
using BitmapResourceLookup = bool (*)(int id, const std::uint8_t** data, std::size_t* size);
void setBitmapResourceLookup(BitmapResourceLookup lookup);
BitmapResourceLookup bitmapResourceLookup();

class CBitmap {
public:
    explicit CBitmap(int resourceId);  // reference count 1
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    void remember() { ++references_; }
    void forget();

    int getWidth() const { return image_.width; }
    int getHeight() const { return image_.height; }
    const PixelBuffer& pixels() const { return image_; }

    // Copies the bitmap's pixels from `offset` on into `dest`, clipped to the
    // context's clip rectangle and to the bitmap.
    void draw(CDrawContext* context, const CRect& dest, const CPoint& offset = {}) const;

private:
    ~CBitmap() = default;

    int references_ = 1;
    PixelBuffer image_;
};

}  // namespace guikit
