// ParameterPanel: the editor shown for a plug-in without one of its own, a
// list of its parameters in rows of 20 pixels, each with its name, display
// text, label and a slider fill. A horizontal drag on a row moves that
// parameter by 1/200 per pixel.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "adapter/host/plugin_host_owner.h"

namespace ambrel {

class PluginHost;

class ParameterPanel final : public ParameterView {
public:
    static constexpr int kRowHeight = 20;
    static constexpr int kRowWidth = 240;
    static constexpr int kSliderLeft = 20;
    static constexpr int kSliderWidth = 200;
    static constexpr int kTextSize = 32;

    // Takes over `window` (its procedure and user data) until destroyed, when
    // `previousProc` and `previousData` are given back.
    ParameterPanel(HWND window, PluginHost* host, WNDPROC previousProc, void* previousData);
    ~ParameterPanel();
    ParameterPanel(const ParameterPanel&) = delete;
    ParameterPanel& operator=(const ParameterPanel&) = delete;

    void SetParameterFromUi(std::int32_t index, float value);
    // Any thread; the row changes on the window's thread.
    void UpdateParameter(std::int32_t index, float value) override;
    void Paint();

    float Value(std::int32_t index) const { return rows_[static_cast<std::size_t>(index)].value; }
    const char* DisplayText(std::int32_t index) const { return rows_[static_cast<std::size_t>(index)].display; }
    const char* NameText(std::int32_t index) const { return rows_[static_cast<std::size_t>(index)].name; }
    const char* LabelText(std::int32_t index) const { return rows_[static_cast<std::size_t>(index)].label; }
    int SelectedRow() const { return selectedRow_; }

private:
    struct Row {
        float value;
        char name[kTextSize];
        char display[kTextSize];
        char label[kTextSize];
    };

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void ShowParameter(std::int32_t index, float value);
    void ButtonDown(POINT client);
    void Drag(POINT client);
    void ButtonUp();
    POINT ScreenPoint(POINT client) const;

    HWND window_;
    PluginHost* host_;
    WNDPROC previousProc_;
    void* previousData_;
    HBITMAP sliderFill_;
    HBITMAP rowBackground_;
    HBITMAP selectedBackground_;
    HFONT font_;
    POINT lastCursor_{};
    std::int32_t parameterCount_;
    int selectedRow_ = -1;
    std::vector<Row> rows_;
};

}  // namespace ambrel
