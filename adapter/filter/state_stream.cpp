/*
 * Stores the plug-in's state through PluginHost as little-endian words and parses it back. Reading
 * goes ReadStateEntry, then ReadChunkForm or ReadParameterForm, then ReadBlock; each step stops at
 * the first non-ok status and bounds every length by kMaxStateEntryBytes before reading it. A
 * parsed StateEntry is applied later by ApplyStateEntry. Writing takes StateSizeMax first, whose
 * result serves both as the reservation and as the stored size field. MemorySource lets a byte
 * buffer stand in as a StateSource.
 */
#include "adapter/filter/state_stream.h"

#include <algorithm>
#include <cstring>

#include "adapter/host/plugin_host.h"

namespace ambrel {
namespace {

// One read asks for at most 1 MiB, so an entry that claims 256 MiB allocates only this piece until
// data actually arrives.
constexpr std::uint32_t kReadPiece = 1u << 20;

// Little-endian whatever the machine's byte order; Put32 writes the same layout, low byte first.
std::uint32_t Get32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutFloat(std::vector<std::uint8_t>& out, float value) {
    std::uint32_t bits;
    // The float's bit pattern is stored unchanged, NaN and infinities included; Value reverses
    // this.
    std::memcpy(&bits, &value, sizeof bits);
    Put32(out, bits);
}

// Reads exactly `size` bytes into `out`, which grows only as data arrives.
StateReadStatus ReadBlock(StateSource& source, std::uint64_t size, std::vector<std::uint8_t>& out) {
    out.clear();
    // Read into one piece and keep what arrived: memory grows only with the
    // bytes the stream really has, whatever size the entry claims, and a
    // stream that hands out a few bytes per read costs no more than that.
    std::vector<std::uint8_t> piece(static_cast<std::size_t>(std::min<std::uint64_t>(kReadPiece, size)));
    while (out.size() < size) {
        const auto want = static_cast<std::uint32_t>(std::min<std::uint64_t>(piece.size(), size - out.size()));
        std::uint32_t got = 0;
        if (!source.Read(piece.data(), want, got)) return StateReadStatus::streamError;
        // A read of zero bytes means the stream ended before the block did; a count above the
        // request is refused instead of being trusted.
        if (got == 0 || got > want) return StateReadStatus::invalid;
        out.insert(out.end(), piece.begin(), piece.begin() + got);
    }
    return StateReadStatus::ok;
}

StateReadStatus ReadWord(StateSource& source, std::uint32_t& value) {
    std::uint8_t bytes[4];
    std::uint32_t total = 0;
    while (total < sizeof bytes) {
        std::uint32_t got = 0;
        if (!source.Read(bytes + total, sizeof bytes - total, got)) return StateReadStatus::streamError;
        // Same rule as in ReadBlock: a short stream or an oversized count is invalid, and partial
        // reads are gathered until four bytes arrive.
        if (got == 0 || got > sizeof bytes - total) return StateReadStatus::invalid;
        total += got;
    }
    value = Get32(bytes);
    return StateReadStatus::ok;
}

// Reads the listed words in order; stops at the first failure.
template <class... Words>
StateReadStatus ReadWords(StateSource& source, Words&... words) {
    StateReadStatus status = StateReadStatus::ok;
    ((status = status == StateReadStatus::ok ? ReadWord(source, words) : status), ...);
    return status;
}

StateReadStatus ReadChunkForm(StateSource& source, StateEntry& entry) {
    std::uint32_t length = 0;
    if (StateReadStatus status = ReadWords(source, length); status != StateReadStatus::ok) return status;
    // The chunk length is checked before any memory is taken for it.
    if (length > kMaxStateEntryBytes) return StateReadStatus::invalid;
    return ReadBlock(source, length, entry.chunk);
}

StateReadStatus ReadParameterForm(StateSource& source, StateEntry& entry) {
    std::uint32_t programs = 0, params = 0;
    if (StateReadStatus status = ReadWords(source, programs, params); status != StateReadStatus::ok) return status;
    entry.programCount = static_cast<std::int32_t>(programs);
    entry.paramCount = static_cast<std::int32_t>(params);
    // Counts of 2^31 or more turn negative as int32 and are refused here.
    if (entry.programCount < 0 || entry.paramCount < 0) return StateReadStatus::invalid;
    // One record is the 64-byte name plus K floats: K = 100 gives 464 bytes, and P = 128 such
    // records give 59392.
    const std::uint64_t recordBytes = kStateNameBytes + 4ull * params;
    // Both factors are below 2^33, so the product cannot overflow 64 bits.
    if (programs != 0 && recordBytes > kMaxStateEntryBytes / programs) return StateReadStatus::invalid;
    return ReadBlock(source, programs * recordBytes, entry.records);
}

class MemorySource final : public StateSource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : data_(data), left_(size) {}
    bool Read(void* target, std::uint32_t size, std::uint32_t& got) override {
        // Hands out at most what remains; once empty it answers got = 0, which the readers treat
        // as a truncated entry. It never reports a stream error.
        got = static_cast<std::uint32_t>(std::min<std::size_t>(size, left_));
        if (got != 0) std::memcpy(target, data_, got);
        data_ += got;
        left_ -= got;
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t left_;
};

}  // namespace

void StateEntry::ProgramName(std::int32_t program, char (&name)[kStateNameBytes]) const {
    // Same record stride as ReadParameterForm; program and param must be below programCount and
    // paramCount of a successfully read entry, as ApplyStateEntry keeps them.
    const std::uint64_t recordBytes = kStateNameBytes + 4ull * static_cast<std::uint32_t>(paramCount);
    std::memcpy(name, records.data() + static_cast<std::size_t>(program * recordBytes), kStateNameBytes);
    // A name filling all 64 bytes is cut to 63 characters: it reaches the
    // plug-in as a C string.
    name[kStateNameBytes - 1] = '\0';
}

float StateEntry::Value(std::int32_t program, std::int32_t param) const {
    const std::uint64_t recordBytes = kStateNameBytes + 4ull * static_cast<std::uint32_t>(paramCount);
    const std::uint32_t bits =
        Get32(records.data() + static_cast<std::size_t>(program * recordBytes + kStateNameBytes + 4ull * param));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

StateReadStatus ReadStateEntry(StateSource& source, StateEntry& entry) {
    // Cleared first, so nothing from a previously read entry survives into this one.
    entry = StateEntry{};
    // The size word is read but not compared with anything: the lengths inside the entry decide
    // how much is consumed.
    std::uint32_t size = 0, flag = 0;
    StateReadStatus status = ReadWords(source, size, flag);
    if (status != StateReadStatus::ok) return status;
    // Any nonzero flag selects the chunk form.
    entry.chunkForm = flag != 0;
    status = entry.chunkForm ? ReadChunkForm(source, entry) : ReadParameterForm(source, entry);
    if (status != StateReadStatus::ok) return status;
    std::uint32_t current = 0, reserved1 = 0, reserved2 = 0;
    // The reserved words are read only to consume them; their values are dropped.
    status = ReadWords(source, current, reserved1, reserved2);
    entry.currentProgram = static_cast<std::int32_t>(current);
    return status;
}

StateReadStatus ReadStateStream(const std::uint8_t* data, std::size_t size, StateEntry& entry) {
    MemorySource source(data, size);
    return ReadStateEntry(source, entry);
}

std::uint32_t StateSizeMax(PluginHost& host) {
    if (host.UsesChunks()) {
        void* data = nullptr;
        const std::int32_t length = host.GetChunk(false, &data);
        // Chunk length plus its 4-byte length word, the 8-byte header and the 12-byte tail: a
        // 1000-byte chunk gives 1024. A null chunk counts as empty, as in WriteStateEntry.
        return static_cast<std::uint32_t>(data ? std::max(length, 0) : 0) + 4 + kStateHeaderBytes + kStateTailBytes;
    }
    const auto programs = static_cast<std::uint32_t>(host.GetNumPrograms());
    const auto params = static_cast<std::uint32_t>(host.GetNumParams());
    // Per program 64 name bytes and 4 bytes per value, plus the two count words, header and tail:
    // P = 128, K = 100 gives 59392 + 28 = 59420.
    return programs * (4 * params + kStateNameBytes) + 8 + kStateHeaderBytes + kStateTailBytes;
}

void WriteStateEntry(PluginHost& host, std::uint32_t sizeMax, std::vector<std::uint8_t>& out) {
    // All memory up front: the programs are not switched unless the entry can be written.
    out.reserve(out.size() + sizeMax);
    Put32(out, sizeMax);
    Put32(out, host.UsesChunks() ? 1 : 0);
    // Taken before the loop below selects other programs, so it can be restored and stored
    // afterwards.
    const std::int32_t current = host.GetProgram();
    if (host.UsesChunks()) {
        void* data = nullptr;
        std::int32_t length = host.GetChunk(false, &data);
        // A null or negative chunk is written as length 0 with no bytes, matching what
        // StateSizeMax counted.
        if (!data || length < 0) length = 0;
        Put32(out, static_cast<std::uint32_t>(length));
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + length);
    } else {
        const std::int32_t programs = host.GetNumPrograms();
        const std::int32_t params = host.GetNumParams();
        Put32(out, static_cast<std::uint32_t>(programs));
        Put32(out, static_cast<std::uint32_t>(params));
        for (std::int32_t i = 0; i < programs; ++i) {
            char name[kStateNameBytes] = {};
            host.GetProgramName(i, name);
            // Only the name itself: the rest of the field is zero.
            const std::size_t length = strnlen(name, kStateNameBytes);
            std::fill(name + length, name + kStateNameBytes, '\0');
            out.insert(out.end(), name, name + kStateNameBytes);
            // The program is selected before its values are read, so each record holds that
            // program's own parameters.
            host.SetProgram(i);
            for (std::int32_t j = 0; j < params; ++j) PutFloat(out, host.GetParameter(j));
        }
    }
    host.SetProgram(current);
    Put32(out, static_cast<std::uint32_t>(current));
    Put32(out, 0);
    Put32(out, 0);
}

void ApplyStateEntry(const StateEntry& entry, PluginHost& host) {
    if (entry.chunkForm) {
        // The plug-in takes the chunk through a non-const pointer; it gets its own copy.
        std::vector<std::uint8_t> chunk = entry.chunk;
        std::uint8_t empty = 0;
        // An empty chunk is passed as a pointer to a local zero byte, so the plug-in never
        // receives a null pointer.
        host.SetChunk(false, static_cast<std::int32_t>(chunk.size()), chunk.empty() ? &empty : chunk.data());
    } else {
        for (std::int32_t i = 0; i < entry.programCount; ++i) {
            char name[kStateNameBytes];
            entry.ProgramName(i, name);
            // Selected before the rename and the values, so both land on program i.
            host.SetProgram(i);
            host.SetProgramName(i, name);
            for (std::int32_t j = 0; j < entry.paramCount; ++j) host.SetParameter(j, entry.Value(i, j));
        }
    }
    // Runs for both forms, so the chunk form also ends on the stored current program.
    host.SetProgram(entry.currentProgram);
}

}  // namespace ambrel
