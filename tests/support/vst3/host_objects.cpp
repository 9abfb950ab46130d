/*
 * Implements the host-side VST 3 objects a test hands to a plug-in: attribute lists keyed by
 * string ID with one typed value per ID, messages that carry such a list, a host application that
 * creates messages and lists and owns them until it is destroyed, a component handler that records
 * each edit call in order, a growable memory stream, and one block's sorted point queues and event
 * list. Each queryInterface goes through queryInterfaceOf with the interfaces that object answers
 * for. Values are copied in on set and handed out from storage on get.
 */
#include "tests/support/vst3/host_objects.h"

#include <algorithm>
#include <cstring>

namespace vst3host {

// --- Attribute lists and messages.

tresult AttributeList::queryInterface(const char* iid, void** obj) {
    return queryInterfaceOf<IAttributeList>(this, iid, obj);
}

// A null ID is refused. Any other ID holds one value, so storing again under it replaces the
// earlier value even when the type differs: an int stored under an ID that held a string makes a
// later getString on it return kResultFalse.
tresult AttributeList::store(AttrID id, Value value) {
    if (!id) return kInvalidArgument;
    values_[id] = std::move(value);
    return kResultOk;
}

// A null ID finds nothing. The value is returned only when its variant holds exactly T, with no
// conversion between types: an int64 under the ID makes find<double> return null.
template <class T>
const T* AttributeList::find(AttrID id) const {
    const auto found = id ? values_.find(id) : values_.end();
    return found == values_.end() ? nullptr : std::get_if<T>(&found->second);
}

// Each setter stores its value as its own variant alternative, so getInt reads only what setInt
// stored and getFloat only what setFloat stored.
tresult AttributeList::setInt(AttrID id, int64 value) { return store(id, value); }
tresult AttributeList::setFloat(AttrID id, double value) { return store(id, value); }

// The string is copied up to its terminating zero; a null string is refused before the ID is
// looked at.
tresult AttributeList::setString(AttrID id, const char16* string) {
    return string ? store(id, std::u16string(string)) : kInvalidArgument;
}

// Null data is accepted only with size 0, which stores an empty byte vector; otherwise sizeInBytes
// bytes are copied from data.
tresult AttributeList::setBinary(AttrID id, const void* data, uint32 sizeInBytes) {
    if (!data && sizeInBytes) return kInvalidArgument;
    const auto* bytes = static_cast<const unsigned char*>(data);
    return store(id, std::vector<unsigned char>(bytes, bytes + sizeInBytes));
}

// Returns kResultFalse for a missing ID, a value of another type or a null out pointer, and leaves
// *value untouched in each case.
tresult AttributeList::getInt(AttrID id, int64* value) {
    const int64* found = find<int64>(id);
    if (!found || !value) return kResultFalse;
    *value = *found;
    return kResultOk;
}

tresult AttributeList::getFloat(AttrID id, double* value) {
    const double* found = find<double>(id);
    if (!found || !value) return kResultFalse;
    *value = *found;
    return kResultOk;
}

// sizeInBytes counts bytes, so the buffer holds sizeInBytes / 2 UTF-16 units, one of them kept for
// the terminator; with fewer than 2 bytes not even the terminator fits and the call fails.
tresult AttributeList::getString(AttrID id, char16* string, uint32 sizeInBytes) {
    const std::u16string* text = find<std::u16string>(id);
    if (!text || !string || sizeInBytes < 2) return kResultFalse;
    // The text is cut to fit. With sizeInBytes 8 the buffer takes 4 units, so at most 3 are copied
    // and the fourth gets the zero; a 5-unit string comes back as its first 3 units.
    const std::size_t units = std::min<std::size_t>(text->size(), sizeInBytes / 2 - 1);
    std::copy_n(text->data(), units, string);
    string[units] = u'\0';
    return kResultOk;
}

// Hands out a pointer into the stored vector, not a copy: it points at bytes the list still owns,
// and storing under the same ID again replaces that vector.
tresult AttributeList::getBinary(AttrID id, const void** data, uint32* sizeInBytes) {
    const auto* bytes = find<std::vector<unsigned char>>(id);
    if (!bytes || !data || !sizeInBytes) return kResultFalse;
    *data = bytes->data();
    *sizeInBytes = static_cast<uint32>(bytes->size());
    return kResultOk;
}

// The attribute list is a member of the message, so getAttributes returns the same list on every
// call.
tresult Message::queryInterface(const char* iid, void** obj) { return queryInterfaceOf<IMessage>(this, iid, obj); }

// --- The host application.

tresult HostApplication::queryInterface(const char* iid, void** obj) {
    // Answers for both interfaces the class derives from, so a plug-in can reach
    // IPlugInterfaceSupport from the context it receives in initialize.
    return queryInterfaceOf<IHostApplication, IPlugInterfaceSupport>(this, iid, obj);
}

// Copies the whole fixed array, terminator included. The caller's buffer must be large enough,
// because no size is passed in.
tresult HostApplication::getName(char16* name) {
    if (!name) return kInvalidArgument;
    const char16 text[] = u"Corvane test host";
    std::copy(std::begin(text), std::end(text), name);
    return kResultOk;
}

// Only messages and attribute lists are created, and only when the class ID and the interface ID
// name the same one of them. *obj is cleared first, so a refused request leaves it null. Created
// objects are owned here through unique_ptr and live until the host application is destroyed.
tresult HostApplication::createInstance(char* cid, char* iid, void** obj) {
    if (!obj) return kInvalidArgument;
    *obj = nullptr;
    if (IMessage::kIid.matches(cid) && IMessage::kIid.matches(iid)) {
        messages_.push_back(std::make_unique<Message>());
        *obj = static_cast<IMessage*>(messages_.back().get());
    } else if (IAttributeList::kIid.matches(cid) && IAttributeList::kIid.matches(iid)) {
        lists_.push_back(std::make_unique<AttributeList>());
        *obj = static_cast<IAttributeList*>(lists_.back().get());
    } else {
        return kNoInterface;
    }
    return kResultOk;
}

// The host uses what the plug-in offers of these.
tresult HostApplication::isPlugInterfaceSupported(const char* iid) {
    // Returns kResultTrue for any of the seven listed interface IDs and kResultFalse for every
    // other ID.
    for (const Tuid* id : {&IComponent::kIid, &IAudioProcessor::kIid, &IEditController::kIid, &IConnectionPoint::kIid,
                           &IUnitInfo::kIid, &IMidiMapping::kIid, &IProcessContextRequirements::kIid})
        if (id->matches(iid)) return kResultTrue;
    return kResultFalse;
}

// --- The component handler.

tresult ComponentHandler::queryInterface(const char* iid, void** obj) {
    return queryInterfaceOf<IComponentHandler>(this, iid, obj);
}

tresult ComponentHandler::beginEdit(ParamID id) {
    // Each handler call appends one HandlerCall, so a test can check the exact order: beginEdit,
    // performEdit with 0.5 and then endEdit on the same ID give kBegin, kPerform, kEnd. Fields
    // that a kind does not use are 0.
    calls.push_back({HandlerCall::kBegin, id, 0.0, 0});
    return kResultOk;
}

tresult ComponentHandler::performEdit(ParamID id, ParamValue valueNormalized) {
    calls.push_back({HandlerCall::kPerform, id, valueNormalized, 0});
    return kResultOk;
}

tresult ComponentHandler::endEdit(ParamID id) {
    calls.push_back({HandlerCall::kEnd, id, 0.0, 0});
    return kResultOk;
}

tresult ComponentHandler::restartComponent(int32 flags) {
    // restartComponent has no parameter ID, so id and value stay 0 and only flags is recorded.
    calls.push_back({HandlerCall::kRestart, 0, 0.0, flags});
    return kResultOk;
}

// --- Memory streams.

tresult MemoryStream::queryInterface(const char* iid, void** obj) { return queryInterfaceOf<IBStream>(this, iid, obj); }

// Reads from the current position. Reaching the end is not an error: the call still succeeds and
// reports 0 bytes read.
tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
    if (numBytes < 0 || (!buffer && numBytes > 0)) return kInvalidArgument;
    // count is cut to the bytes left after position_ and, when piece_ is positive, to piece_.
    // Example: with 10 bytes at position 6, a read of 8 with piece_ 3 gives 3 bytes and moves the
    // position to 9.
    std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(numBytes), bytes_.size() - position_);
    if (piece_ > 0) count = std::min<std::size_t>(count, static_cast<std::size_t>(piece_));
    if (count) std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    if (numBytesRead) *numBytesRead = static_cast<int32>(count);
    return kResultOk;
}

