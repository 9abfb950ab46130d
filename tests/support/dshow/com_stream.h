// COM memory streams for tests that save and load through IPersistStream.
#pragma once
#include <windows.h>

#include <objidl.h>
#include <vector>

#include "dshowbase/com_ptr.h"

namespace dshowtest {

// A stream holding `bytes`, positioned at its start.
dshowbase::ComPtr<IStream> StreamOver(const std::vector<BYTE>& bytes);
// Everything the stream holds, whatever its position.
std::vector<BYTE> Contents(IStream* stream);

}  // namespace dshowtest
