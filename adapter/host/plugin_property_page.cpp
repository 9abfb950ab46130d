/*
 * Connects the application's property frame to one AdapterFilter's PluginHost. SetObjects obtains
 * the filter's IFilterPageLink and attaches the page to it, which fills filter_. Activate then
 * opens the host's editor frame below a 25-pixel panel strip window, and Deactivate closes both.
 * Activate shows an editor only after SetObjects has attached a filter; without one, only the
 * strip appears. A count of zero in SetObjects, or the destructor, detaches the page again.
 */
#include "adapter/host/plugin_property_page.h"

#include <algorithm>
#include <cstring>

#include "adapter/filter/adapter_filter.h"
#include "adapter/host/editor_frame.h"
#include "adapter/host/editor_panel.h"
#include "adapter/host/plugin_host.h"
#include "adapter/host/program_name_dialog.h"
#include "adapter/registration/module_state.h"

namespace ambrel {
namespace {

// Wide-character title buffer: 512 bytes hold 256 UTF-16 characters, terminator included.
constexpr int kTitleBytes = 512;
// Where Draw writes the program name inside the strip.
constexpr int kNameX = 375;
constexpr int kNameY = 9;

}  // namespace

// The width is raised to at least kMinimumWidth (200 becomes 240); the height is kept as given,
// and the result argument is never written.
PluginPropertyPage::PluginPropertyPage(const char* name, IUnknown* outer, HRESULT*, std::int32_t width,
                                       std::int32_t height)
    : CUnknown(name, outer), pageTitle_(name), pageWidth_(std::max(width, kMinimumWidth)), pageHeight_(height) {
    ++liveObjectCount;
    ClearRenameBuffer();
}

PluginPropertyPage::~PluginPropertyPage() {
    // A frame that releases the page without deactivating it leaves no
    // window pointing at a page that is gone.
    if (panelWindow_) Deactivate();
    // Runs after Deactivate, because CloseEditor still needs filter_ to reach the host.
    Detach();
    if (site_) site_->Release();
    --liveObjectCount;
}

HRESULT STDMETHODCALLTYPE PluginPropertyPage::NonDelegatingQueryInterface(REFIID iid, void** object) {
    if (object && iid == IID_IPropertyPage) return dshowbase::GetInterface(static_cast<IPropertyPage*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

PluginHost* PluginPropertyPage::Host() const { return filter_ ? filter_->Host() : nullptr; }

// Clears the filter's pointer to this page before releasing the link; with filter_ null, Host
// returns null afterwards. Does nothing while detached.
void PluginPropertyPage::Detach() {
    if (!pageLink_) return;
    pageLink_->AttachPage(nullptr, nullptr);
    pageLink_->Release();
    pageLink_ = nullptr;
    filter_ = nullptr;
}

HRESULT STDMETHODCALLTYPE PluginPropertyPage::SetPageSite(IPropertyPageSite* pageSite) {
    // AddRef comes before Release, so setting the same site twice never drops its count to zero.
    if (pageSite) pageSite->AddRef();
    if (site_) site_->Release();
    site_ = pageSite;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE PluginPropertyPage::SetObjects(ULONG count, IUnknown** objects) {
    // Frames detach with an empty list, often without one at all.
    if (count == 0) {
        Detach();
        return S_OK;
    }
    // Only the first object is used.
    if (!objects || !objects[0]) return E_POINTER;
    IFilterPageLink* link = nullptr;
    if (FAILED(objects[0]->QueryInterface(IID_IFilterPageLink, reinterpret_cast<void**>(&link))) || !link)
        return E_NOINTERFACE;
    // Deactivating before Detach lets the old filter's host close its editor while filter_ still
    // points to it.
    if (panelWindow_) Deactivate();  // the open editor belongs to the old filter
    Detach();
    pageLink_ = link;
    pageLink_->AttachPage(this, &filter_);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE PluginPropertyPage::Activate(HWND parent, LPCRECT rect, BOOL) {
    if (!rect) return E_POINTER;
    // A repeated Activate replaces the old strip window.
    if (panelWindow_) DestroyPanel();
    PluginHost* host = Host();
    if (host) {
        host->OpenEditor(parent);
        // The editor frame sits directly under the strip, at rect->top + 25, with the page's width
        // and height.
        if (EditorFrame* frame = host->Frame())
            SetWindowPos(frame->Window(), nullptr, rect->left, rect->top + kPanelHeight, pageWidth_, pageHeight_,
                         SWP_NOZORDER);
    }
    panelWindow_ = CreateWindowExA(0, kPanelClassName, "panel", WS_CHILD | WS_VISIBLE, rect->left, rect->top,
                                   pageWidth_, kPanelHeight, parent, nullptr, moduleInstance, nullptr);
    // The window's user data holds the page; DestroyPanel zeroes it before destroying the window.
    if (panelWindow_) SetWindowLongPtrA(panelWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    if (host)
        if (EditorFrame* frame = host->Frame()) InvalidateRect(frame->Window(), nullptr, TRUE);
    // Returns S_OK even when the strip window could not be created.
    return S_OK;
}

void PluginPropertyPage::DestroyPanel() {
    if (!panelWindow_) return;
    SetWindowLongPtrA(panelWindow_, GWLP_USERDATA, 0);
    DestroyWindow(panelWindow_);
    panelWindow_ = nullptr;
}

HRESULT STDMETHODCALLTYPE PluginPropertyPage::Deactivate() {
    if (PluginHost* host = Host()) host->CloseEditor();
    DestroyPanel();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE PluginPropertyPage::GetPageInfo(PROPPAGEINFO* info) {
    if (!info) return E_POINTER;
    // The frame takes ownership of pszTitle, hence the COM task allocator.
    auto* title = static_cast<LPOLESTR>(CoTaskMemAlloc(kTitleBytes));
    if (!title) return E_OUTOFMEMORY;
    constexpr int kTitleChars = kTitleBytes / static_cast<int>(sizeof(OLECHAR));
    // When the conversion fails, the last slot is forced to a terminator so the title still ends.
    if (MultiByteToWideChar(CP_ACP, 0, pageTitle_, -1, title, kTitleChars) == 0) title[kTitleChars - 1] = L'\0';
    info->pszTitle = title;
    info->size.cx = pageWidth_;
    // The reported height includes the strip: a height of 300 gives 325.
    info->size.cy = pageHeight_ + kPanelHeight;
    info->pszDocString = nullptr;
    info->pszHelpFile = nullptr;
    info->dwHelpContext = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE PluginPropertyPage::Show(UINT) { return S_OK; }

HRESULT STDMETHODCALLTYPE PluginPropertyPage::Move(LPCRECT) { return S_OK; }

HRESULT STDMETHODCALLTYPE PluginPropertyPage::IsPageDirty() { return dirty_ ? S_OK : S_FALSE; }

// Every change made in the page has reached the plug-in already.
HRESULT STDMETHODCALLTYPE PluginPropertyPage::Apply() {
    dirty_ = false;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE PluginPropertyPage::Help(LPCOLESTR) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE PluginPropertyPage::TranslateAccelerator(MSG*) { return E_NOTIMPL; }

void PluginPropertyPage::Draw() {
    // Paints the bitmap, then the current program name, restoring each GDI object that was
    // selected.
    HDC dc = GetDC(panelWindow_);
    if (!dc) return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previousBitmap = SelectObject(source, panelBitmap);
    BitBlt(dc, 0, 0, kPanelBitmapWidth, kPanelHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, previousBitmap);
    DeleteDC(source);
    HGDIOBJ previousFont = SelectObject(dc, panelFont);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    if (PluginHost* host = Host()) {
        char name[PluginHost::kProgramNameSize] = {};
        host->GetProgramName(host->GetProgram(), name);
        // strnlen limits the output to 63 characters, even if the host left the name unterminated.
        TextOutA(dc, kNameX, kNameY, name, static_cast<int>(strnlen(name, sizeof name - 1)));
    }
    SelectObject(dc, previousFont);
    ReleaseDC(panelWindow_, dc);
}

}  // namespace ambrel
