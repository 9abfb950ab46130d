/*
 * Loads a bitmap's pixels through the installed resource lookup and the DIB decoder, counts its
 * holders, and copies a rectangle of its pixels into a draw context's buffer. The lookup is one
 * shared function pointer, so it has to be installed before bitmaps are built; a bitmap made
 * earlier stays 0 by 0.
 */
#include "guikit/cbitmap.h"

#include "guikit/cdraw_context.h"
#include "guikit/dib_decoder.h"

namespace guikit {

namespace {
BitmapResourceLookup installedLookup = nullptr;
}

void setBitmapResourceLookup(BitmapResourceLookup lookup) { installedLookup = lookup; }
BitmapResourceLookup bitmapResourceLookup() { return installedLookup; }

CBitmap::CBitmap(int resourceId) {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    // With no lookup, a missing resource or a failed decode, image_ stays empty, so the bitmap is
    // 0 by 0.
    if (installedLookup && installedLookup(resourceId, &data, &size)) decodeDib(data, size, image_);
}

void CBitmap::forget() {
    // The bitmap deletes itself, so it must come from new, and the private destructor keeps anyone
    // but the last forget from ending it.
    if (--references_ == 0) delete this;
}

void CBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint& offset) const {
    PixelBuffer& target = context->target();
    // Clipped to dest, to the context's clip and to the target's bounds, so target.at is never
    // indexed outside the buffer.
    const CRect area = dest.intersection(context->getClipRect()).intersection({0, 0, target.width, target.height});
    for (int y = area.top; y < area.bottom; ++y) {
        // With dest.top 10 and offset.y 40, target row 12 reads bitmap row 42; rows and columns
        // outside the bitmap leave the target as it was.
        const int sy = offset.y + (y - dest.top);
        if (sy < 0 || sy >= image_.height) continue;
        for (int x = area.left; x < area.right; ++x) {
            const int sx = offset.x + (x - dest.left);
            if (sx >= 0 && sx < image_.width) target.at(x, y) = image_.at(sx, sy);
        }
    }
}

}  // namespace guikit
