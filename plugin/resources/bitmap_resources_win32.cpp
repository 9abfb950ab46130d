#include "plugin/resources/bitmap_resources.h"

#include <windows.h>

namespace corvane {

namespace {
// The module this code is linked into (the plug-in DLL), found by address so
// that no load routine has to record it first.
HMODULE ownModule() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ownModule), &module);
    return module;
}
}  // namespace

bool corvaneBitmapResource(int id, const std::uint8_t** data, std::size_t* size) {
    HMODULE module = ownModule();
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    if (!found) return false;
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return false;
    *data = static_cast<const std::uint8_t*>(bytes);
    *size = SizeofResource(module, found);
    return true;
}

}  // namespace corvane
