// Corvane's bitmaps as resources of the plug-in file: Windows resources of
// the DLL, or arrays compiled into the module elsewhere. The data is the DIB
// (info header onwards) of bitmap `id`.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corvane {

bool corvaneBitmapResource(int id, const std::uint8_t** data, std::size_t* size);

}  // namespace corvane
