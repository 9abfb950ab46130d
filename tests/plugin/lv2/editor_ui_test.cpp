// Corvane's editor as an LV2 user interface, headless: fed the instance's
// port values as a host feeds them, it draws what the VST 2 editor draws
// after the same audio, and it sends the editor's changes back as port values
// without echoing the host's own.
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>

#include "guikit/headless_host.h"
#include "plugin/editor/corvane_editor.h"
#include "plugin/lv2/corvane_lv2_ui.h"
#include "plugin/shell/corvane_effect.h"
#include "plugin/shell/editor_snapshot.h"
#include "tests/plugin/lv2/lv2_twin.h"

namespace corvane::lv2 {

namespace {

struct Written {
    std::uint32_t port;
    float value;
    bool operator==(const Written&) const = default;
};

struct Message {
    std::uint32_t port, format;
    std::vector<std::uint8_t> bytes;
};

class Lv2EditorUi : public ::testing::Test {
protected:
    Lv2EditorUi() : ui_(&Lv2EditorUi::write, this) { ui_.open(nullptr); }

    static void write(LV2UI_Controller controller, std::uint32_t port, std::uint32_t size, std::uint32_t format,
                      const void* buffer) {
        auto* self = static_cast<Lv2EditorUi*>(controller);
        if (format != 0) {
            const auto* bytes = static_cast<const std::uint8_t*>(buffer);
            self->messages_.push_back({port, format, {bytes, bytes + size}});
            return;
        }
        ASSERT_EQ(size, sizeof(float));
        self->written_.push_back({port, *static_cast<const float*>(buffer)});
    }
    // What a host sends: every control port of the instance, inputs first.
    static void sendPorts(CorvaneLv2Ui& to, lv2host::Instance& instance) {
        for (int p = 0; p < param::kNumParams; ++p)
            to.portEvent(static_cast<std::uint32_t>(parameterPort(p)), instance.control(kParameters[p].symbol));
        for (int d = kLevelOut; d < kDisplayEnd; ++d)
            to.portEvent(static_cast<std::uint32_t>(d), instance.control(kDisplaySymbols[d - kLevelOut]));
    }
    void click(int tag) {
        const guikit::CRect& r = ui_.editor().control(tag)->getViewSize();
        ui_.idle();
        guikit::headlessHost(*ui_.editor().getFrame())
            ->gesture({{{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, guikit::kLButton}});
        ui_.idle();
    }

    CorvaneLv2Ui ui_;
    std::vector<Written> written_;
    std::vector<Message> messages_;
};

vst2::IntPtr VST2_CALL plainHost(vst2::AEffect*, vst2::Int32 opcode, vst2::Int32, vst2::IntPtr, void*, float) {
    return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

TEST_F(Lv2EditorUi, DrawsWhatTheVst2EditorDrawsAfterTheSameAudio) {
    const StereoBuffer input = echoTestSignal(30000);
    lv2host::World world;
    for (int program : {3, 10, 13, 15}) {
        SCOPED_TRACE(program);
        CorvaneEffect vst(&plainHost);
        vst2::AEffect* e = vst.getAeffect();
        e->dispatcher(e, vst2::effSetProgram, 0, program, nullptr, 0.0f);
        e->dispatcher(e, vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
        lv2host::Instance dsp(world, kPluginUri);
        ASSERT_TRUE(dsp.applyPreset(std::string(kPluginUri) + "#program" + (program < 10 ? "0" : "") +
                                    std::to_string(program)));
        dsp.activate();
        StereoBuffer vstOut(512), lv2Out(512);
        for (int at = 0; at + 512 <= input.frames(); at += 512) {
            if (at + 1024 > input.frames()) {
                // The VST 2 editor's idle before the last block: it read the
                // level and the clock pulse, as the instance's outputs do at
                // every run.
                vst.engine().resetEnvelopePeak();
                vst.engine().getClockLed();
            }
            float* in[2] = {const_cast<float*>(input.left.data() + at), const_cast<float*>(input.right.data() + at)};
            e->processReplacing(e, in, vstOut.data(), 512);
            dsp.run(in[0], in[1], lv2Out.left.data(), lv2Out.right.data(), 512);
        }
        CorvaneLv2Ui shown(&Lv2EditorUi::write, this);
        ASSERT_TRUE(shown.open(nullptr));
        sendPorts(shown, dsp);
        shown.idle();
        shown.idle();
        const guikit::PixelBuffer expected = renderEditor(vst);
        const guikit::PixelBuffer& picture = shown.editor().getFrame()->pixels();
        ASSERT_EQ(picture.width, expected.width);
        ASSERT_EQ(picture.height, expected.height);
        int differing = 0;
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) differing += picture.pixels[i] != expected.pixels[i];
        EXPECT_EQ(differing, 0);
    }
    EXPECT_TRUE(written_.empty()) << "the host's values are not sent back";
}

TEST_F(Lv2EditorUi, HostValuesAreNotSentBackEvenWhenTheEngineLimitsThem) {
    ui_.portEvent(parameterPort(param::kInput), 1.7f);
    ui_.portEvent(parameterPort(param::kPower), 0.5f);
    ui_.portEvent(parameterPort(param::kDlyTime), 250.0f);
    ui_.portEvent(parameterPort(param::kDen), 7.0f);
    ui_.idle();
    EXPECT_TRUE(written_.empty());
}

TEST_F(Lv2EditorUi, EditorChangesReachTheHostAsPortValues) {
    ui_.portEvent(parameterPort(param::kDlyTime), 250.0f);
    click(param::kPower);
    click(kTagDenStepper);  // delay mode: one millisecond more
    EXPECT_EQ(written_,
              (std::vector<Written>{{parameterPort(param::kPower), 0.0f}, {parameterPort(param::kDlyTime), 251.0f}}));

    // Clock mode: the stepper moves the denominator; the instance computes the
    // delay itself, so the delay time is not sent.
    written_.clear();
    ui_.portEvent(parameterPort(param::kDlyClk), 1.0f);
    click(kTagDenStepper);
    EXPECT_EQ(written_, (std::vector<Written>{{parameterPort(param::kDen), 2.0f}}));
}

// Without a host tempo, the tempo set on the editor (a drag on a strip in
// clock mode) reaches the instance's clock.
TEST(Lv2EditorUiTempo, TheEditorTempoReachesTheInstance) {
    lv2host::World world;
    std::vector<Message> sent;
    auto collect = [](LV2UI_Controller c, std::uint32_t port, std::uint32_t size, std::uint32_t format,
                      const void* buffer) {
        if (format == 0) return;
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        static_cast<std::vector<Message>*>(c)->push_back({port, format, {bytes, bytes + size}});
    };
    UiFeatures features;
    features.map = world.uridMap();
    CorvaneLv2Ui ui(collect, &sent, features);
    ASSERT_TRUE(ui.open(nullptr));
    lv2host::Instance dsp(world, kPluginUri);
    dsp.control(kParameters[param::kDlyClk].symbol) = 1.0f;
    dsp.control(kParameters[param::kDen].symbol) = 8.0f;
    dsp.control(kParameters[param::kDepth].symbol) = 0.0f;  // the readout shows the unmodulated delay
    dsp.activate();
    std::vector<float> silence(256);
    dsp.run(silence.data(), silence.data(), silence.data(), silence.data(), 256);
    EXPECT_EQ(dsp.control("delay_readout"), 250.0f);

    ui.portEvent(parameterPort(param::kDlyClk), 1.0f);
    ui.setTempo(0.25f);  // what the strip's drag does: 100 BPM
    ui.idle();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].port, static_cast<std::uint32_t>(kEventsIn));
    EXPECT_EQ(sent[0].format, world.map(LV2_ATOM__eventTransfer));
    dsp.atom(sent[0].bytes.data(), static_cast<std::uint32_t>(sent[0].bytes.size()));
    dsp.run(silence.data(), silence.data(), silence.data(), silence.data(), 256);
    EXPECT_EQ(dsp.control("tempo"), 100.0f);
    EXPECT_EQ(dsp.control("delay_readout"), 300.0f);

    ui.idle();
    EXPECT_EQ(sent.size(), 1u) << "sent once";
}

TEST_F(Lv2EditorUi, TheHostTempoDrivesTheRatioShownInClockMode) {
    ui_.portEvent(parameterPort(param::kDlyClk), 1.0f);
    ui_.portEvent(parameterPort(param::kDen), 8.0f);  // an eighth
    ui_.portEvent(kTempoOut, 100.0f);
    EXPECT_EQ(ui_.parameter(param::kDlyTime), delayTimeValue(300)) << "the panel's clock uses the host tempo";
    ui_.idle();
    EXPECT_TRUE(written_.empty());
    EXPECT_TRUE(messages_.empty()) << "the host's tempo is not sent back";
}

}  // namespace

}  // namespace corvane::lv2
