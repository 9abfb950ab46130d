/*
 * Keeps one process-wide module handle, which is null until setModuleHandle is called.
 */
#include "plugin/shell/module_handle.h"

namespace corvane {

namespace {
void* handle = nullptr;
}

void setModuleHandle(void* h) { handle = h; }
void* moduleHandle() { return handle; }

}  // namespace corvane
