// The editor side of the effect base: the object the dispatcher's editor
// opcodes reach. A toolkit editor derives from it.
#pragma once

#include <cstdint>

#include "vst2/vst2.h"

namespace vstbase {

class AudioEffect;

// Key information passed with effEditKeyDown / effEditKeyUp.
struct VstKeyCode {
    std::int32_t character;
    unsigned char virt;
    unsigned char modifier;
};

class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* effect) : effect_(effect) {}
    virtual ~AEffEditor() = default;

    // Answer 1 with *rect pointing at the editor's own rectangle, or 0.
    virtual vst2::IntPtr getRect(vst2::ERect** rect) {
        *rect = nullptr;
        return 0;
    }
    virtual vst2::IntPtr open(void* parentWindow) {
        systemWindow_ = parentWindow;
        return 0;
    }
    virtual void close() { systemWindow_ = nullptr; }
    virtual void idle() {}
    virtual vst2::IntPtr onKeyDown(VstKeyCode&) { return 0; }
    virtual vst2::IntPtr onKeyUp(VstKeyCode&) { return 0; }
    virtual vst2::IntPtr setKnobMode(int) { return 0; }

    bool isOpen() const { return systemWindow_ != nullptr; }

protected:
    AudioEffect* effect_;
    void* systemWindow_ = nullptr;
};

}  // namespace vstbase
