/*
 * Reads and writes audio files with libsndfile. The reader checks that the file exists and is not
 * a folder, then splits each interleaved read into separate left and right arrays through a reused
 * buffer. The writer creates a stereo file under a temporary name that carries the process id, and
 * counts out-of-range samples while writing FLAC. commit closes the file and renames it to the
 * requested path. discard, run by the destructor, closes and deletes the temporary file only while
 * a handle is still open.
 */
#include "tools/corvane-render/audio_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sndfile.h>
#include <strings.h>
#include <system_error>
#include <unistd.h>

namespace render {
namespace {

SNDFILE* handle(void* file) { return static_cast<SNDFILE*>(file); }

}  // namespace

std::optional<OutputFormat> outputFormatFor(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    // strcasecmp makes the match ignore case, so song.FLAC selects FLAC. Any other extension, or
    // none, gives nullopt.
    if (strcasecmp(extension.c_str(), ".wav") == 0) return OutputFormat::Wav;
    if (strcasecmp(extension.c_str(), ".flac") == 0) return OutputFormat::Flac;
    return std::nullopt;
}

std::unique_ptr<AudioFileReader> AudioFileReader::open(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        error = "cannot read " + path + ": no such file";
        return nullptr;
    }
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot read " + path + ": it is a folder";
        return nullptr;
    }
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        error = "cannot read " + path + ": not an audio format libsndfile reads (" + sf_strerror(nullptr) + ")";
        return nullptr;
    }
    // The reader takes the handle before the channel check, so returning null on that path still
    // closes the file through the destructor.
    std::unique_ptr<AudioFileReader> reader(new AudioFileReader);
    reader->file_ = file;
    reader->sampleRate_ = info.samplerate;
    reader->channels_ = info.channels;
    reader->frames_ = info.frames;
    if (info.channels < 1) {
        error = "cannot read " + path + ": it has no audio channels";
        return nullptr;
    }
    return reader;
}

AudioFileReader::~AudioFileReader() {
    if (file_) sf_close(handle(file_));
}

int AudioFileReader::read(float* left, float* right, int frames) {
    interleaved_.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_));
    const auto count = static_cast<int>(sf_readf_float(handle(file_), interleaved_.data(), frames));
    // For mono the second index is 0, so both outputs copy the same sample. With 6 channels, frame
    // n starts at index 6n and only its first two samples are used.
    const int secondChannel = channels_ > 1 ? 1 : 0;
    for (int n = 0; n < count; ++n) {
        left[n] = interleaved_[static_cast<std::size_t>(n * channels_)];
        right[n] = interleaved_[static_cast<std::size_t>(n * channels_ + secondChannel)];
    }
    // The count is clamped so callers never see a negative value; 0 means the input has ended.
    return std::max(count, 0);
}

std::unique_ptr<AudioFileWriter> AudioFileWriter::create(const std::string& path, OutputFormat format, int sampleRate,
                                                         std::string& error) {
    std::unique_ptr<AudioFileWriter> writer(new AudioFileWriter);
    writer->path_ = path;
    writer->format_ = format;
    // The process id keeps two runs writing to the same path apart. For example, out.flac is
    // written first as out.flac.partial-4321.
    writer->temporaryPath_ = path + ".partial-" + std::to_string(getpid());
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 2;
    // WAV stores 32-bit floats and FLAC stores 24-bit integers.
    info.format = format == OutputFormat::Wav ? (SF_FORMAT_WAV | SF_FORMAT_FLOAT) : (SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
    SNDFILE* file = sf_open(writer->temporaryPath_.c_str(), SFM_WRITE, &info);
    if (!file) {
        error = "cannot write " + path + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    writer->file_ = file;
    // Integer formats clip peaks above full scale instead of wrapping them.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return writer;
}

AudioFileWriter::~AudioFileWriter() { discard(); }

void AudioFileWriter::discard() {
    if (!file_) return;
    sf_close(handle(file_));
    file_ = nullptr;
    std::error_code ec;
    std::filesystem::remove(temporaryPath_, ec);
}

bool AudioFileWriter::write(const float* left, const float* right, int frames) {
    interleaved_.resize(static_cast<std::size_t>(frames) * 2);
    for (int n = 0; n < frames; ++n) {
        interleaved_[static_cast<std::size_t>(2 * n)] = left[n];
        interleaved_[static_cast<std::size_t>(2 * n + 1)] = right[n];
    }
    // Only FLAC is counted, because the float WAV keeps values beyond ±1. Each channel sample
    // counts on its own, so one stereo frame can add 2.
    if (format_ == OutputFormat::Flac)
        clippedSamples_ += std::count_if(interleaved_.begin(), interleaved_.end(),
                                         [](float sample) { return std::fabs(sample) > 1.0f; });
    return sf_writef_float(handle(file_), interleaved_.data(), frames) == frames;
}

const char* AudioFileWriter::formatName() const {
    return format_ == OutputFormat::Flac ? "24-bit FLAC" : "32-bit float WAV";
}

bool AudioFileWriter::commit(std::string& error) {
    // file_ is cleared right after closing so the destructor's discard leaves the renamed file
    // alone. On any failure the temporary file is removed here instead.
    const int closed = sf_close(handle(file_));
    file_ = nullptr;
    std::error_code ec;
    if (closed != 0) {
        error = "cannot finish " + path_ + ": " + sf_error_number(closed);
    } else {
        std::filesystem::rename(temporaryPath_, path_, ec);
        if (!ec) return true;
        error = "cannot write " + path_ + ": " + ec.message();
    }
    std::filesystem::remove(temporaryPath_, ec);
    return false;
}

}  // namespace render
