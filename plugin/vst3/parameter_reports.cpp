/*
 * Tracks, for each effect parameter, the value the host last holds, and at the end of each block
 * writes every engine value that differs into the host's output changes. NaN never compares equal,
 * so reportAll's NaN fill forces every parameter out at the next report.
 */
#include "plugin/vst3/parameter_reports.h"

#include <limits>

#include "plugin/vst3/interface_names.h"

namespace corvane::vst3 {

bool addReport(IParameterChanges& changes, ParamID id, double value) {
    int32 index = 0;
    IParamValueQueue* queue = changes.addParameterData(&id, &index);
    return queue && queue->addPoint(0, value, &index) == kResultOk;
}

ParameterReports::ParameterReports(const CorvaneEngine& engine) {
    for (int i = 0; i < param::kNumParams; ++i) held_[static_cast<std::size_t>(i)] = engine.getParameter(i);
}

void ParameterReports::reportAll() { held_.fill(std::numeric_limits<float>::quiet_NaN()); }

void ParameterReports::report(const CorvaneEngine& engine, IParameterChanges* changes) {
    if (!changes) return;
    for (int i = 0; i < param::kNumParams; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const float value = engine.getParameter(i);
        if (value == held_[at]) continue;
        // held_ moves only when the point was added, so a value the host's list had no room for is
        // tried again next block.
        if (addReport(*changes, static_cast<ParamID>(i), value)) held_[at] = value;
    }
}

}  // namespace corvane::vst3
