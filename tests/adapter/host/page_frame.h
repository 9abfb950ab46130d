// The property frame's side of Ambrel's page, played by a test: a parent
// window, a page site, and the page made through the page factory of the
// loaded DLL and attached to a filter of the same DLL.
#pragma once
#include <windows.h>

#include <ocidl.h>
#include <string>
#include <strmif.h>

#include "tests/support/dshow/ambrel_library.h"

namespace page_test {

// Where the frame puts the page in its window.
inline constexpr RECT kPageRect{4, 6, 4 + 863, 6 + 110};

class TestSite final : public IPropertyPageSite {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE OnStatusChange(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetLocaleID(LCID* locale) override;
    HRESULT STDMETHODCALLTYPE GetPageContainer(IUnknown** container) override;
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*) override { return S_FALSE; }

    ULONG references = 1;  // the test's own
};

// A top-level window of the test's own class.
HWND CreateParentWindow();

class PageFrame {
public:
    // Creates a filter and a page, attaches the page; Activate() shows it.
    explicit PageFrame(const dshowtest::AmbrelLibrary& library);
    ~PageFrame();
    PageFrame(const PageFrame&) = delete;
    PageFrame& operator=(const PageFrame&) = delete;

    HRESULT Activate();
    HRESULT Deactivate();
    IPropertyPage* Page() const { return page_; }
    HWND Parent() const { return parent_; }
    // The page's windows inside the parent, by class.
    HWND Panel() const;
    HWND EditorFrame() const;
    // A click of the left button at x on the panel strip.
    void ClickPanel(int x) const;
    // Releases page and filter (their windows must be gone already).
    void Release();

private:
    HWND parent_;
    TestSite site_;
    IBaseFilter* filter_ = nullptr;
    IPropertyPage* page_ = nullptr;
};

// The rectangle of `window` in its parent's client coordinates.
RECT PlaceOf(HWND window);

}  // namespace page_test
