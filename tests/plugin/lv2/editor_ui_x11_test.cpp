// The bundle's user interface library as an LV2 host loads it: instantiated
// with the host's X11 window as its parent on the test's own X server, fed
// port values, idled through its idle interface; the panel's window shows the
// VST 2 editor's picture of the same state.
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include "plugin/lv2/port_layout.h"
#include "plugin/shell/corvane_effect.h"
#include "plugin/shell/editor_snapshot.h"
#include "tests/support/lv2/lv2_host.h"
#include "tests/support/x11/test_window.h"

namespace corvane::lv2 {

namespace {

vst2::IntPtr VST2_CALL plainHost(vst2::AEffect*, vst2::Int32 opcode, vst2::Int32, vst2::IntPtr, void*, float) {
    return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

void ignoreWrites(LV2UI_Controller, std::uint32_t, std::uint32_t, std::uint32_t, const void*) {}

// What the UI asks of the host through ui:resize and ui:touch.
struct HostRequests {
    int width = 0, height = 0;
    struct Touch {
        std::uint32_t port;
        bool grabbed;
        bool operator==(const Touch&) const = default;
    };
    std::vector<Touch> touches;

    static int resize(LV2UI_Feature_Handle handle, int width, int height) {
        auto* self = static_cast<HostRequests*>(handle);
        self->width = width;
        self->height = height;
        return 0;
    }
    static void touch(LV2UI_Feature_Handle handle, std::uint32_t port, bool grabbed) {
        static_cast<HostRequests*>(handle)->touches.push_back({port, grabbed});
    }
};

TEST(Lv2EditorUiX11, OpensInTheHostWindowAndDrawsTheVst2EditorsPicture) {
    x11test::TestWindow window(0, 0, 870, 85);
    ASSERT_TRUE(window.valid());
    void* library = dlopen(CORVANE_LV2_UI_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto entry = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
    ASSERT_NE(entry, nullptr);
    const LV2UI_Descriptor* descriptor = entry(0);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_STREQ(descriptor->URI, kUiUri);
    const auto* idle = static_cast<const LV2UI_Idle_Interface*>(descriptor->extension_data(LV2_UI__idleInterface));
    ASSERT_NE(idle, nullptr);

    lv2host::World world;
    LV2_Feature parent{LV2_UI__parent, window.handle()};
    LV2_Feature idleFeature{LV2_UI__idleInterface, nullptr};
    LV2_Feature map{LV2_URID__map, world.uridMap()};
    HostRequests requests;
    LV2UI_Resize resize{&requests, &HostRequests::resize};
    LV2UI_Touch touch{&requests, &HostRequests::touch};
    LV2_Feature resizeFeature{LV2_UI__resize, &resize};
    LV2_Feature touchFeature{LV2_UI__touch, &touch};
    const LV2_Feature* features[] = {&parent, &idleFeature, &map, &resizeFeature, &touchFeature, nullptr};
    LV2UI_Widget widget = nullptr;
    LV2UI_Handle ui = descriptor->instantiate(descriptor, kPluginUri, CORVANE_LV2_DIR "/Corvane.lv2/", ignoreWrites,
                                              nullptr, &widget, features);
    ASSERT_NE(ui, nullptr);
    window.map();
    const auto children = window.children();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(widget), children.front());

    // Program 10's values and some displays, as the host reports them.
    CorvaneEffect vst(&plainHost);
    vst.setProgram(10);
    auto send = [&](int port, float value) { descriptor->port_event(ui, port, sizeof value, 0, &value); };
    for (int p = 0; p < param::kNumParams; ++p) send(parameterPort(p), portFromNormalised(p, vst.getParameter(p)));
    send(kDelayReadoutOut, static_cast<float>(vst.engine().getDisplayDelay(false)));
    send(kTempoOut, 120.0f);
    for (int i = 0; i < 3; ++i) idle->idle(ui);

    int width = 0, height = 0;
    window.size(children.front(), width, height);
    EXPECT_EQ(width, 870);
    EXPECT_EQ(height, 85);
    const guikit::PixelBuffer expected = renderEditor(vst);
    const std::vector<std::uint32_t> shown = window.pixels(children.front(), 870, 85);
    ASSERT_EQ(shown.size(), expected.pixels.size());
    int differing = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) differing += shown[i] != expected.pixels[i];
    EXPECT_EQ(differing, 0);

    // The host learns the panel's one size, from the UI and from the window.
    EXPECT_EQ(requests.width, 870);
    EXPECT_EQ(requests.height, 85);
    const x11test::TestWindow::SizeHints hints = window.sizeHints(children.front());
    EXPECT_EQ(hints.minWidth, 870);
    EXPECT_EQ(hints.maxWidth, 870);
    EXPECT_EQ(hints.minHeight, 85);
    EXPECT_EQ(hints.maxHeight, 85);

    // A drag on the Input knob is bracketed by a grab and a release of its port.
    window.moveTo(126, 42);
    window.button(1, true);
    idle->idle(ui);
    window.moveTo(126, 38);
    idle->idle(ui);
    window.button(1, false);
    for (int i = 0; i < 3; ++i) idle->idle(ui);
    const auto input = static_cast<std::uint32_t>(parameterPort(param::kInput));
    EXPECT_EQ(requests.touches, (std::vector<HostRequests::Touch>{{input, true}, {input, false}}));

    descriptor->cleanup(ui);
    EXPECT_TRUE(window.children().empty()) << "cleanup takes the panel's window away";
    dlclose(library);
}

}  // namespace

}  // namespace corvane::lv2
