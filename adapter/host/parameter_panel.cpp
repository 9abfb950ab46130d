/*
 * Draws and edits a plug-in's parameters in a window whose procedure it takes over, one row per
 * parameter holding a cached value and three texts. Mouse messages select a row and turn
 * horizontal drags into values sent to the host through SetParameter and Automate. Values arriving
 * through UpdateParameter reach the rows only on the window's own thread, posted there when
 * needed. Painting reads only the cached rows, so the plug-in is asked for texts only when a row
 * is built or changed.
 */
#include "adapter/host/parameter_panel.h"

#include <cstdlib>
#include <cstring>

#include "adapter/host/editor_frame.h"
#include "adapter/host/parameter_text.h"
#include "adapter/host/plugin_host.h"
#include "adapter/registration/module_state.h"

namespace ambrel {
namespace {

constexpr int kSliderFillBitmap = 159;
constexpr int kRowBitmap = 157;
constexpr int kSelectedRowBitmap = 158;
constexpr COLORREF kTextColour = RGB(0x33, 0x33, 0x66);
constexpr int kSliderTop = 12;
constexpr int kSliderHeight = 6;
constexpr int kJumpLimit = 100;  // a single cursor jump this wide moves nothing
// A value given on another thread, carried to the window's own thread:
// wParam is the index, lParam the float's bits.
constexpr UINT kUpdateMessage = WM_APP + 1;

void Blit(HDC target, HDC source, HBITMAP bitmap, int x, int y, int width, int height) {
    // A null bitmap from a failed load is skipped, as is the zero-width fill drawn for a value of
    // 0.
    if (!bitmap || width <= 0) return;
    HGDIOBJ previous = SelectObject(source, bitmap);
    BitBlt(target, x, y, width, height, source, 0, 0, SRCCOPY);
    // Putting the earlier object back leaves the bitmap unselected, so the destructor can delete
    // it.
    SelectObject(source, previous);
}

// The slider fill's width for a value: value x 200 cut to an integer, kept
// inside the slider for whatever value the plug-in reports (NaN included).
int FillWidth(float value) {
    const float width = value * ParameterPanel::kSliderWidth;
    // The negated test also catches NaN, because any comparison with NaN is false: 0.5 gives 100
    // pixels, -0.2 or NaN gives 0, and 1.5 stops at 200.
    if (!(width > 0.0f)) return 0;
    return width < ParameterPanel::kSliderWidth ? static_cast<int>(width) : ParameterPanel::kSliderWidth;
}

void DrawCentred(HDC dc, const char* text, int left, int top, int right, int bottom) {
    RECT box{left, top, right, bottom};
    // Counts at most 31 characters, so the length never runs past the field.
    DrawTextA(dc, text, static_cast<int>(strnlen(text, ParameterPanel::kTextSize - 1)), &box, DT_CENTER);
}

}  // namespace

ParameterPanel::ParameterPanel(HWND window, PluginHost* host, WNDPROC previousProc, void* previousData)
    : window_(window), host_(host), previousProc_(previousProc), previousData_(previousData) {
    // The rows first: when memory for them cannot be had, the window is
    // still the frame's.
    parameterCount_ = host->GetNumParams();
    // A negative count from the plug-in gives no rows, and the loop below runs no times.
    rows_.resize(static_cast<std::size_t>(parameterCount_ > 0 ? parameterCount_ : 0));
    // WindowProc finds this panel through the user data stored next.
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    const HINSTANCE instance = CodeModule();
    sliderFill_ = LoadBitmapA(instance, MAKEINTRESOURCEA(kSliderFillBitmap));
    rowBackground_ = LoadBitmapA(instance, MAKEINTRESOURCEA(kRowBitmap));
    selectedBackground_ = LoadBitmapA(instance, MAKEINTRESOURCEA(kSelectedRowBitmap));
    font_ = panelFont;
    for (std::int32_t i = 0; i < parameterCount_; ++i) {
        Row& row = rows_[static_cast<std::size_t>(i)];
        // Zeroes the whole row, including the bytes after each text's terminator.
        std::memset(&row, 0, sizeof row);
        row.value = host->GetParameter(i);
        FetchParameterText(*host, &PluginHost::GetParameterLabel, i, row.label, kTextSize);
        FetchParameterText(*host, &PluginHost::GetParameterDisplay, i, row.display, kTextSize);
        FetchParameterText(*host, &PluginHost::GetParameterName, i, row.name, kTextSize);
    }
}

ParameterPanel::~ParameterPanel() {
    // Capture is let go first, so the window no longer holds the mouse once the panel is gone.
    if (GetCapture() == window_) ReleaseCapture();
    // Hands back the procedure and user data the window had before the constructor took them over.
    SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(previousData_));
    // Bitmaps that failed to load are null and are not deleted.
    for (HBITMAP bitmap : {sliderFill_, rowBackground_, selectedBackground_})
        if (bitmap) DeleteObject(bitmap);
}

void ParameterPanel::SetParameterFromUi(std::int32_t index, float value) {
    // The plug-in gets the value first, then Automate reports it, which ignores indices that are
    // not parameters.
    host_->SetParameter(index, value);
    host_->Automate(index, value);
}

// The rows belong to the window's thread: a value given on another thread
// (automation on the streaming thread) is posted to it.
void ParameterPanel::UpdateParameter(std::int32_t index, float value) {
    // Compares the thread that created the window with the calling thread.
    if (GetWindowThreadProcessId(window_, nullptr) == GetCurrentThreadId()) {
        ShowParameter(index, value);
        return;
    }
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // The float travels as its bit pattern in lParam, and WindowProc copies it back into a float.
    PostMessageA(window_, kUpdateMessage, static_cast<WPARAM>(index), static_cast<LPARAM>(bits));
}

