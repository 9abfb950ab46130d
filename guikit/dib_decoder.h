// Decodes a device-independent bitmap as stored in a bitmap resource: the
// 40-byte info header, the palette (8-bit images) and the pixel rows, without
// the file header of a .bmp file. Uncompressed 8-bit and 24-bit only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "guikit/pixel_buffer.h"

namespace guikit {

// False, leaving `out` empty, for anything malformed or unsupported.
bool decodeDib(const std::uint8_t* data, std::size_t size, PixelBuffer& out);

}  // namespace guikit
