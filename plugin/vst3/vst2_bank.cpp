/*
 * Parses a big-endian VST 2 parameter bank, optionally behind a wrapper header, into a fixed
 * Vst2Bank, then replays it into the control model. BigEndianReader walks the bytes with a bounds
 * check on every field. readVst2Bank checks the bank header, and readProgram then checks each
 * program's header, name and values. Any mismatch refuses the whole bank. applyVst2Bank selects,
 * names and fills each program, then reselects the current one.
 */
#include "plugin/vst3/vst2_bank.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "plugin/vst3/module_facts.h"
#include "vst2/vst2.h"

namespace corvane::vst3 {

namespace {

constexpr std::int32_t kUniqueId = vst2::fourCharCode(kVst2UniqueId);
constexpr std::int32_t kNameBytes = 28;
// byteSize counts what follows it: five words and the 28-byte name make 48, plus 4 per value, so
// 18 values give 120.
constexpr std::int32_t kProgramByteSize = 48 + 4 * param::kNumParams;
// Six words after byteSize (24 bytes) and 124 reserved bytes make 148, and each program adds its
// 8-byte magic and size plus 120; for 16 programs that is 148 + 16 × 128 = 2196.
constexpr std::int32_t kBankByteSize = 148 + kNumPrograms * (8 + kProgramByteSize);
constexpr std::size_t kBankReservedBytes = 124;  // after the current program

// Big-endian fields, each read only when enough bytes are left.
class BigEndianReader {
public:
    explicit BigEndianReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    std::size_t left() const { return bytes_.size() - at_; }
    bool code(const char (&expected)[5]) {
        std::int32_t value;
        return word(value) && value == vst2::fourCharCode(expected);
    }
    bool word(std::int32_t& value) {
        if (left() < 4) return false;
        std::uint32_t bits = 0;
        // The most significant byte comes first: bytes 00 00 00 78 give 120.
        for (int i = 0; i < 4; ++i) bits = (bits << 8) | bytes_[at_ + static_cast<std::size_t>(i)];
        at_ += 4;
        value = static_cast<std::int32_t>(bits);
        return true;
    }
    bool wordIs(std::int32_t expected) {
        std::int32_t value;
        return word(value) && value == expected;
    }
    bool unitValue(float& value) {
        std::int32_t bits;
        if (!word(bits)) return false;
        // The float's bits are taken as they stand, with no conversion.
        value = std::bit_cast<float>(bits);
        return value >= 0.0f && value <= 1.0f;  // NaN fails
    }
    bool bytes(void* target, std::size_t count) {
        if (left() < count) return false;
        std::memcpy(target, bytes_.data() + at_, count);
        at_ += count;
        return true;
    }
    bool skip(std::size_t count) {
        if (left() < count) return false;
        at_ += count;
        return true;
    }

private:
    std::span<const unsigned char> bytes_;
    std::size_t at_ = 0;
};

bool readWrapperHeader(BigEndianReader& in) {
    std::int32_t size, version, bypass;
    if (!in.word(size) || !in.word(version) || !in.word(bypass)) return false;
    // size counts the version and bypass words, hence the 8 subtracted. More than
    // kLargestWrapperExtra later bytes is refused, which keeps the skip bounded.
    if (size < 8 || static_cast<std::size_t>(size - 8) > kLargestWrapperExtra) return false;
    return version >= 1 && (bypass == 0 || bypass == 1) && in.skip(static_cast<std::size_t>(size - 8));
}

bool readProgram(BigEndianReader& in, Vst2Program& program) {
    std::int32_t version, fxVersion;
    if (!in.code("CcnK") || !in.wordIs(kProgramByteSize) || !in.code("FxCk") || !in.word(version) ||
        !in.wordIs(kUniqueId) || !in.word(fxVersion) || !in.wordIs(param::kNumParams))
        return false;
    // Zeroing the name first leaves its 29th byte zero, so a full 28-byte name still ends in a
    // terminator.
    std::memset(program.name, 0, sizeof program.name);
    if (!in.bytes(program.name, kNameBytes)) return false;
    for (float& value : program.values)
        if (!in.unitValue(value)) return false;
    return true;
}

bool isParameterBankCode(std::int32_t code) {
    return code == vst2::fourCharCode("FxBk") || code == vst2::fourCharCode("FxCh");
}

}  // namespace

std::optional<Vst2Bank> readVst2Bank(std::span<const unsigned char> bytes) {
    BigEndianReader in(bytes);
    // Only input that starts with "VstW" counts as wrapped; its header must then parse, or the
    // bank is refused.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "VstW", 4) == 0 && !(in.skip(4) && readWrapperHeader(in)))
        return std::nullopt;
    std::int32_t fxMagic, version, fxVersion, current;
    // The bytes left after byteSize must equal it exactly, so a short bank or one with trailing
    // bytes is refused.
    if (!in.code("CcnK") || !in.wordIs(kBankByteSize) || in.left() != static_cast<std::size_t>(kBankByteSize))
        return std::nullopt;
    // Either parameter-bank code is accepted, and current must index one of the kNumPrograms
    // programs.
    if (!in.word(fxMagic) || !isParameterBankCode(fxMagic) || !in.word(version) || (version != 1 && version != 2) ||
        !in.wordIs(kUniqueId) || !in.word(fxVersion) || !in.wordIs(kNumPrograms) || !in.word(current) || current < 0 ||
        current >= kNumPrograms || !in.skip(kBankReservedBytes))
        return std::nullopt;
    Vst2Bank bank;
    bank.currentProgram = current;
    for (Vst2Program& program : bank.programs)
        if (!readProgram(in, program)) return std::nullopt;
    return bank;
}

void applyVst2Bank(ControlModel& model, const Vst2Bank& bank) {
    for (int p = 0; p < kNumPrograms; ++p) {
        const Vst2Program& program = bank.programs[static_cast<std::size_t>(p)];
        // Selecting first makes the name and value calls land on program p; the last setProgram
        // leaves the bank's current program selected.
        model.setProgram(p);
        model.setProgramName(program.name);
        for (int i = 0; i < param::kNumParams; ++i) model.setParameter(i, program.values[static_cast<std::size_t>(i)]);
    }
    model.setProgram(bank.currentProgram);
}

}  // namespace corvane::vst3
