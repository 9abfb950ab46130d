/*
 * Packs a Record into the fixed byte layout and checks bytes back into one. Each 32-bit word is
 * written least significant byte first, so the bytes do not depend on the machine's byte order.
 * Floats are stored as their bit patterns. capture and restore move a Record to and from a
 * ControlModel.
 */
#include "plugin/state/state_record.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace corvane::state {

namespace {

constexpr unsigned char kMagic[4] = {'C', 'R', 'V', 'N'};
constexpr std::uint32_t kVersion = 1;

void putWord(unsigned char* at, std::uint32_t word) {
    // Example: the count 18 (0x12) is written as 0x12, 0x00, 0x00, 0x00.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(word >> (8 * i));
}

std::uint32_t wordAt(const unsigned char* at) {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) word |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    return word;
}

}  // namespace

std::array<unsigned char, kRecordSize> encode(const Record& record) {
    std::array<unsigned char, kRecordSize> bytes{};
    for (int i = 0; i < 4; ++i) bytes[i] = kMagic[i];
    putWord(&bytes[4], kVersion);
    putWord(&bytes[8], param::kNumParams);
    putWord(&bytes[12], static_cast<std::uint32_t>(record.program));
    for (int i = 0; i < param::kNumParams; ++i)
        putWord(&bytes[16 + 4 * i], std::bit_cast<std::uint32_t>(record.values[i]));
    return bytes;
}

std::optional<Record> decode(std::span<const unsigned char> bytes) {
    if (bytes.size() != kRecordSize) return std::nullopt;
    for (int i = 0; i < 4; ++i)
        if (bytes[i] != kMagic[i]) return std::nullopt;
    if (wordAt(&bytes[4]) != kVersion || wordAt(&bytes[8]) != param::kNumParams) return std::nullopt;
    const std::uint32_t program = wordAt(&bytes[12]);
    // The check is made on the unsigned word, so a word that would be negative as an int is
    // refused too.
    if (program >= kNumPrograms) return std::nullopt;
    Record record;
    record.program = static_cast<int>(program);
    for (int i = 0; i < param::kNumParams; ++i) {
        const float v = std::bit_cast<float>(wordAt(&bytes[16 + 4 * i]));
        if (!(v >= 0.0f && v <= 1.0f)) return std::nullopt;  // NaN too
        record.values[i] = v;
    }
    return record;
}

Record capture(const ControlModel& model) {
    Record record;
    record.program = model.getProgram();
    for (int i = 0; i < param::kNumParams; ++i) record.values[i] = model.getParameter(i);
    return record;
}

void restore(ControlModel& model, const Record& record) {
    // The program is set first and the values after it, so the record's values are the ones left,
    // whatever the program switch changed.
    model.setProgram(record.program);
    for (int i = 0; i < param::kNumParams; ++i) model.setParameter(i, record.values[i]);
}

}  // namespace corvane::state
