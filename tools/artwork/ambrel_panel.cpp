// Draws Ambrel's property-page bitmaps in Corvane's look: the editor panel
// strip above the plug-in's editor (171: the file button, the program label
// the page writes the program's name on, the rename button) and the generic
// parameter panel's row backgrounds and slider fill (157, 158, 159).
//
// Usage: ambrel-artwork OUTPUT_FOLDER [--preview PNG_FOLDER]
#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/artwork/generator_command.h"
#include "tools/artwork/style.h"

namespace {

using namespace style;

constexpr int kStripWidth = 863;
constexpr int kStripHeight = 25;
// Click zones of the strip (both ends included) and where the page writes
// the program's name in black.
constexpr float kFileLeft = 311, kFileRight = 332;
constexpr float kProgramLeft = 351, kProgramRight = 515;
constexpr float kRenameLeft = 535, kRenameRight = 574;

void recess(Canvas& c, float x0, float y0, float x1, float y1, float radius) {
    c.fillRoundRect(x0, y0 + 0.6f, x1, y1 + 0.6f, radius, solid(rgb(0x8c8678)), 0.35f);
    c.fillRoundRect(x0, y0, x1, y1, radius, solid(rgb(0x0d0e0d)), 0.92f);
}

// A bakelite key raised out of its recess.
void key(Canvas& c, float x0, float y0, float x1, float y1) {
    recess(c, x0, y0, x1, y1, 2.5f);
    c.fillRoundRect(x0 + 1.5f, y0 + 1.2f, x1 - 1.5f, y1 - 1.8f, 2.0f, [&](float, float py) {
        return mix(rgb(0x5b5c57), rgb(0x262724), std::clamp((py - y0) / (y1 - y0), 0.0f, 1.0f));
    });
    c.line(x0 + 3, y0 + 1.9f, x1 - 3, y0 + 1.9f, 0.8f, rgb(0x8d8e86), 0.7f);
}

// The paper label of the program's name, like the nameplate's enamel.
void paperLabel(Canvas& c, float x0, float y0, float x1, float y1) {
    c.fillRoundRect(x0 + 1, y0 + 1.5f, x1 + 1, y1 + 1.5f, 2.5f, solid(rgb(0x000000)), 0.5f, 0.8f);
    c.fillRoundRect(x0, y0, x1, y1, 2.5f, [&](float px, float py) {
        const float fibre = noise(int(px * 0.5f), int(py), 21) * 0.03f;
        return scale(mix(rgb(0xece7da), rgb(0xc9c3b3), (py - y0) / (y1 - y0)), 1.0f + fibre);
    });
}

void triangleDown(Canvas& c, float cx, float cy, float half, Colour colour) {
    for (float row = 0; row < half; row += 0.5f)
        c.line(cx - half + row, cy - half / 2 + row, cx + half - row, cy - half / 2 + row, 0.7f, colour, 0.9f);
}

Canvas drawStrip(const Fonts& f) {
    Canvas c(kStripWidth, kStripHeight);
    casing(c, 29, 7, 11, 0.8f);
    screw(c, 22, 12.5f, 0.9f);
    screw(c, 841, 12.5f, 2.3f);

    f.brand.draw(c, "AMBREL", 34, 16.5f, kAccent, Align::Left, 1.0f);
    f.tiny.draw(c, "DIRECTX PLUG-IN ADAPTER", 96, 15.5f, kLettering, Align::Left, 0.8f);
    c.line(205, 12.5f, 296, 12.5f, 0.8f, kEngraving, 0.9f);

    // File menu key.
    f.title.draw(c, "FILE", kFileLeft - 6, 15.5f, kAccent, Align::Right, 1.2f);
    key(c, kFileLeft + 1, 4, kFileRight - 1, 21);
    triangleDown(c, (kFileLeft + kFileRight) / 2, 12.5f, 4.0f, kLettering);

    // Program label: a drop-down mark before the name, which starts at 375.
    paperLabel(c, kProgramLeft + 1, 3.5f, kProgramRight - 1, 21.5f);
    triangleDown(c, 362, 12.5f, 4.0f, rgb(0x7a1c14));
    c.line(370.5f, 6, 370.5f, 19, 0.8f, rgb(0x8a8474), 0.8f);

    // Rename key with its lettering on the cap.
    key(c, kRenameLeft + 1, 4, kRenameRight - 1, 21);
    f.tiny.draw(c, "RENAME", (kRenameLeft + kRenameRight) / 2, 14.8f, kLettering, Align::Centre, 0.3f);

    c.line(kRenameRight + 10, 12.5f, 760, 12.5f, 0.8f, kEngraving, 0.9f);
    f.tiny.draw(c, "PRESETS  \u00b7  BANKS", 768, 15.5f, kLettering, Align::Left, 0.6f);
    return c;
}

// A row of the parameter panel: the name, value and label are written on the
// paper above a slider track running from x 20 to 220 at y 12 to 18.
Canvas drawRow(bool selected) {
    Canvas c(240, 20);
    const Colour paper = selected ? rgb(0xf3dcb4) : rgb(0xe9e4d6);
    c.fillRoundRect(0, 0, 240, 20, 0.0f, [&](float px, float py) {
        const float fibre = noise(int(px * 0.5f), int(py), selected ? 5 : 3) * 0.025f;
        return scale(mix(paper, scale(paper, 0.88f), py / 20.0f), 1.0f + fibre);
    });
    c.line(0, 19.5f, 240, 19.5f, 1.0f, rgb(0x8a8474), 0.7f);
    if (selected) c.line(0, 0.5f, 240, 0.5f, 1.0f, kAccent, 0.8f);
    c.fillRoundRect(19, 11, 221, 19, 1.5f, solid(rgb(0x8c8678)), 0.5f);
    c.fillRoundRect(20, 12, 220, 18, 1.0f, solid(rgb(0x2b2e2a)), 0.9f);
    return c;
}

Canvas drawSliderFill() {
    Canvas c(200, 6);
    c.fillRoundRect(0, 0, 200, 6, 0.0f, [&](float, float py) {
        return mix(mix(kAccent, rgb(0xffffff), 0.35f), scale(kAccent, 0.7f), py / 6.0f);
    });
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    GeneratorFolders folders;
    if (!parseGeneratorArgs(argc, argv, folders)) return 2;
    const Fonts fonts;
    if (!fonts.ok()) {
        std::fprintf(stderr, "the DejaVu fonts are missing (apt-get install fonts-dejavu-core)\n");
        return 1;
    }
    const struct {
        int id;
        Canvas image;
    } bitmaps[] = {{171, drawStrip(fonts)}, {157, drawRow(false)}, {158, drawRow(true)}, {159, drawSliderFill()}};
    for (const auto& bitmap : bitmaps)
        if (!writeBitmap(folders, bitmap.id, bitmap.image, true)) return 1;
    return 0;
}
