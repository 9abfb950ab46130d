// IFilterPageLink: the private link between Ambrel's property page and its
// audio filter. The page attaches itself through it (so the filter can
// repaint the page when the plug-in switches programs) and gets the filter
// object back, through which it reaches the plug-in host.
#pragma once
#include <windows.h>

#include <unknwn.h>

namespace ambrel {

class AdapterFilter;

// What the filter needs of an attached property page. The filter holds no
// reference to it: the page detaches itself before it goes away.
class FilterPage {
public:
    // The page's window, or null while it has none.
    virtual HWND PageWindow() const = 0;

protected:
    ~FilterPage() = default;
};

// {742D9D9E-33FA-4016-88EC-C7A2A6D76CCB}
inline constexpr IID IID_IFilterPageLink = {
    0x742d9d9e, 0x33fa, 0x4016, {0x88, 0xec, 0xc7, 0xa2, 0xa6, 0xd7, 0x6c, 0xcb}};

struct IFilterPageLink : public IUnknown {
    // Records `page` as the filter's attached page (null detaches) and, when
    // `filter` is given, stores the filter object there (no reference added:
    // the page keeps its reference on this interface). Always S_OK.
    virtual HRESULT STDMETHODCALLTYPE AttachPage(FilterPage* page, AdapterFilter** filter) = 0;
};

}  // namespace ambrel
