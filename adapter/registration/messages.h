// Ambrel's user-facing messages: boxes without owner and with fixed captions,
// shown through the module's one message function.
#pragma once
#include "adapter/host/message_box.h"

namespace ambrel {

inline constexpr char kCaptionOstrander3[] = "Ostrander 3.0 Error";
inline constexpr char kCaptionDxProxy[] = "DX Proxy Error";
inline constexpr char kCaptionDebug[] = "Debug message.";

// Shown when a class object is requested while the entry list is empty.
inline constexpr char kMessageNoIni[] = "Zandrel DX proxy: couldn't find .ini, or .ini empty. Unable to continue load.";
// Shown when no entry's filter or page class matches the requested class.
inline constexpr char kMessageNotRegistered[] = "An object was requested that is not registered.";
// Shown when registration finds no entries; the walk over the empty list then does nothing.
inline constexpr char kMessageNoConfiguration[] = "Couldn't find configuration data. Registration aborting.";
inline constexpr char kMessageOpenKeyFailed[] = "ESK: Open base key failed.";
inline constexpr char kMessageEnumSubkeyFailed[] = "ESK: Enum subkey failed.";
inline constexpr char kMessageFolderTooLong[] =
    "The adapter's folder path is too long for the plug-in's path. The plug-in entry is left out.";
// Shown when FormatRegisteredName fails; that entry then gets no COM keys and no DirectShow
// registration.
inline constexpr char kMessageNameTooLong[] =
    "The plug-in's name is too long to be registered. The plug-in entry is left out.";

}  // namespace ambrel
