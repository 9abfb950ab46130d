/*
 * Makes deterministic sample data from a linear congruential generator and writes it as a RIFF
 * WAVE file with a unique name in the temporary folder. The header fields come from WavSpec, and
 * float data also gets a fact chunk. The file is deleted when its TempWav is destroyed.
 */
#include "tests/support/dshow/wav_file.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace dshowtest {

std::vector<BYTE> MakeSignal(const WavSpec& shape, DWORD frames) {
    // The size is frames times BlockAlign: stereo 16-bit gives 4 bytes per frame.
    std::vector<BYTE> data(static_cast<size_t>(frames) * shape.BlockAlign());
    uint32_t state = 0x12345678u;
    // One value is generated per channel sample, interleaved frame by frame.
    for (size_t i = 0; i < static_cast<size_t>(frames) * shape.channels; ++i) {
        state = state * 1664525u + 1013904223u;  // any pattern that differs everywhere
        if (shape.formatTag == WAVE_FORMAT_IEEE_FLOAT) {
            // A signed 32-bit value divided by 2^31 falls in [-1, 1).
            float value = static_cast<float>(static_cast<int32_t>(state)) / 2147483648.0f;
            std::memcpy(&data[i * 4], &value, 4);
        } else {
            // Any tag other than float is written as 16-bit samples taken from the top half of the
            // state.
            int16_t value = static_cast<int16_t>(state >> 16);
            std::memcpy(&data[i * 2], &value, 2);
        }
    }
    return data;
}

namespace {

void Put32(std::ofstream& out, uint32_t value) { out.write(reinterpret_cast<const char*>(&value), 4); }
void Put16(std::ofstream& out, uint16_t value) { out.write(reinterpret_cast<const char*>(&value), 2); }

std::wstring FreshTempPath() {
    // The process ID and a counter keep names apart both across processes and within one.
    static std::atomic<int> counter{0};
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"dshowtest-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(counter++) + L".wav";
}

}  // namespace

TempWav::TempWav(const WavSpec& shape, const std::vector<BYTE>& data) : path_(FreshTempPath()) {
    const bool isFloat = shape.formatTag == WAVE_FORMAT_IEEE_FLOAT;
    // A float fmt chunk takes the 18-byte form with cbSize and PCM the 16-byte form; the fact
    // chunk is an 8-byte header plus a 4-byte frame count.
    const uint32_t formatBytes = isFloat ? 18 : 16;
    const uint32_t factBytes = isFloat ? 12 : 0;
    const uint32_t dataBytes = static_cast<uint32_t>(data.size());
    std::ofstream out(std::filesystem::path(path_), std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out "RIFF" and the size field itself: PCM with 400 data bytes gives
    // 4+8+16+0+8+400 = 436.
    Put32(out, 4 + 8 + formatBytes + factBytes + 8 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, formatBytes);
    Put16(out, shape.formatTag);
    Put16(out, shape.channels);
    Put32(out, shape.sampleRate);
    // The byte rate is rate times BlockAlign: 44100 Hz stereo 16-bit gives 176400.
    Put32(out, shape.sampleRate * shape.BlockAlign());
    Put16(out, shape.BlockAlign());
    Put16(out, shape.bitsPerSample);
    if (isFloat) {
        // This is a cbSize of 0, meaning no extra format bytes.
        Put16(out, 0);
        out.write("fact", 4);
        Put32(out, 4);
        // The fact chunk holds the frame count: 800 bytes of stereo float with BlockAlign 8 give
        // 100.
        Put32(out, dataBytes / shape.BlockAlign());
    }
    out.write("data", 4);
    Put32(out, dataBytes);
    // The stream closes at the end of the constructor, so the file is complete once the object
    // exists.
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

TempWav::~TempWav() { DeleteFileW(path_.c_str()); }

}  // namespace dshowtest
