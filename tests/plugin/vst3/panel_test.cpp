// The editor's status displays and tempo strip across the two halves of the
// VST 3 build: the processor (loaded from the bundle) reports the displays,
// the controller hears them, and the panel shows them at its idle, drawn
// headless over a model that hears the reports as the controller's does; a
// tempo set on the panel reaches the processor's engine.
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "guikit/pixel_buffer.h"
#include "plugin/editor/corvane_editor.h"
#include "plugin/editor/panel_layout.h"
#include "plugin/shell/corvane_effect.h"
#include "plugin/shell/editor_snapshot.h"
#include "plugin/vst3/corvane_controller.h"
#include "plugin/vst3/panel_controller.h"
#include "plugin/vst3/parameter_layout.h"
#include "tests/plugin/vst3/vst3_twin.h"
#include "tests/support/vst3/vst3_plugin.h"

namespace corvane::vst3 {

namespace {

using vst3host::Vst3Plugin;

vst2::IntPtr VST2_CALL plainHost(vst2::AEffect*, vst2::Int32 opcode, vst2::Int32, vst2::IntPtr, void*, float) {
    return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

// The panel as the editor's view holds it, headless, over a model of its
// own that hears the processor's display reports as the controller's model
// does. Its edits go nowhere.
struct HeadlessPanel final : PanelEdits {
    HeadlessPanel() { editor.open(nullptr); }
    ~HeadlessPanel() { editor.close(); }

    void beginPanelEdit(int) override {}
    void endPanelEdit(int) override {}
    void sendPanelChanges(int) override {}
    void sendEditorTempo(float) override {}

    // The displays the plug-in's last block reported: each once at most, and
    // heard by the plug-in's controller.
    void hear(Vst3Plugin& plugin) {
        std::map<ParamID, int> points;
        for (const vst3host::ParameterChanges::Point& p : plugin.reported) {
            const std::optional<Display> display = displayOf(p.id);
            if (!display) continue;
            EXPECT_EQ(++points[p.id], 1) << p.id;
            EXPECT_EQ(plugin.controller->getParamNormalized(p.id), p.value) << p.id;
            model->hearDisplay(*display, p.value);
        }
    }
    float shown(int tag) const { return editor.control(tag)->getValue(); }

    std::shared_ptr<ControllerModel> model = std::make_shared<ControllerModel>();
    PanelController panel{model, *this};
    CorvaneEditor editor{panel};
};

std::set<ParamID> reportedDisplays(const Vst3Plugin& plugin) {
    std::set<ParamID> ids;
    for (const vst3host::ParameterChanges::Point& p : plugin.reported)
        if (displayOf(p.id)) ids.insert(p.id);
    return ids;
}

class Vst3Panel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(module.loaded()) << module.error();
        ASSERT_EQ(plugin.error(), "");
    }
    void process(StereoBuffer& in) {
        StereoBuffer out(in.frames());
        ASSERT_EQ(plugin.process(in.data(), out.data(), in.frames()), kResultOk);
        shown.hear(plugin);
    }

