// The preset menu's four file actions of the property page: a file dialog
// (starting in the remembered "BankPath" folder), the host's file operation
// on the chosen file, and the chosen file's folder remembered.
#include <windows.h>

#include <commdlg.h>
#include <cstdio>

#include "adapter/host/bank_path.h"
#include "adapter/host/file_extension.h"
#include "adapter/host/plugin_host.h"
#include "adapter/host/plugin_property_page.h"

namespace ambrel {
namespace {

constexpr int kFileNameSize = 255;
constexpr DWORD kFileNameCapacity = 200;
constexpr char kPresetFilter[] = "Settings (*.fxp)\0*.fxp\0All Files (*.*)\0*.*\0";
constexpr char kBankFilter[] = "Settings (*.fxb)\0*.fxb\0All Files (*.*)\0*.*\0";
constexpr char kSaveTitle[] = "Save settings as...";

struct FileAction {
    bool save;
    const char* title;
    const char* filter;
    const char* extension;  // appended to saved names that lack it
    void (PluginHost::*operation)(std::FILE*);
};

const FileAction kLoadPreset{false, "Load VST Preset...", kPresetFilter, nullptr, &PluginHost::LoadPreset};
const FileAction kSavePreset{true, kSaveTitle, kPresetFilter, ".fxp", &PluginHost::SavePreset};
const FileAction kLoadBank{false, "Load VST Bank...", kBankFilter, nullptr, &PluginHost::LoadBank};
const FileAction kSaveBank{true, kSaveTitle, kBankFilter, ".fxb", &PluginHost::SaveBank};

// A file that cannot be opened is neither read nor written, silently; its
// folder is remembered all the same, as the user chose it.
void Run(PluginHost* host, const FileAction& action) {
    if (!host) return;
    char fileName[kFileNameSize] = {};
    char folder[kBankPathSize];
    ReadBankPath(folder);

    OPENFILENAMEA dialog{};
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    dialog.hwndOwner = nullptr;
    dialog.lpstrFilter = action.filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = fileName;
    dialog.nMaxFile = kFileNameCapacity;
    dialog.lpstrInitialDir = folder[0] ? folder : nullptr;
    dialog.lpstrTitle = action.title;
    dialog.Flags = OFN_LONGNAMES;
    dialog.lpstrDefExt = nullptr;
    if (!(action.save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog))) return;

    if (action.extension) AppendExtension(fileName, sizeof fileName, action.extension);
    if (std::FILE* file = std::fopen(fileName, action.save ? "wb" : "rb")) {
        (host->*action.operation)(file);
        std::fclose(file);
    }
    RememberFolderOf(fileName);
}

}  // namespace

void PluginPropertyPage::LoadPresetFile() { Run(Host(), kLoadPreset); }
void PluginPropertyPage::SavePresetFile() { Run(Host(), kSavePreset); }
void PluginPropertyPage::LoadBankFile() { Run(Host(), kLoadBank); }
void PluginPropertyPage::SaveBankFile() { Run(Host(), kSaveBank); }

}  // namespace ambrel
