// The parameter-UI interfaces of the DirectShow host extension that the
// system headers lack: the application hands the filter its
// IMediaParamsUICallback through IMediaParamsSetUICallback, and tells it of
// captured and released parameters through IMediaParamsCapture. Also the one
// time format the filter's parameters use.
#pragma once
#include <windows.h>

#include <medparam.h>
#include <unknwn.h>

namespace ambrel {

// {93AD712B-DAA0-4FFE-BC81-B0CE500FCDD9}
inline constexpr GUID kTimeFormatReference = {
    0x93ad712b, 0xdaa0, 0x4ffe, {0xbc, 0x81, 0xb0, 0xce, 0x50, 0x0f, 0xcd, 0xd9}};

// {F5011136-C416-48B9-8C35-E7C5F9AA6FDF}
inline constexpr IID IID_IMediaParamsSetUICallback = {
    0xf5011136, 0xc416, 0x48b9, {0x8c, 0x35, 0xe7, 0xc5, 0xf9, 0xaa, 0x6f, 0xdf}};
// {970FED79-6DEB-4EC4-A6EE-F72C6BA545CC}
inline constexpr IID IID_IMediaParamsCapture = {
    0x970fed79, 0x6deb, 0x4ec4, {0xa6, 0xee, 0xf7, 0x2c, 0x6b, 0xa5, 0x45, 0xcc}};

// The application's object; the filter calls it with one index at a time.
struct IMediaParamsUICallback : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE ParamsBeginCapture(DWORD* indices, DWORD count) = 0;
    virtual HRESULT STDMETHODCALLTYPE ParamsChanged(DWORD* indices, DWORD count, MP_DATA* values) = 0;
    virtual HRESULT STDMETHODCALLTYPE ParamsEndCapture(DWORD* indices, DWORD count) = 0;
};

struct IMediaParamsSetUICallback : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetUICallback(IMediaParamsUICallback* callback) = 0;
};

struct IMediaParamsCapture : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE ParamCapture(DWORD index, REFERENCE_TIME time, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE ParamRelease(DWORD index, REFERENCE_TIME time, DWORD flags) = 0;
};

}  // namespace ambrel
