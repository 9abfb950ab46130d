// WAV fixtures written by the tests themselves: a deterministic signal in
// 16-bit PCM or 32-bit float, and the file that holds it.
#pragma once
#include <windows.h>

#include <mmreg.h>
#include <string>
#include <vector>

namespace dshowtest {

struct WavSpec {
    WORD formatTag;  // WAVE_FORMAT_PCM or WAVE_FORMAT_IEEE_FLOAT
    WORD channels;
    DWORD sampleRate;
    WORD bitsPerSample;
    WORD BlockAlign() const { return static_cast<WORD>(channels * bitsPerSample / 8); }
};

// `frames` frames of a signal that differs in every sample and channel.
std::vector<BYTE> MakeSignal(const WavSpec& shape, DWORD frames);

// Writes a WAV file (a fact chunk for float) to a fresh file in the temporary
// folder and returns its path; the file is removed when the value goes.
class TempWav {
public:
    TempWav(const WavSpec& shape, const std::vector<BYTE>& data);
    ~TempWav();
    TempWav(const TempWav&) = delete;
    TempWav& operator=(const TempWav&) = delete;
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

}  // namespace dshowtest

#include <gtest/gtest.h>

namespace dshowtest {

// Equal byte sequences; on a mismatch, the sizes and the first differing
// offset instead of a dump of both.
inline ::testing::AssertionResult SameBytes(const std::vector<BYTE>& expected, const std::vector<BYTE>& actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
    return ::testing::AssertionFailure() << "expected " << expected.size() << " bytes, got " << actual.size()
                                         << ", first difference at offset " << i;
}

}  // namespace dshowtest
