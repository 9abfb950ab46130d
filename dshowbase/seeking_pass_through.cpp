/*
 * Answers each IMediaSeeking call by finding the pin connected to the filter's input pin, asking
 * it for IMediaSeeking and passing the call and its arguments on unchanged. Forward looks the
 * upstream pin up again on every call, so nothing about upstream is cached and a reconnection
 * takes effect at once. Upstream's result comes back as it is; only a failed lookup is turned into
 * a code of its own.
 */
#include "dshowbase/seeking_pass_through.h"

#include "dshowbase/base_pin.h"

namespace dshowbase {

template <class Call>
HRESULT SeekingPassThrough::Forward(Call call) {
    ComPtr<IPin> upstream;
    // With no upstream peer, for example while the input is unconnected, the answer is
    // VFW_E_NOT_CONNECTED, whatever ConnectedTo itself returned.
    if (FAILED(input_->ConnectedTo(upstream.Put()))) return VFW_E_NOT_CONNECTED;
    ComPtr<IMediaSeeking> seeking;
    // An upstream pin without IMediaSeeking means seeking is not available through this filter,
    // reported as E_NOTIMPL.
    if (FAILED(upstream.As(seeking))) return E_NOTIMPL;
    return call(seeking.Get());
}

// The lambda captures the method's parameters by reference and calls the named method on
// upstream's interface; the macro returns that result from the enclosing method.
#define DSHOWBASE_FORWARD(expression) return Forward([&](IMediaSeeking* up) { return up->expression; })

HRESULT SeekingPassThrough::GetCapabilities(DWORD* c) { DSHOWBASE_FORWARD(GetCapabilities(c)); }
HRESULT SeekingPassThrough::CheckCapabilities(DWORD* c) { DSHOWBASE_FORWARD(CheckCapabilities(c)); }
HRESULT SeekingPassThrough::IsFormatSupported(const GUID* f) { DSHOWBASE_FORWARD(IsFormatSupported(f)); }
HRESULT SeekingPassThrough::QueryPreferredFormat(GUID* f) { DSHOWBASE_FORWARD(QueryPreferredFormat(f)); }
HRESULT SeekingPassThrough::GetTimeFormat(GUID* f) { DSHOWBASE_FORWARD(GetTimeFormat(f)); }
HRESULT SeekingPassThrough::IsUsingTimeFormat(const GUID* f) { DSHOWBASE_FORWARD(IsUsingTimeFormat(f)); }
HRESULT SeekingPassThrough::SetTimeFormat(const GUID* f) { DSHOWBASE_FORWARD(SetTimeFormat(f)); }
HRESULT SeekingPassThrough::GetDuration(LONGLONG* d) { DSHOWBASE_FORWARD(GetDuration(d)); }
HRESULT SeekingPassThrough::GetStopPosition(LONGLONG* s) { DSHOWBASE_FORWARD(GetStopPosition(s)); }
HRESULT SeekingPassThrough::GetCurrentPosition(LONGLONG* c) { DSHOWBASE_FORWARD(GetCurrentPosition(c)); }
HRESULT SeekingPassThrough::ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                              const GUID* sourceFormat) {
    DSHOWBASE_FORWARD(ConvertTimeFormat(target, targetFormat, source, sourceFormat));
}
HRESULT SeekingPassThrough::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) {
    DSHOWBASE_FORWARD(SetPositions(current, currentFlags, stop, stopFlags));
}
HRESULT SeekingPassThrough::GetPositions(LONGLONG* c, LONGLONG* s) { DSHOWBASE_FORWARD(GetPositions(c, s)); }
HRESULT SeekingPassThrough::GetAvailable(LONGLONG* e, LONGLONG* l) { DSHOWBASE_FORWARD(GetAvailable(e, l)); }
HRESULT SeekingPassThrough::SetRate(double r) { DSHOWBASE_FORWARD(SetRate(r)); }
HRESULT SeekingPassThrough::GetRate(double* r) { DSHOWBASE_FORWARD(GetRate(r)); }
HRESULT SeekingPassThrough::GetPreroll(LONGLONG* p) { DSHOWBASE_FORWARD(GetPreroll(p)); }

#undef DSHOWBASE_FORWARD

}  // namespace dshowbase