void ParameterPanel::ShowParameter(std::int32_t index, float value) {
    // Indices outside the rows are ignored, including ones carried by posted messages.
    if (index < 0 || index >= parameterCount_) return;
    Row& row = rows_[static_cast<std::size_t>(index)];
    // Eight spaces are what the row shows when the plug-in writes no display text.
    FetchParameterText(*host_, &PluginHost::GetParameterDisplay, index, row.display, kTextSize, "        ");
    row.value = value;
    // Erases and repaints the whole window, not just the changed row.
    InvalidateRect(window_, nullptr, TRUE);
}

void ParameterPanel::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    // One memory DC serves every bitmap blit, and it is deleted before any text is drawn.
    HDC source = CreateCompatibleDC(dc);
    for (int i = 0; i < parameterCount_; ++i) {
        const Row& row = rows_[static_cast<std::size_t>(i)];
        const int top = kRowHeight * i;
        // Rows stack 20 pixels apart, so row 3 starts at y 60.
        Blit(dc, source, i == selectedRow_ ? selectedBackground_ : rowBackground_, 0, top, kRowWidth, kRowHeight);
        // The fill sits at x 20 and top + 12, 6 pixels high; a value of 0.25 draws 50 pixels.
        Blit(dc, source, sliderFill_, kSliderLeft, top + kSliderTop, FillWidth(row.value), kSliderHeight);
    }
    DeleteDC(source);
    // The panel font is selected only when there is one; otherwise the DC's current font draws the
    // text.
    HGDIOBJ previousFont = font_ ? SelectObject(dc, font_) : nullptr;
    SetTextColor(dc, kTextColour);
    // Transparent mode keeps the row bitmaps visible behind the text.
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < parameterCount_; ++i) {
        const Row& row = rows_[static_cast<std::size_t>(i)];
        const int top = kRowHeight * i;
        // Name, display text and label each sit centred in a fixed column: x 16 to 100, 110 to 180
        // and 185 to 230.
        DrawCentred(dc, row.name, 16, top + 2, 100, top + 12);
        DrawCentred(dc, row.display, 110, top + 2, 180, top + 12);
        DrawCentred(dc, row.label, 185, top + 2, 230, top + 12);
    }
    if (previousFont) SelectObject(dc, previousFont);
    EndPaint(window_, &paint);
}

// The cursor position of a mouse message, in screen coordinates.
POINT ParameterPanel::ScreenPoint(POINT client) const {
    ClientToScreen(window_, &client);
    return client;
}

void ParameterPanel::ButtonDown(POINT client) {
    // With the mouse captured, moves outside the window still reach Drag until the button is
    // released.
    SetCapture(window_);
    lastCursor_ = ScreenPoint(client);
    // The row comes from the y position: y 45 selects row 2, while a point above the window or
    // below the last row selects nothing.
    selectedRow_ = client.y >= 0 ? client.y / kRowHeight : -1;
    if (selectedRow_ >= 0 && selectedRow_ < parameterCount_)
        InvalidateRect(window_, nullptr, TRUE);
    else
        selectedRow_ = -1;
}

void ParameterPanel::Drag(POINT client) {
    if (selectedRow_ < 0) return;
    const POINT cursor = ScreenPoint(client);
    const int dx = cursor.x - lastCursor_.x;
    float value = rows_[static_cast<std::size_t>(selectedRow_)].value;
    // Moves 1/200 per pixel, so a dx of 10 adds 0.05; a jump of 100 pixels or more changes
    // nothing, though lastCursor_ still moves on.
    if (std::abs(dx) < kJumpLimit) value += static_cast<float>(dx) / kSliderWidth;
    // Also turns NaN into 0, keeping the value within 0 to 1.
    if (!(value >= 0.0f)) value = 0.0f;
    if (value > 1.0f) value = 1.0f;
    // The row itself is not written here; it changes only through ShowParameter.
    SetParameterFromUi(selectedRow_, value);
    lastCursor_ = cursor;
    InvalidateRect(window_, nullptr, TRUE);
}

void ParameterPanel::ButtonUp() {
    if (GetCapture() == window_) ReleaseCapture();
    // Repaints only when a row was highlighted, to drop the highlight.
    if (selectedRow_ >= 0) InvalidateRect(window_, nullptr, TRUE);
    selectedRow_ = -1;
}

LRESULT CALLBACK ParameterPanel::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* panel = reinterpret_cast<ParameterPanel*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // WM_CLOSE goes to CloseEditorFromWindow even with no panel attached, and then with a null
    // host.
    if (message == WM_CLOSE) return CloseEditorFromWindow(window, panel ? panel->host_ : nullptr);
    // Casting each half through short keeps the negative coordinates a captured mouse gives left
    // of or above the window.
    const POINT client{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (panel) {
        switch (message) {
        case WM_LBUTTONDOWN:
            panel->ButtonDown(client);
            break;
        case WM_MOUSEMOVE:
            panel->Drag(client);
            break;
        case WM_LBUTTONUP:
            panel->ButtonUp();
            break;
        case WM_PAINT:
            panel->Paint();
            break;
        // The posted bits are turned back into a float, and the message ends here with 0, without
        // default processing.
        case kUpdateMessage: {
            float value;
            const auto bits = static_cast<std::uint32_t>(lParam);
            std::memcpy(&value, &bits, sizeof value);
            panel->ShowParameter(static_cast<std::int32_t>(wParam), value);
            return 0;
        }
        default:
            break;
        }
    }
    // Reached for every message except WM_CLOSE and kUpdateMessage, including those the panel
    // handled above.
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace ambrel