    vst3host::Vst3Module module{vst3host::corvaneBundlePath()};
    Vst3Plugin plugin{module};
    HeadlessPanel shown;
};

TEST_F(Vst3Panel, ALoudBlockMovesTheMeterAndOnlyChangedDisplaysAreReported) {
    plugin.start();
    StereoBuffer quiet(512), loud(512, 0.7f);
    process(quiet);
    EXPECT_EQ(reportedDisplays(plugin).size(), 5u) << "the first block reports every display";
    shown.editor.idle();
    EXPECT_EQ(shown.shown(kTagMeter), 0.0f);

    // Silence again: the dark pulse, the readout and the tempo stand still
    // (the level's envelope still decays).
    process(quiet);
    for (Display still : {Display::kClockPulse, Display::kDelayReadout, Display::kTempo})
        EXPECT_FALSE(reportedDisplays(plugin).count(displayId(still))) << displayName(still);

    process(loud);
    ASSERT_TRUE(reportedDisplays(plugin).count(displayId(Display::kLevel)));
    EXPECT_GT(plugin.controller->getParamNormalized(displayId(Display::kLevel)), 0.0);
    shown.editor.idle();
    EXPECT_GT(shown.shown(kTagMeter), 0.5f);
}

// The lamp swings with the oscillator of the VST 2 build's engine after the
// same blocks.
TEST_F(Vst3Panel, TheOscillatorLampFollowsTheLfo) {
    CorvaneEffect vst(&plainHost);
    vst2::AEffect* e = vst.getAeffect();
    e->dispatcher(e, vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
    for (float rate : {0.9f, 0.4f}) {
        e->setParameter(e, param::kRate, rate);
        plugin.automate(param::kRate, rate);
    }
    plugin.start();
    std::set<float> lamps;
    StereoBuffer in(256), out(256);
    for (int b = 0; b < 40; ++b) {
        e->processReplacing(e, in.data(), out.data(), 256);
        process(in);
        shown.editor.idle();
        const float lfo = vst.engine().getLfoDisplayPhase();
        EXPECT_NEAR(shown.shown(kTagOscLamp), std::sin(lfo) * 0.5f + 0.5f, 1e-6f) << b;
        lamps.insert(shown.shown(kTagOscLamp));
    }
    EXPECT_GE(lamps.size(), 20u) << "the lamp moves";
}

// Whole pictures: level, lamps and readout as the VST 2 editor shows them.
TEST(Vst3PanelPicture, DrawsWhatTheVst2EditorDrawsAfterTheSameAudio) {
    vst3host::Vst3Module module{vst3host::corvaneBundlePath()};
    ASSERT_TRUE(module.loaded()) << module.error();
    const StereoBuffer input = echoTestSignal(30000);
    for (int program : {3, 10, 13, 15}) {
        SCOPED_TRACE(program);
        CorvaneEffect vst(&plainHost);
        vst2::AEffect* e = vst.getAeffect();
        e->dispatcher(e, vst2::effSetProgram, 0, program, nullptr, 0.0f);
        e->dispatcher(e, vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
        Vst3Plugin plugin(module);
        ASSERT_EQ(plugin.error(), "");
        plugin.automate(kProgramId, programValue(program));
        plugin.start();
        HeadlessPanel shown;
        shown.model->selectProgram(program);
        StereoBuffer vstOut(512), vst3Out(512);
        for (int at = 0; at + 512 <= input.frames(); at += 512) {
            if (at + 1024 > input.frames()) {
                // An idle of both editors before the last block: each took
                // the level and the clock pulse.
                vst.engine().resetEnvelopePeak();
                vst.engine().getClockLed();
                shown.panel.takeLevel();
            }
            float* in[2] = {const_cast<float*>(input.left.data() + at), const_cast<float*>(input.right.data() + at)};
            e->processReplacing(e, in, vstOut.data(), 512);
            ASSERT_EQ(plugin.process(in, vst3Out.data(), 512), kResultOk);
            shown.hear(plugin);
        }
        shown.editor.idle();
        shown.editor.idle();
        const guikit::PixelBuffer expected = renderEditor(vst);
        const guikit::PixelBuffer& picture = shown.editor.getFrame()->pixels();
        ASSERT_EQ(picture.width, expected.width);
        ASSERT_EQ(picture.height, expected.height);
        int differing = 0;
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) differing += picture.pixels[i] != expected.pixels[i];
        EXPECT_EQ(differing, 0);
    }
}

// The panel of a controller connected to the processor, with no host tempo:
// the clock's delay follows the tempo set on the strip.
class Vst3PanelTempo : public Vst3Panel {
protected:
    void SetUp() override {
        Vst3Panel::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(controller->initialize(static_cast<IHostApplication*>(&context)), kResultOk);
        void* obj = nullptr;
        ASSERT_EQ(plugin.component->queryInterface(IConnectionPoint::kIid.bytes, &obj), kResultOk);
        processorPoint = static_cast<IConnectionPoint*>(obj);
        ASSERT_EQ(controller->connect(processorPoint), kResultOk);
        plugin.automate(param::kDlyClk, 1.0);
        model->set(param::kDlyClk, 1.0f);
        plugin.start();
        StereoBuffer in(256);
        process(in);
        clockDelay = plugin.controller->getParamNormalized(param::kDlyTime);
        ASSERT_EQ(clockDelay, model->value(param::kDlyTime));
    }
    void TearDown() override {
        if (processorPoint) {
            controller->disconnect(processorPoint);
            processorPoint->release();
        }
        controller->terminate();
        controller->release();
    }
    double delayAfterABlock() {
        StereoBuffer in(256);
        process(in);
        return plugin.controller->getParamNormalized(param::kDlyTime);
    }

    vst3host::HostApplication context;
    CorvaneController* controller = new CorvaneController;
    IConnectionPoint* processorPoint = nullptr;
    std::shared_ptr<ControllerModel> model = std::make_shared<ControllerModel>();
    PanelController panel{model, *controller};
    double clockDelay = 0.0;
};

TEST_F(Vst3PanelTempo, ATempoSetOnThePanelReachesTheProcessor) {
    panel.setTempo(0.25f);  // 100 BPM
    EXPECT_NE(model->value(param::kDlyTime), clockDelay);
    EXPECT_EQ(delayAfterABlock(), model->value(param::kDlyTime));
    EXPECT_EQ(plugin.controller->getParamNormalized(displayId(Display::kTempo)), 0.25);
}

TEST_F(Vst3PanelTempo, MalformedMessagesAreRefused) {
    struct Case {
        const char* what;
        const char* id;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"another message", "Tempo", 0.25},
        {"no value", "EditorTempo", std::nullopt},
        {"not a number", "EditorTempo", std::nan("")},
        {"above 1", "EditorTempo", 1.5},
        {"below 0", "EditorTempo", -0.25},
    };
    for (const Case& c : cases) {
        vst3host::Message message;
        message.setMessageID(c.id);
        if (c.value) message.getAttributes()->setFloat("value", *c.value);
        EXPECT_EQ(processorPoint->notify(&message), kResultFalse) << c.what;
    }
    vst3host::Message integer;
    integer.setMessageID("EditorTempo");
    integer.getAttributes()->setInt("value", 0);
    EXPECT_EQ(processorPoint->notify(&integer), kResultFalse);
    EXPECT_EQ(processorPoint->notify(nullptr), kInvalidArgument);
    EXPECT_EQ(delayAfterABlock(), clockDelay);
}

}  // namespace

}  // namespace corvane::vst3
