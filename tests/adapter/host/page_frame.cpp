/*
 * Acts as the property frame around Ambrel's page. The constructor makes a visible parent window,
 * creates a filter and a page through the library's class factory, then gives the page the site
 * and the filter. Activate and Deactivate pass straight to the page, and the window lookups search
 * the parent's children by class. Release takes the page down in the reverse order of setup, and
 * the destructor calls Release before it destroys the parent.
 */
#include "tests/adapter/host/page_frame.h"

#include "adapter/registration/plugin_entry.h"
#include "dshowbase/com_ptr.h"

namespace page_test {

// The site is a member of PageFrame and is never deleted; AddRef and Release only count.
HRESULT STDMETHODCALLTYPE TestSite::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IPropertyPageSite) {
        *object = this;
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE TestSite::GetLocaleID(LCID* locale) {
    if (locale) *locale = LOCALE_USER_DEFAULT;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TestSite::GetPageContainer(IUnknown** container) {
    if (container) *container = nullptr;
    return E_NOTIMPL;
}

HWND CreateParentWindow() {
    // The static initializer registers the window class once per process, so later frames reuse
    // it.
    static const ATOM frameClass = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "PageTestFrame";
        return RegisterClassA(&windowClass);
    }();
    (void)frameClass;
    return CreateWindowExA(0, "PageTestFrame", "Property frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 180,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// If the factory or the filter cannot be made, the page is left unattached and Page() may be null;
// callers check before Activate, which uses the page directly.
PageFrame::PageFrame(const dshowtest::AmbrelLibrary& library) : parent_(CreateParentWindow()) {
    library.CreateFilter(&filter_);
    dshowbase::ComPtr<IClassFactory> factory;
    if (SUCCEEDED(library.GetClassObject(ambrel::kBuiltInPageClassId, IID_IClassFactory, factory.PutVoid())))
        factory->CreateInstance(nullptr, IID_IPropertyPage, reinterpret_cast<void**>(&page_));
    if (!page_ || !filter_) return;
    page_->SetPageSite(&site_);
    IUnknown* objects[] = {filter_};
    page_->SetObjects(1, objects);
}

PageFrame::~PageFrame() {
    Release();
    DestroyWindow(parent_);
}

HRESULT PageFrame::Activate() { return page_->Activate(parent_, &kPageRect, FALSE); }

HRESULT PageFrame::Deactivate() { return page_->Deactivate(); }

HWND PageFrame::Panel() const { return FindWindowExA(parent_, nullptr, "PanelClass", nullptr); }

HWND PageFrame::EditorFrame() const { return FindWindowExA(parent_, nullptr, "VSTPWindowClass", nullptr); }

// Sends only a button-up at height 12, with x in the panel's client coordinates.
void PageFrame::ClickPanel(int x) const { SendMessageA(Panel(), WM_LBUTTONUP, 0, MAKELPARAM(x, 12)); }

// Deactivate, detach the filter, detach the site, then release. The pointers are set to null, so
// the second call from the destructor does nothing.
void PageFrame::Release() {
    if (page_) {
        page_->Deactivate();
        page_->SetObjects(0, nullptr);
        page_->SetPageSite(nullptr);
        page_->Release();
        page_ = nullptr;
    }
    if (filter_) filter_->Release();
    filter_ = nullptr;
}

// GetWindowRect gives screen coordinates; mapping the rectangle's two corners makes them relative
// to the parent's client area.
RECT PlaceOf(HWND window) {
    RECT place{};
    GetWindowRect(window, &place);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

}  // namespace page_test
