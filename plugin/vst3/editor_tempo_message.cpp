/*
 * Builds and reads the message that carries the editor's tempo-strip value from the controller to
 * the processor. The host makes the message object, and the value travels as a double attribute
 * that is narrowed to float when read.
 */
#include "plugin/vst3/editor_tempo_message.h"

#include <cstring>

namespace corvane::vst3 {

namespace {

constexpr const char* kMessageId = "EditorTempo";
constexpr const char* kValueKey = "value";

}  // namespace

IMessage* newEditorTempoMessage(IHostApplication& host, float x) {
    Tuid messageClass = IMessage::kIid;
    Tuid messageInterface = IMessage::kIid;
    void* obj = nullptr;
    if (host.createInstance(messageClass.bytes, messageInterface.bytes, &obj) != kResultOk || !obj) return nullptr;
    auto* message = static_cast<IMessage*>(obj);
    message->setMessageID(kMessageId);
    IAttributeList* attributes = message->getAttributes();
    if (!attributes || attributes->setFloat(kValueKey, x) != kResultOk) {
        // Drops the message's one reference, so the caller gets null and owns nothing.
        message->release();
        return nullptr;
    }
    return message;
}

std::optional<float> editorTempoOf(IMessage& message) {
    const char* id = message.getMessageID();
    IAttributeList* attributes = message.getAttributes();
    double x = 0.0;
    if (!id || std::strcmp(id, kMessageId) != 0 || !attributes || attributes->getFloat(kValueKey, &x) != kResultOk)
        return std::nullopt;
    // Values outside 0..1 are refused rather than clamped: 1.2 gives nothing.
    if (!(x >= 0.0 && x <= 1.0)) return std::nullopt;  // NaN too
    return static_cast<float>(x);
}

}  // namespace corvane::vst3