// Writes at the current position and grows the buffer when the write runs past its end. After a
// seek past the end, resize fills the gap with zeros: 4 bytes, a seek to 6 and a 2-byte write give
// 8 bytes, with bytes 4 and 5 zero.
tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten) {
    if (numBytes < 0 || (!buffer && numBytes > 0)) return kInvalidArgument;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    const auto count = static_cast<std::size_t>(numBytes);
    if (bytes_.size() < position_ + count) bytes_.resize(position_ + count);
    if (count) std::memcpy(bytes_.data() + position_, bytes, count);
    position_ += count;
    // The full numBytes is always reported as written.
    if (numBytesWritten) *numBytesWritten = numBytes;
    return kResultOk;
}

// The target is base plus pos in each of the three modes, and any other mode is refused. A
// negative target fails without moving the position; a target past the end is accepted and only
// moves the position.
tresult MemoryStream::seek(int64 pos, int32 mode, int64* result) {
    int64 base = 0;
    if (mode == kIBSeekCur)
        base = static_cast<int64>(position_);
    else if (mode == kIBSeekEnd)
        base = static_cast<int64>(bytes_.size());
    else if (mode != kIBSeekSet)
        return kInvalidArgument;
    const int64 target = base + pos;
    if (target < 0) return kResultFalse;
    position_ = static_cast<std::size_t>(target);
    if (result) *result = target;
    return kResultOk;
}

