// Preset (.fxp) and bank (.fxb) files of the hosted plug-in: parameter form,
// or chunk form when the plug-in keeps its programs as chunks. Every 32-bit
// field is big-endian.
//
// Loading reads the rest of the stream into memory, but never more than the
// largest file the hosted plug-in can have (its counts and its chunk size give
// it): a longer file is refused. The bytes are walked twice: a dry run that
// checks every code and every count and chunk size against the bytes actually
// there, then, only when the file passes, the same walk applying it. A
// refused file therefore changes nothing.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "adapter/host/fx_bytes.h"
#include "adapter/host/message_box.h"
#include "adapter/host/plugin_host.h"

namespace ambrel {
namespace {

constexpr const char* kCaption = "Ostrander Error";
constexpr const char* kNotPreset1 = "The effect file you tried to load is not a valid VST Preset file (#1).";
constexpr const char* kNotPreset2 = "The effect file you tried to load is not a valid VST Preset file (#2).";
constexpr const char* kOtherPlugin = "The effect file you tried to load is not for this plug-in.";
constexpr const char* kNotBank = "The effect file you tried to load is not a valid VST Bank file.";

constexpr int kNameBytes = 28;
constexpr int kPresetHeaderBytes = 48;  // byteSize of a parameter-form preset without its values
constexpr int kChunkHeaderBytes = 52;   // byteSize of a chunk-form record without its chunk
constexpr int kBankHeaderBytes = 148;   // byteSize of a parameter-form bank without its programs
constexpr int kBankReservedBytes = 128;
constexpr int kBankChunkReservedBytes = 28;
constexpr std::uint64_t kChunkRecordBytes = 60;  // a chunk-form record without its chunk
constexpr std::uint64_t kLargestReadable = 0x7FFFFFFF;

// The outcome of reading one record: the message it earns (null when it was
// read), and whether the bytes ran out before the record was complete.
struct ReadResult {
    const char* message = nullptr;
    bool ranOut = false;
};

ReadResult RanOut(const char* message) { return {message, true}; }

// Moves the stream to just after what was read, as if it had been read field
// by field.
void PositionAfter(std::FILE* stream, long start, std::size_t consumed) {
    if (start >= 0) std::fseek(stream, start + static_cast<long>(consumed), SEEK_SET);
}

}  // namespace

class FxFileLoader {
public:
    explicit FxFileLoader(PluginHost& host) : host_(host) {}

    // One preset record; applied to the current program when `apply` is set.
    ReadResult ReadPreset(fx::Reader& in, bool apply) {
        bool matches = false;
        if (!in.CodeIs("CcnK", matches)) return RanOut(kNotPreset1);
        if (!matches) return {kNotPreset1};
        std::int32_t byteSize, version, fxId, fxVersion, numParams;
        if (!in.Int(byteSize) || !in.CodeIs("FxCk", matches)) return RanOut(kNotPreset2);
        if (!matches) return {kNotPreset2};
        if (!in.Int(version) || !in.Int(fxId)) return RanOut(kNotPreset2);
        if (fxId != host_.uniqueId_) return {kOtherPlugin};
        const unsigned char* nameBytes;
        if (!in.Int(fxVersion) || !in.Int(numParams) || !in.Bytes(kNameBytes, nameBytes)) return RanOut(kNotPreset2);

        const unsigned char* data = nullptr;
        std::int32_t chunkSize = 0;
        const std::size_t valueCount = static_cast<std::size_t>(std::max(numParams, 0));
        if (host_.usesChunks_) {
            if (!in.Int(chunkSize) || chunkSize < 0 || !in.Bytes(static_cast<std::size_t>(chunkSize), data))
                return RanOut(kNotPreset2);
        } else if (valueCount > in.Left() / 4) {
            return RanOut(kNotPreset2);
        }
        if (!apply) {
            if (!host_.usesChunks_) in.Skip(valueCount * 4);
            return {};
        }

        char name[kNameBytes + 1] = {};
        std::memcpy(name, nameBytes, kNameBytes);
        host_.SetProgramName(host_.GetProgram(), name);
        if (host_.usesChunks_) {
            host_.SetChunk(true, chunkSize, const_cast<unsigned char*>(data));
        } else {
            for (std::size_t j = 0; j < valueCount; ++j) {
                float value = 0.0f;
                in.Float(value);
                host_.SetParameter(static_cast<std::int32_t>(j), value);
            }
        }
        host_.RefreshCurrentProgramName();
        if (host_.filter_) host_.filter_->RepaintPage(false);
        return {};
    }

