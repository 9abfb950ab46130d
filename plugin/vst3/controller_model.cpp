/*
 * Holds a ControlModel with no engine host. Its initial parameter values are copied once, at
 * construction, as the fresh defaults.
 */
#include "plugin/vst3/controller_model.h"

namespace corvane::vst3 {

ControllerModel::ControllerModel() : model_(noHost_) {
    model_.initialise();
    for (int i = 0; i < param::kNumParams; ++i) fresh_[static_cast<std::size_t>(i)] = model_.getParameter(i);
}

float ControllerModel::set(int index, float value) {
    model_.setParameter(index, value);
    // Reading the value back returns what the model actually kept, which can differ from the value
    // sent.
    return model_.getParameter(index);
}

void ControllerModel::hearDisplay(Display display, double value) {
    if (display == Display::kTempo)
        model_.followHostTempo(displayReading(display, value));
    else
        displays_.hear(display, value);
}

ProgramName ControllerModel::programName(int program) const {
    ProgramName name{};
    model_.getProgramNameIndexed(program, name);
    return name;
}

}  // namespace corvane::vst3
