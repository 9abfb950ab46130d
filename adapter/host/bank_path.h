// "BankPath": the folder of the last preset or bank file loaded or saved,
// kept under HKEY_LOCAL_MACHINE\Software\Zandrel\Ostrander. The key is only
// opened, never created: without it (or without the right to write it) no
// folder is remembered.
#pragma once

#include <cstddef>

namespace ambrel {

inline constexpr char kBankPathKey[] = "Software\\Zandrel\\Ostrander";
inline constexpr char kBankPathValue[] = "BankPath";
inline constexpr int kBankPathSize = 255;

// The remembered folder, or an empty text.
void ReadBankPath(char (&folder)[kBankPathSize]);

// Remembers the folder of `filePath` (everything before its last backslash).
void RememberFolderOf(const char* filePath);

}  // namespace ambrel
