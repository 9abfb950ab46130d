// PluginPropertyPage: Ambrel's property page. Inside the application's
// property frame it shows the editor panel strip (program name and the click
// zones of the preset menu, program menu and rename) and below it the
// plug-in's own editor, opened through the filter's PluginHost.
#pragma once
#include <windows.h>

#include <cstdint>
#include <ocidl.h>

#include "adapter/filter/filter_page_link.h"
#include "dshowbase/unknown.h"

namespace ambrel {

class PluginHost;

class PluginPropertyPage final : public dshowbase::CUnknown, public IPropertyPage, public FilterPage {
public:
    static constexpr int kPanelHeight = 25;
    static constexpr int kMinimumWidth = 240;

    // `name` (the entry's display name) must outlive the page; `width` and
    // `height` are the entry's editor area.
    PluginPropertyPage(const char* name, IUnknown* outer, HRESULT* result, std::int32_t width, std::int32_t height);
    ~PluginPropertyPage() override;

    DSHOWBASE_DECLARE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // IPropertyPage
    HRESULT STDMETHODCALLTYPE SetPageSite(IPropertyPageSite* pageSite) override;
    HRESULT STDMETHODCALLTYPE Activate(HWND parent, LPCRECT rect, BOOL modal) override;
    HRESULT STDMETHODCALLTYPE Deactivate() override;
    HRESULT STDMETHODCALLTYPE GetPageInfo(PROPPAGEINFO* info) override;
    HRESULT STDMETHODCALLTYPE SetObjects(ULONG count, IUnknown** objects) override;
    HRESULT STDMETHODCALLTYPE Show(UINT command) override;
    HRESULT STDMETHODCALLTYPE Move(LPCRECT rect) override;
    HRESULT STDMETHODCALLTYPE IsPageDirty() override;
    HRESULT STDMETHODCALLTYPE Apply() override;
    HRESULT STDMETHODCALLTYPE Help(LPCOLESTR helpFolder) override;
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* message) override;

    // FilterPage
    HWND PageWindow() const override { return panelWindow_; }

    // Paints the editor panel strip: background bitmap and program name.
    void Draw();
    // The attached filter's plug-in host; null while detached or without one.
    PluginHost* Host() const;
    bool HasFilter() const { return filter_ != nullptr; }

    // The preset menu's file actions (preset_file_actions.cpp).
    void LoadPresetFile();
    void SavePresetFile();
    void LoadBankFile();
    void SaveBankFile();

private:
    void Detach();
    void DestroyPanel();

    HWND panelWindow_ = nullptr;
    const char* pageTitle_;
    AdapterFilter* filter_ = nullptr;
    IFilterPageLink* pageLink_ = nullptr;
    IPropertyPageSite* site_ = nullptr;
    bool dirty_ = true;
    std::int32_t pageWidth_;
    std::int32_t pageHeight_;
};

}  // namespace ambrel
