// The plug-in module's own handle (an HMODULE on Windows), recorded when the
// library loads; the editor loads its bitmaps from it.
#pragma once

namespace corvane {

void setModuleHandle(void* handle);
void* moduleHandle();

}  // namespace corvane
