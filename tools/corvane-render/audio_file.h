// Audio files through libsndfile: a reader that delivers any readable file as
// two planar channels, and a writer that writes to a temporary name and only
// puts the file in place when the render completed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/corvane-render/audio_source.h"

namespace render {

enum class OutputFormat { Wav, Flac };

// The output format chosen by the file name's extension (case-insensitive).
std::optional<OutputFormat> outputFormatFor(const std::string& path);

class AudioFileReader : public AudioSource {
public:
    // Null with error set when the file is missing or not a readable audio file.
    static std::unique_ptr<AudioFileReader> open(const std::string& path, std::string& error);
    ~AudioFileReader() override;

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    long long frames() const { return frames_; }

    // Mono is sent to both channels; channels beyond the second are dropped.
    int read(float* left, float* right, int frames) override;

private:
    AudioFileReader() = default;
    void* file_ = nullptr;
    int sampleRate_ = 0;
    int channels_ = 0;
    long long frames_ = 0;
    std::vector<float> interleaved_;
};

class AudioFileWriter {
public:
    // Opens a temporary file beside path; null with error set on failure.
    static std::unique_ptr<AudioFileWriter> create(const std::string& path, OutputFormat format, int sampleRate,
                                                   std::string& error);
    // Removes the temporary file unless commit() succeeded.
    ~AudioFileWriter();

    bool write(const float* left, const float* right, int frames);
    // Closes the file and renames it to its final name.
    bool commit(std::string& error);

    // Samples written beyond full scale (magnitude above 1), which an integer
    // format cuts off; a float file keeps them, so it never counts any.
    long long clippedSamples() const { return clippedSamples_; }
    // "24-bit FLAC" or "32-bit float WAV".
    const char* formatName() const;

private:
    AudioFileWriter() = default;
    void discard();
    void* file_ = nullptr;
    OutputFormat format_ = OutputFormat::Wav;
    long long clippedSamples_ = 0;
    std::string path_;
    std::string temporaryPath_;
    std::vector<float> interleaved_;
};

}  // namespace render