tresult MemoryStream::tell(int64* pos) {
    if (!pos) return kInvalidArgument;
    *pos = static_cast<int64>(position_);
    return kResultOk;
}

// --- Parameter changes and events.

tresult ParamValueQueue::queryInterface(const char* iid, void** obj) {
    return queryInterfaceOf<IParamValueQueue>(this, iid, obj);
}

tresult ParamValueQueue::getPoint(int32 index, int32* sampleOffset, double* value) {
    // Points come back in offset order, which addPoint keeps.
    if (index < 0 || index >= getPointCount() || !sampleOffset || !value) return kInvalidArgument;
    *sampleOffset = points_[static_cast<std::size_t>(index)].first;
    *value = points_[static_cast<std::size_t>(index)].second;
    return kResultOk;
}

// Points stay in the order of their offsets; a point at an offset already
// there replaces it.
tresult ParamValueQueue::addPoint(int32 sampleOffset, double value, int32* index) {
    // Finds the first point at or after sampleOffset. With offsets 0, 10 and 20, a new point at 10
    // replaces the value of that point, and one at 15 is inserted before 20 and reports index 2.
    auto at = std::lower_bound(points_.begin(), points_.end(), sampleOffset,
                               [](const auto& point, int32 offset) { return point.first < offset; });
    if (at != points_.end() && at->first == sampleOffset)
        at->second = value;
    else
        at = points_.insert(at, {sampleOffset, value});
    if (index) *index = static_cast<int32>(at - points_.begin());
    return kResultOk;
}

tresult ParameterChanges::queryInterface(const char* iid, void** obj) {
    return queryInterfaceOf<IParameterChanges>(this, iid, obj);
}

IParamValueQueue* ParameterChanges::getParameterData(int32 index) {
    return index >= 0 && index < getParameterCount() ? queues_[static_cast<std::size_t>(index)].get() : nullptr;
}

// Keeps one queue per parameter ID. A linear search returns the existing queue and its index; only
// an unknown ID appends a new queue, so queues stay in the order their IDs first arrived.
IParamValueQueue* ParameterChanges::addParameterData(const uint32* id, int32* index) {
    if (!id) return nullptr;
    for (std::size_t i = 0; i < queues_.size(); ++i)
        if (queues_[i]->getParameterId() == *id) {
            if (index) *index = static_cast<int32>(i);
            return queues_[i].get();
        }
    queues_.push_back(std::make_unique<ParamValueQueue>(*id));
    if (index) *index = static_cast<int32>(queues_.size() - 1);
    return queues_.back().get();
}

void ParameterChanges::add(ParamID id, int32 offset, double value) {
    int32 index = 0;
    // index receives the queue's position and then the point's, and neither is read afterwards.
    // addParameterData returns a queue here because &id is never null.
    addParameterData(&id, &index)->addPoint(offset, value, &index);
}

// Points are flattened queue by queue, then by offset within a queue: a queue for ID 5 with
// offsets 0 and 8, followed by one for ID 2 with offset 4, gives (5,0), (5,8), (2,4).
std::vector<ParameterChanges::Point> ParameterChanges::points() {
    std::vector<Point> all;
    for (const auto& queue : queues_)
        for (int32 i = 0; i < queue->getPointCount(); ++i) {
            Point p{queue->getParameterId(), 0, 0.0};
            queue->getPoint(i, &p.offset, &p.value);
            all.push_back(p);
        }
    return all;
}

tresult EventList::queryInterface(const char* iid, void** obj) { return queryInterfaceOf<IEventList>(this, iid, obj); }

tresult EventList::getEvent(int32 index, Event* e) {
    if (index < 0 || index >= getEventCount() || !e) return kInvalidArgument;
    *e = events_[static_cast<std::size_t>(index)];
    return kResultOk;
}

tresult EventList::addEvent(Event* e) {
    if (!e) return kInvalidArgument;
    // Events are copied in and kept in the order they arrive, with no sorting by sample offset.
    events_.push_back(*e);
    return kResultOk;
}

}  // namespace vst3host
