// What the editor needs of the effect it shows, besides the parameters it
// reaches through the effect base: the tempo clock's controls and the state
// its displays pull at idle. The effect implements it; the editor calls it on
// the user-interface thread.
#pragma once

namespace corvane {

class EditorEffect {
public:
    virtual bool getClockLed() = 0;
    virtual int getDisplayDelay(bool raw) const = 0;
    virtual void stepNumOrDecrease(float x) = 0;
    virtual void stepDenOrIncrease(float x) = 0;
    virtual void setTempoFromEditor(float x) = 0;
    virtual float getEnvelopePeak() const = 0;
    virtual void resetEnvelopePeak() = 0;
    virtual float getLfoDisplayPhase() const = 0;
    virtual float getTempo() const = 0;
    virtual bool tempoShown() const = 0;
    virtual void clearTempoShown() = 0;
    virtual bool delayClamped() const = 0;

protected:
    ~EditorEffect() = default;
};

}  // namespace corvane
