// Writes Windows bitmap files: 24-bit, or 8-bit with a palette of at most 256
// colours chosen by median cut.
#pragma once

#include <string>

#include "tools/artwork/canvas.h"

bool writeBmp24(const std::string& path, const Canvas& image);
bool writeBmp8(const std::string& path, const Canvas& image);
bool writePreviewPng(const std::string& path, const Canvas& image);
