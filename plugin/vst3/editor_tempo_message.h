// The tempo set on the editor's tempo strip, from the controller to the
// processor: a message of ID "EditorTempo" with the strip's value (x, the
// tempo / 400, within 0..1) as the float attribute "value".
//
// User-interface thread.
#pragma once

#include <optional>

#include "plugin/vst3/interface_names.h"

namespace corvane::vst3 {

// A new message (one reference) made by the host, or null when the host
// makes none.
IMessage* newEditorTempoMessage(IHostApplication& host, float x);
// The value of a well-formed message; nothing for any other message.
std::optional<float> editorTempoOf(IMessage& message);

}  // namespace corvane::vst3