    // A whole bank. Records inside a parameter-form bank that fail their
    // checks are reported one by one when applying, and reading goes on from
    // where each stopped; running out of bytes anywhere refuses the bank.
    ReadResult ReadBank(fx::Reader& in, bool apply) {
        bool matches = false;
        if (!in.CodeIs("CcnK", matches)) return RanOut(kNotBank);
        if (!matches) return {kNotBank};
        std::int32_t byteSize, fxMagic, version, fxId, fxVersion, fileProgramCount;
        if (!in.Int(byteSize) || !in.Int(fxMagic) || !in.Int(version) || !in.Int(fxId)) return RanOut(kNotBank);
        if (fxId != host_.uniqueId_) return {kOtherPlugin};
        if (!in.Int(fxVersion) || !in.Int(fileProgramCount)) return RanOut(kNotBank);
        const std::int32_t current = apply ? host_.GetProgram() : 0;

        if (host_.usesChunks_) {
            const unsigned char* data;
            std::int32_t chunkSize;
            if (!in.Skip(kBankChunkReservedBytes) || !in.Int(chunkSize) || chunkSize < 0 ||
                !in.Bytes(static_cast<std::size_t>(chunkSize), data))
                return RanOut(kNotBank);
            if (apply) host_.SetChunk(false, chunkSize, const_cast<unsigned char*>(data));
        } else {
            if (!in.Skip(kBankReservedBytes)) return RanOut(kNotBank);
            // Every record consumes at least four bytes, so this ends with the file.
            for (std::int32_t i = 0; i < fileProgramCount; ++i) {
                if (apply) host_.SetProgram(i);
                const ReadResult record = ReadPreset(in, apply);
                if (record.ranOut) return RanOut(kNotBank);
                if (apply && record.message) ShowMessage(record.message, kCaption, MessageStyle::ok);
            }
        }
        if (apply) host_.SetProgram(current);
        return {};
    }

private:
    PluginHost& host_;
};

std::size_t PluginHost::LargestFxFile(bool isBank) {
    std::uint64_t bytes;
    if (usesChunks_) {
        void* data = nullptr;
        bytes = kChunkRecordBytes + static_cast<std::uint64_t>(ChunkForFile(!isBank, data));
    } else {
        const std::uint64_t preset =
            kPresetHeaderBytes + 8 + 4 * static_cast<std::uint64_t>(std::max(GetNumParams(), 0));
        bytes = isBank ? kBankHeaderBytes + 8 + static_cast<std::uint64_t>(GetNumPrograms()) * preset : preset;
    }
    return static_cast<std::size_t>(std::min(bytes, kLargestReadable));
}

void PluginHost::RefreshCurrentProgramName() {
    const std::int32_t index = GetProgram();
    if (effect_.load() && IsCachedProgram(index))
        Dispatch(vst2::effGetProgramName, index, index, programNames_[static_cast<std::size_t>(index)].data());
}

namespace {

using RecordReader = ReadResult (FxFileLoader::*)(fx::Reader&, bool);

// Dry run, then the real one; the stream ends up after what was read. A file
// longer than `largest` bytes, or one that memory cannot be had for, earns
// the message `tooLong` when its beginning passes the checks.
void LoadRecord(PluginHost& host, std::FILE* stream, RecordReader read, std::size_t largest, const char* tooLong) {
    if (!stream) return;
    const long start = std::ftell(stream);
    std::vector<unsigned char> bytes;
    try {
        bytes = fx::ReadAtMost(stream, largest + 1);
    } catch (const std::bad_alloc&) {
        ShowMessage(tooLong, kCaption, MessageStyle::ok);
        PositionAfter(stream, start, 0);
        return;
    }
    FxFileLoader loader(host);
    fx::Reader check(bytes);
    ReadResult checked = (loader.*read)(check, false);
    if (!checked.message && bytes.size() > largest) checked.message = tooLong;
    if (checked.message) {
        ShowMessage(checked.message, kCaption, MessageStyle::ok);
        PositionAfter(stream, start, check.Position());
        return;
    }
    fx::Reader in(bytes);
    (loader.*read)(in, true);
    PositionAfter(stream, start, in.Position());
}

}  // namespace

void PluginHost::LoadPreset(std::FILE* stream) {
    if (stream) LoadRecord(*this, stream, &FxFileLoader::ReadPreset, LargestFxFile(false), kNotPreset2);
}

void PluginHost::LoadBank(std::FILE* stream) {
    if (stream) LoadRecord(*this, stream, &FxFileLoader::ReadBank, LargestFxFile(true), kNotBank);
}

namespace {

// chunkMagic, byteSize, fxMagic, version, fxID, fxVersion and the count
// (parameters of a preset, programs of a bank).
void WriteHeader(std::FILE* stream, std::int32_t byteSize, const fx::Code& fxMagic, std::int32_t uniqueId,
                 std::int32_t count) {
    fx::WriteCode(stream, "CcnK");
    fx::WriteInt(stream, byteSize);
    fx::WriteCode(stream, fxMagic);
    fx::WriteInt(stream, 1);
    fx::WriteInt(stream, uniqueId);
    fx::WriteInt(stream, 1);
    fx::WriteInt(stream, count);
}

void WriteChunk(std::FILE* stream, const void* data, std::int32_t size) {
    fx::WriteInt(stream, size);
    fx::WriteBytes(stream, data, static_cast<std::size_t>(size));
}

}  // namespace

// The plug-in's chunk, its size 0 when it hands over none.
std::int32_t PluginHost::ChunkForFile(bool isPreset, void*& data) {
    data = nullptr;
    const std::int32_t size = GetChunk(isPreset, &data);
    return data && size > 0 ? size : 0;
}

void PluginHost::SavePreset(std::FILE* stream) {
    if (!stream) return;
    void* data = nullptr;
    const std::int32_t chunkSize = usesChunks_ ? ChunkForFile(true, data) : 0;
    const std::int32_t numParams = GetNumParams();
    WriteHeader(stream, usesChunks_ ? kChunkHeaderBytes + chunkSize : kPresetHeaderBytes + 4 * numParams, "FxCk",
                uniqueId_, numParams);
    char name[kProgramNameSize] = {};
    GetProgramName(GetProgram(), name);
    fx::WriteBytes(stream, name, kNameBytes);
    if (usesChunks_) {
        WriteChunk(stream, data, chunkSize);
    } else {
        for (std::int32_t j = 0; j < numParams; ++j) fx::WriteFloat(stream, GetParameter(j));
    }
}

void PluginHost::SaveBank(std::FILE* stream) {
    if (!stream) return;
    void* data = nullptr;
    const std::int32_t chunkSize = usesChunks_ ? ChunkForFile(false, data) : 0;
    const std::int32_t programs = GetNumPrograms();
    WriteHeader(stream,
                usesChunks_ ? kChunkHeaderBytes + chunkSize : programs * (4 * GetNumParams() + 56) + kBankHeaderBytes,
                "FxCh", uniqueId_, programs);
    const std::int32_t current = GetProgram();
    if (usesChunks_) {
        fx::WriteZeros(stream, kBankChunkReservedBytes);
        WriteChunk(stream, data, chunkSize);
    } else {
        fx::WriteZeros(stream, kBankReservedBytes);
        for (std::int32_t i = 0; i < programs; ++i) {
            SetProgram(i);
            SavePreset(stream);
        }
    }
    SetProgram(current);
}

}  // namespace ambrel
