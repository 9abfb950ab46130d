/*
 * Turns a float-colour Canvas into uncompressed Windows BMP files or a preview PNG. Each writer
 * converts pixels to 8-bit RGB with byte, and uses headers to build the 54-byte file and info
 * headers, which leave room for a palette the caller appends. It then appends bottom-up rows
 * padded to four bytes and hands the bytes to save. The 8-bit writer first counts distinct
 * colours, builds a palette of at most 256 entries by median cut, and maps each distinct colour to
 * its nearest palette entry.
 */
#include "tools/artwork/bmp_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <vector>

#include "guikit/png_export.h"

namespace {

using Rgb = std::array<std::uint8_t, 3>;

// Clamps to 0..1 and rounds, so 0.5 gives 128 and 1.2 gives 255.
std::uint8_t byte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
Rgb toRgb(Colour c) { return {byte(c.r), byte(c.g), byte(c.b)}; }

// Little-endian, which is how BMP fields are stored.
void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::vector<std::uint8_t> headers(int width, int height, int bits, int colours, std::size_t imageSize) {
    // Pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per
    // palette entry, so 256 colours put it at byte 1078.
    const std::uint32_t offset = 14 + 40 + std::uint32_t(colours) * 4;
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, std::uint32_t(offset + imageSize));
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, std::uint32_t(width));
    put32(out, std::uint32_t(height));  // bottom-up rows
    // One plane, then the bit depth, then compression 0 for uncompressed data.
    put16(out, 1);
    put16(out, unsigned(bits));
    put32(out, 0);
    put32(out, std::uint32_t(imageSize));
    // Horizontal and vertical resolution in pixels per metre, about 72 dpi.
    put32(out, 2835);
    put32(out, 2835);
    put32(out, std::uint32_t(colours));
    // Zero important colours means all of them count.
    put32(out, 0);
    return out;
}

bool save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // False if the file could not be opened or written.
    return bool(file);
}

// Median cut over the image's distinct colours, weighted by pixel count.
std::vector<Rgb> palette(const std::map<Rgb, std::size_t>& histogram) {
    using Entry = std::pair<Rgb, std::size_t>;
    // Starts from one box holding every distinct colour with its pixel count.
    std::vector<std::vector<Entry>> boxes(1, std::vector<Entry>(histogram.begin(), histogram.end()));
    while (boxes.size() < 256) {
        // Split the box with the widest channel range (ties: the most pixels).
        int best = -1, bestChannel = 0, bestRange = 0;
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            // A box with a single colour cannot be split.
            if (boxes[b].size() < 2) continue;
            for (int ch = 0; ch < 3; ++ch) {
                const auto [lo, hi] =
                    std::minmax_element(boxes[b].begin(), boxes[b].end(),
                                        [ch](const Entry& a, const Entry& e) { return a.first[ch] < e.first[ch]; });
                const int range = hi->first[ch] - lo->first[ch];
                if (range > bestRange) best = int(b), bestChannel = ch, bestRange = range;
            }
        }
        // This happens only when every box holds a single colour, so an image with fewer than 256
        // distinct colours gets one exact palette entry for each.
        if (best < 0) break;
        auto& box = boxes[std::size_t(best)];
        std::sort(box.begin(), box.end(), [bestChannel](const Entry& a, const Entry& e) {
            return a.first[bestChannel] < e.first[bestChannel];
        });
        // The cut lands after the first entry where the running pixel count reaches half the box,
        // and it always leaves both halves non-empty; counts 1, 1, 10 cut at 2, giving boxes {1,
        // 1} and {10}.
        std::size_t total = 0, half = 0, cut = 1;
        for (const Entry& e : box) total += e.second;
        for (std::size_t i = 0; i + 1 < box.size(); ++i) {
            half += box[i].second;
            cut = i + 1;
            if (half * 2 >= total) break;
        }
        std::vector<Entry> upper(box.begin() + std::ptrdiff_t(cut), box.end());
        box.resize(cut);
        boxes.push_back(std::move(upper));
    }
    std::vector<Rgb> colours;
    for (const auto& box : boxes) {
        // Each palette colour is the pixel-weighted mean of its box, rounded per channel.
        double sum[3] = {0, 0, 0}, weight = 0;
        for (const Entry& e : box) {
            for (int ch = 0; ch < 3; ++ch) sum[ch] += double(e.first[ch]) * double(e.second);
            weight += double(e.second);
        }
        colours.push_back({std::uint8_t(std::lround(sum[0] / weight)), std::uint8_t(std::lround(sum[1] / weight)),
                           std::uint8_t(std::lround(sum[2] / weight))});
    }
    return colours;
}

}  // namespace

bool writeBmp24(const std::string& path, const Canvas& image) {
    // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes and gets 16.
    const std::size_t stride = (std::size_t(image.width()) * 3 + 3) & ~std::size_t(3);
    std::vector<std::uint8_t> out = headers(image.width(), image.height(), 24, 0, stride * image.height());
    for (int y = image.height() - 1; y >= 0; --y) {
        std::size_t written = 0;
        for (int x = 0; x < image.width(); ++x, written += 3) {
            const Rgb c = toRgb(image.get(x, y));
            // BMP stores each pixel as blue, green, red.
            out.insert(out.end(), {c[2], c[1], c[0]});
        }
        out.resize(out.size() + stride - written, 0);
    }
    return save(path, out);
}

bool writeBmp8(const std::string& path, const Canvas& image) {
    std::map<Rgb, std::size_t> histogram;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++histogram[toRgb(image.get(x, y))];
    const std::vector<Rgb> colours = palette(histogram);
    // The nearest entry is found by squared RGB distance, computed once per distinct colour rather
    // than once per pixel; ties keep the lower index.
    std::map<Rgb, std::uint8_t> nearest;
    for (const auto& [c, count] : histogram) {
        int best = 0, bestDistance = 1 << 30;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            int d = 0;
            for (int ch = 0; ch < 3; ++ch) d += (c[ch] - colours[i][ch]) * (c[ch] - colours[i][ch]);
            if (d < bestDistance) bestDistance = d, best = int(i);
        }
        nearest[c] = std::uint8_t(best);
    }
    const std::size_t stride = (std::size_t(image.width()) + 3) & ~std::size_t(3);
    std::vector<std::uint8_t> out =
        headers(image.width(), image.height(), 8, int(colours.size()), stride * image.height());
    // Each palette entry is blue, green, red and a zero reserved byte.
    for (const Rgb& c : colours) out.insert(out.end(), {c[2], c[1], c[0], 0});
    for (int y = image.height() - 1; y >= 0; --y) {
        // Every pixel colour is in the histogram, so the lookup finds the index mapped above.
        for (int x = 0; x < image.width(); ++x) out.push_back(nearest[toRgb(image.get(x, y))]);
        out.resize(out.size() + stride - std::size_t(image.width()), 0);
    }
    return save(path, out);
}

bool writePreviewPng(const std::string& path, const Canvas& image) {
    guikit::PixelBuffer buffer(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Rgb c = toRgb(image.get(x, y));
            // Packed as 0x00RRGGBB for the PNG buffer.
            buffer.at(x, y) = std::uint32_t(c[0]) << 16 | std::uint32_t(c[1]) << 8 | c[2];
        }
    return guikit::writePng(path, buffer);
}
