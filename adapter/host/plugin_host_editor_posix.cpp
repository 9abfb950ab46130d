// The editor side of PluginHost: it belongs with the property page, which
// builds the EditorFrame window, opens the plug-in's own editor in it (or
// the generic ParameterPanel as `genericPanel`) and sets `editorOpen`. Until
// the page exists no editor is ever shown, so there is nothing to close.
#include "adapter/host/plugin_host.h"

namespace ambrel {

void PluginHost::OpenEditor(void*) {}

void PluginHost::CloseEditor() {}

}  // namespace ambrel
