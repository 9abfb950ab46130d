/*
 * Supplies a property page that counts itself in liveObjectCount while alive, holds one reference
 * to its page site, and reports a title and size but draws nothing. Every other page call succeeds
 * without effect. The panel window procedure swallows focus messages and passes the rest to the
 * default procedure.
 */
#include "placeholder_page.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "module_state.h"

namespace ambrel {
namespace {

class PlaceholderPage final : public dshowbase::CUnknown, public IPropertyPage {
 public:
  PlaceholderPage(const char* name, IUnknown* outer, int width, int height)
      : CUnknown(name, outer), title(name), size{std::max(width, 240), height + 25} {
    ++liveObjectCount;
  }
  ~PlaceholderPage() override {
    if (site) site->Release();
    --liveObjectCount;
  }

  DSHOWBASE_DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** object) override {
    if (object && iid == IID_IPropertyPage) return dshowbase::GetInterface(static_cast<IPropertyPage*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
  }

  HRESULT STDMETHODCALLTYPE SetPageSite(IPropertyPageSite* newSite) override {
    if (newSite) newSite->AddRef();
    // AddRef comes before Release, so setting the same site again never frees it in between.
    if (site) site->Release();
    site = newSite;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Activate(HWND, LPCRECT, BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Deactivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetPageInfo(PROPPAGEINFO* info) override {
    if (!info) return E_POINTER;
    std::memset(info, 0, sizeof *info);
    info->cb = sizeof *info;
    // 512 bytes hold 256 wide characters, the limit passed to the conversion below; the caller
    // frees the title with CoTaskMemFree.
    info->pszTitle = static_cast<LPOLESTR>(CoTaskMemAlloc(512));
    if (!info->pszTitle) return E_OUTOFMEMORY;
    MultiByteToWideChar(CP_ACP, 0, title, -1, info->pszTitle, 256);
    info->size = size;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetObjects(ULONG, IUnknown**) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Show(UINT) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Move(LPCRECT) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE IsPageDirty() override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE Apply() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Help(LPCOLESTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*) override { return E_NOTIMPL; }

 private:
  // Points at the caller's string, which has to outlive the page.
  const char* title;
  SIZE size;
  IPropertyPageSite* site = nullptr;
};

}  // namespace

// The result pointer is left untouched; a failed allocation yields null.
dshowbase::CUnknown* CreatePropertyPage(const char* name, IUnknown* outer, HRESULT*, int width, int height) {
  return new (std::nothrow) PlaceholderPage(name, outer, width, height);
}

LRESULT CALLBACK PanelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFOCUS) return 0;
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace ambrel
