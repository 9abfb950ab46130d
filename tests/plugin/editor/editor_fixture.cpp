/*
 * Builds a CorvaneEffect whose host callback is recordCall and whose clock reads the static `now`,
 * then opens and idles its editor headless. recordCall logs every host call into calls_, runs
 * onHostCall_, and answers audioMasterGetTime with a time info carrying hostTempo_ when one is
 * set. automated() and count() read that log back. The mouse helpers turn control centres into
 * MouseState sequences for the headless host. frameOf reads the frame a control holds, while
 * drawnFrameOf finds which bitmap frame the panel's pixels really show.
 */
#include "tests/plugin/editor/editor_fixture.h"

#include <algorithm>

#include "guikit/bitmap_controls.h"

namespace corvane {

vst2::IntPtr VST2_CALL EditorTest::recordCall(vst2::AEffect* e, vst2::Int32 opcode, vst2::Int32 index,
                                              vst2::IntPtr value, void*, float opt) {
    // A null effect or a null user pointer answers 0 and records nothing.
    auto* test = static_cast<EditorTest*>(e ? e->user : nullptr);
    if (!test) return 0;
    test->calls_.push_back({opcode, index, opt});
    if (test->onHostCall_) test->onHostCall_(opcode);
    // Time info is given only when the effect asks for a valid tempo and the test set hostTempo_;
    // otherwise 0, as from a host without time info. The pointer answered is timeInfo_, rewritten
    // at each such call.
    if (opcode == vst2::audioMasterGetTime && (value & vst2::kVstTempoValid) && test->hostTempo_) {
        test->timeInfo_ = {};
        test->timeInfo_.tempo = *test->hostTempo_;
        test->timeInfo_.flags = vst2::kVstTempoValid;
        return reinterpret_cast<vst2::IntPtr>(&test->timeInfo_);
    }
    return 0;
}

// Being static, it is not reset by the constructor, so a value carries over from test to test;
// tests only add to it or set it.
std::uint32_t EditorTest::now = 100000;

EditorTest::EditorTest() : effect_(std::make_unique<CorvaneEffect>(&recordCall, &EditorTest::clock)) {
    // User must point at the fixture before open and idle, or the host calls they make would not
    // be recorded.
    effect_->getAeffect()->user = this;
    editor_ = effect_->corvaneEditor();
    editor_->open(nullptr);
    editor_->idle();
}

// effect_ is declared first, so by default it would be destroyed last; resetting it here ends the
// effect while calls_, onHostCall_ and timeInfo_, which its teardown calls may reach, still exist.
EditorTest::~EditorTest() { effect_.reset(); }

guikit::CPoint EditorTest::centre(int tag) const {
    const guikit::CRect& r = control(tag)->getViewSize();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void EditorTest::gesture(const std::vector<guikit::MouseState>& states) {
    editor_->idle();
    guikit::headlessHost(*editor_->getFrame())->gesture(states);
}

void EditorTest::drag(int tag, int dx, int dy, int count, int buttons) {
    // For example drag(tag, 0, -1, 3) gives a press at the centre, moves to y-1, y-2 and y-3, then
    // a release at y-3 with no buttons: five states.
    std::vector<guikit::MouseState> states{{centre(tag), buttons}};
    for (int i = 0; i < count; ++i) {
        const guikit::CPoint last = states.back().where;
        states.push_back({{last.x + dx, last.y + dy}, buttons});
    }
    states.push_back({states.back().where, 0});
    gesture(states);
}

std::vector<Automation> EditorTest::automated() const {
    std::vector<Automation> out;
    for (const HostCall& c : calls_)
        if (c.opcode == vst2::audioMasterAutomate) out.push_back({c.index, c.opt});
    return out;
}

std::size_t EditorTest::count(int opcode) const {
    return std::size_t(
        std::count_if(calls_.begin(), calls_.end(), [opcode](const HostCall& c) { return c.opcode == opcode; }));
}

int EditorTest::frameOf(int tag) const { return static_cast<guikit::CFramedControl*>(control(tag))->frameIndex(); }

int EditorTest::drawnFrameOf(int tag) const {
    const auto row = std::find_if(kLayout.begin(), kLayout.end(), [tag](const LayoutRow& r) { return r.tag == tag; });
    const guikit::CRect& r = control(tag)->getViewSize();
    const guikit::PixelBuffer& panel = editor_->getFrame()->pixels();
    auto* bitmap = new guikit::CBitmap(row->bitmap);
    const guikit::PixelBuffer& strip = bitmap->pixels();
    int drawn = -1;
    // Frame f starts at row f * frameHeight of the strip (frame 3 at height 20 starts at row 60);
    // the first frame whose pixels all match the view's rectangle wins, else -1.
    for (int frame = 0; frame < row->frames && drawn < 0; ++frame) {
        bool same = true;
        for (int y = 0; y < r.height() && same; ++y)
            for (int x = 0; x < r.width() && same; ++x)
                same = panel.at(r.left + x, r.top + y) == strip.at(x, frame * row->frameHeight + y);
        if (same) drawn = frame;
    }
    bitmap->forget();
    return drawn;
}

std::vector<int> EditorTest::drawnDigits() const {
    return {drawnFrameOf(kTagDigit1), drawnFrameOf(kTagDigit2), drawnFrameOf(kTagDigit3), drawnFrameOf(kTagDigit4)};
}

std::vector<int> EditorTest::digits() const {
    return {frameOf(kTagDigit1), frameOf(kTagDigit2), frameOf(kTagDigit3), frameOf(kTagDigit4)};
}

}  // namespace corvane
