/*
 * Renders text into a Canvas with FreeType. Each Font owns its own FreeType library and face.
 * measure adds up glyph advances, and draw uses it to shift the pen for centred or right alignment
 * before blending each glyph's coverage bitmap. A font whose file fails to load still exists but
 * has a null face, and every method checks ok() and then draws nothing or measures 0.
 */
#include "tools/artwork/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdint>
#include <vector>

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

namespace {

// UTF-8 to code points (the labels use a few symbols beyond ASCII).
std::vector<std::uint32_t> decode(const std::string& text) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the count of continuation bytes. For example 0xE2 gives
        // extra = 2, and the lead keeps its low 0x3F >> 2 = 0x0F bits.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        ++i;
        for (; extra > 0 && i < text.size(); --extra, ++i) cp = cp << 6 | (static_cast<unsigned char>(text[i]) & 0x3F);
        out.push_back(cp);
    }
    return out;
}

}  // namespace

std::string dejaVu(const std::string& file) { return "/usr/share/fonts/truetype/dejavu/" + file; }

Font::Font(const std::string& path, float pixelSize) : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library) != 0) return;
    if (FT_New_Face(impl_->library, path.c_str(), 0, &impl_->face) != 0) {
        impl_->face = nullptr;
        return;
    }
    // The size is given in 26.6 fixed point at 72 dpi, where a point is a pixel, so 8.5 px becomes
    // 544.
    FT_Set_Char_Size(impl_->face, 0, FT_F26Dot6(std::lround(pixelSize * 64)), 72, 72);
}

Font::~Font() {
    if (impl_->face) FT_Done_Face(impl_->face);
    if (impl_->library) FT_Done_FreeType(impl_->library);
}

bool Font::ok() const { return impl_->face != nullptr; }

float Font::measure(const std::string& text, float tracking) const {
    if (!ok()) return 0;
    float width = 0;
    const auto codes = decode(text);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (FT_Load_Char(impl_->face, codes[i], FT_LOAD_TARGET_LIGHT) != 0) continue;
        // Tracking is added after every glyph but the last, so "AB" measures advance(A) + tracking
        // + advance(B).
        width += float(impl_->face->glyph->advance.x) / 64.0f + (i + 1 < codes.size() ? tracking : 0);
    }
    return width;
}

void Font::draw(Canvas& canvas, const std::string& text, float x, float baseline, Colour colour, Align align,
                float tracking, float opacity) const {
    if (!ok()) return;
    float pen = x;
    if (align == Align::Centre) pen -= measure(text, tracking) / 2;
    if (align == Align::Right) pen -= measure(text, tracking);
    // For example, centring a 30 px wide label at x = 100 starts the pen at 85, rounded so glyphs
    // sit on whole pixels.
    pen = std::round(pen);
    for (std::uint32_t code : decode(text)) {
        if (FT_Load_Char(impl_->face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) continue;
        const FT_GlyphSlot g = impl_->face->glyph;
        const int left = int(pen) + g->bitmap_left;
        const int top = int(std::round(baseline)) - g->bitmap_top;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                // Rows step by pitch rather than width. Each coverage byte becomes an opacity of a
                // / 255 times opacity.
                const unsigned char a = g->bitmap.buffer[row * g->bitmap.pitch + col];
                if (a) canvas.blend(left + int(col), top + int(row), colour, float(a) / 255.0f * opacity);
            }
        pen += float(g->advance.x) / 64.0f + tracking;
    }
}
