// The host's side of the VST 3 interface, as a small host provides it to a
// plug-in: the host application (the context of initialize, which creates
// messages and attribute lists), a component handler that records what the
// controller asks of it, memory streams for states, and the per-block
// parameter change lists and event lists.
//
// These objects outlive every use the plug-in makes of them (the test owns
// them), so their reference counts only count.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "vst3/audio_processor.h"
#include "vst3/component.h"
#include "vst3/edit_controller.h"
#include "vst3/host_messages.h"
#include "vst3/object.h"

namespace vst3host {

using namespace ::vst3;

// An object the test owns: its reference count only counts.
template <class Interface>
class LivesWithTest : public Interface {
public:
    uint32 VST3_CALL addRef() override { return refs_.add(); }
    uint32 VST3_CALL release() override { return refs_.drop(); }

protected:
    ~LivesWithTest() = default;

private:
    RefCount refs_;
};

class AttributeList final : public LivesWithTest<IAttributeList> {
public:
    tresult VST3_CALL queryInterface(const char* iid, void** obj) override;
    tresult VST3_CALL setInt(AttrID id, int64 value) override;
    tresult VST3_CALL getInt(AttrID id, int64* value) override;
    tresult VST3_CALL setFloat(AttrID id, double value) override;
    tresult VST3_CALL getFloat(AttrID id, double* value) override;
    tresult VST3_CALL setString(AttrID id, const char16* string) override;
    tresult VST3_CALL getString(AttrID id, char16* string, uint32 sizeInBytes) override;
    tresult VST3_CALL setBinary(AttrID id, const void* data, uint32 sizeInBytes) override;
    tresult VST3_CALL getBinary(AttrID id, const void** data, uint32* sizeInBytes) override;

private:
    using Value = std::variant<int64, double, std::u16string, std::vector<unsigned char>>;
    tresult store(AttrID id, Value value);
    // The value under `id` when it holds a T.
    template <class T>
    const T* find(AttrID id) const;

    std::map<std::string, Value> values_;
};

class Message final : public LivesWithTest<IMessage> {
public:
    tresult VST3_CALL queryInterface(const char* iid, void** obj) override;
    const char* VST3_CALL getMessageID() override { return id_.c_str(); }
    void VST3_CALL setMessageID(const char* id) override { id_ = id ? id : ""; }
    IAttributeList* VST3_CALL getAttributes() override { return &attributes_; }

private:
    std::string id_;
    AttributeList attributes_;
};

class HostApplication final : public LivesWithTest<IHostApplication>, public IPlugInterfaceSupport {
public:
    uint32 VST3_CALL addRef() override { return LivesWithTest::addRef(); }
    uint32 VST3_CALL release() override { return LivesWithTest::release(); }
    tresult VST3_CALL queryInterface(const char* iid, void** obj) override;
    tresult VST3_CALL getName(char16* name) override;
    tresult VST3_CALL createInstance(char* cid, char* iid, void** obj) override;
    tresult VST3_CALL isPlugInterfaceSupported(const char* iid) override;

private:
    std::vector<std::unique_ptr<Message>> messages_;
    std::vector<std::unique_ptr<AttributeList>> lists_;
};

struct HandlerCall {
    enum Kind { kBegin, kPerform, kEnd, kRestart } kind;
    ParamID id;
    double value;
    int32 flags;
};

class ComponentHandler final : public LivesWithTest<IComponentHandler> {
public:
    tresult VST3_CALL queryInterface(const char* iid, void** obj) override;
    tresult VST3_CALL beginEdit(ParamID id) override;
    tresult VST3_CALL performEdit(ParamID id, ParamValue valueNormalized) override;
    tresult VST3_CALL endEdit(ParamID id) override;
    tresult VST3_CALL restartComponent(int32 flags) override;

    std::vector<HandlerCall> calls;
};

// A stream over bytes in memory, handing out at most `piece` bytes per read
// when set, like streams that deliver in pieces.
class MemoryStream final : public LivesWithTest<IBStream> {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<unsigned char> bytes, int32 piece = 0)
        : bytes_(std::move(bytes)), piece_(piece) {}
    tresult VST3_CALL queryInterface(const char* iid, void** obj) override;
    tresult VST3_CALL read(void* buffer, int32 numBytes, int32* numBytesRead) override;
    tresult VST3_CALL write(void* buffer, int32 numBytes, int32* numBytesWritten) override;
    tresult VST3_CALL seek(int64 pos, int32 mode, int64* result) override;
    tresult VST3_CALL tell(int64* pos) override;

    const std::vector<unsigned char>& bytes() const { return bytes_; }
    void rewind() { position_ = 0; }

private:
    std::vector<unsigned char> bytes_;
    int32 piece_ = 0;
    std::size_t position_ = 0;
};

class ParamValueQueue final : public LivesWithTest<IParamValueQueue> {
public:
    explicit ParamValueQueue(ParamID id) : id_(id) {}
    tresult VST3_CALL queryInterface(const char* iid, void** obj) override;
    uint32 VST3_CALL getParameterId() override { return id_; }
    int32 VST3_CALL getPointCount() override { return static_cast<int32>(points_.size()); }
    tresult VST3_CALL getPoint(int32 index, int32* sampleOffset, double* value) override;
    tresult VST3_CALL addPoint(int32 sampleOffset, double value, int32* index) override;

private:
    ParamID id_;
    std::vector<std::pair<int32, double>> points_;
};

// One block's changes of parameters; the queues live as long as the list.
class ParameterChanges final : public LivesWithTest<IParameterChanges> {
public:
    tresult VST3_CALL queryInterface(const char* iid, void** obj) override;
    int32 VST3_CALL getParameterCount() override { return static_cast<int32>(queues_.size()); }
    IParamValueQueue* VST3_CALL getParameterData(int32 index) override;
    IParamValueQueue* VST3_CALL addParameterData(const uint32* id, int32* index) override;

    void add(ParamID id, int32 offset, double value);
    void clear() { queues_.clear(); }
    // Each point as (ID, offset, value), queue by queue.
    struct Point {
        ParamID id;
        int32 offset;
        double value;
    };
    std::vector<Point> points();

private:
    std::vector<std::unique_ptr<ParamValueQueue>> queues_;
};

class EventList final : public LivesWithTest<IEventList> {
public:
    tresult VST3_CALL queryInterface(const char* iid, void** obj) override;
    int32 VST3_CALL getEventCount() override { return static_cast<int32>(events_.size()); }
    tresult VST3_CALL getEvent(int32 index, Event* e) override;
    tresult VST3_CALL addEvent(Event* e) override;

private:
    std::vector<Event> events_;
};

}  // namespace vst3host
