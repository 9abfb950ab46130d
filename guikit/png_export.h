// Writes pixel buffers as PNG files (tests and tools only; the plug-in never
// links this).
#pragma once

#include <string>

#include "guikit/pixel_buffer.h"

namespace guikit {

bool writePng(const std::string& path, const PixelBuffer& image);
bool writePngRgba(const std::string& path, const unsigned char* rgba, int width, int height);

}  // namespace guikit
