// The filter's saved state as it lies in a host project, after the version
// prefix: little-endian 32-bit fields.
//
//   size (byte count from this field to the end), chunk flag,
//   chunk form:     chunk length N, N bytes of the plug-in's bank chunk
//   parameter form: program count P, parameter count K,
//                   P × (64-byte program name, K float values)
//   tail:           current program, two reserved words
//
// Reading is done in two steps: ReadStateEntry takes the whole entry from
// the stream and checks it against the data actually there (allocating only
// as that data arrives), and only a complete entry is applied to the plug-in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ambrel {

class PluginHost;

inline constexpr std::uint32_t kStateNameBytes = 64;
inline constexpr std::uint32_t kStateHeaderBytes = 8;  // size and chunk flag
inline constexpr std::uint32_t kStateTailBytes = 12;   // current program, two reserved words
// Larger entries are refused without being read.
inline constexpr std::uint64_t kMaxStateEntryBytes = 256u << 20;

// Where the entry is read from. Read answers false on a stream error; `got`
// below `size` means the stream ended.
class StateSource {
public:
    virtual bool Read(void* data, std::uint32_t size, std::uint32_t& got) = 0;

protected:
    ~StateSource() = default;
};

enum class StateReadStatus { ok, streamError, invalid };

// A complete entry as read, not yet applied.
struct StateEntry {
    bool chunkForm = false;
    std::vector<std::uint8_t> chunk;    // chunk form
    std::int32_t programCount = 0;      // parameter form: P
    std::int32_t paramCount = 0;        // parameter form: K
    std::vector<std::uint8_t> records;  // parameter form: P records as stored
    std::int32_t currentProgram = 0;

    // Program i's name (NUL-terminated within 64 bytes) and value j.
    void ProgramName(std::int32_t program, char (&name)[kStateNameBytes]) const;
    float Value(std::int32_t program, std::int32_t param) const;
};

StateReadStatus ReadStateEntry(StateSource& source, StateEntry& entry);
// The same from bytes in memory (the data after the version prefix).
StateReadStatus ReadStateStream(const std::uint8_t* data, std::size_t size, StateEntry& entry);

// The byte count from the size field to the end for the plug-in's state now.
std::uint32_t StateSizeMax(PluginHost& host);
// Appends the entry for the plug-in's state to `out`, `sizeMax` in its size
// field. Programs are selected one by one to read their values; the current
// program is selected again at the end.
void WriteStateEntry(PluginHost& host, std::uint32_t sizeMax, std::vector<std::uint8_t>& out);
// Hands a read entry to the plug-in: bank chunk, or every program's name and
// values in turn; then selects the stored current program.
void ApplyStateEntry(const StateEntry& entry, PluginHost& host);

}  // namespace ambrel
