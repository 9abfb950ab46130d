// The editor side of PluginHost where there are no windows: the property page
// that shows the editor exists on Windows only, so no editor is ever opened
// and there is nothing to close.
#include "adapter/host/plugin_host.h"

namespace ambrel {

void PluginHost::OpenEditor(void*) {}

void PluginHost::CloseEditor() {}

}  // namespace ambrel
