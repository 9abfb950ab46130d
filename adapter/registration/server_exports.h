// The five entry points of Ambrel's COM in-process server, exported through
// ambrel.def. <objbase.h> declares DllGetClassObject and DllCanUnloadNow.
#pragma once
#include <windows.h>

#include <objbase.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
extern "C" HRESULT STDAPICALLTYPE DllRegisterServer();
extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer();
