// The other half of the plug-in as the host connected it (the processor's
// controller or the controller's processor, or the host's proxy of either),
// held from connect to disconnect. The channel for the messages between the
// two halves (the editor's tempo, from controller to processor).
// User-interface thread.
#pragma once

#include "plugin/vst3/interface_names.h"

namespace corvane::vst3 {

class PeerConnection {
public:
    PeerConnection() = default;
    ~PeerConnection() { drop(); }
    PeerConnection(const PeerConnection&) = delete;
    PeerConnection& operator=(const PeerConnection&) = delete;

    tresult connect(IConnectionPoint* other) {
        if (!other) return kInvalidArgument;
        if (peer_) return kResultFalse;
        peer_ = other;
        peer_->addRef();
        return kResultOk;
    }
    tresult disconnect(IConnectionPoint* other) {
        if (!other || other != peer_) return kInvalidArgument;
        drop();
        return kResultOk;
    }
    // False when nothing is connected or the peer refused the message.
    bool send(IMessage& message) { return peer_ && peer_->notify(&message) == kResultOk; }
    void drop() {
        if (peer_) peer_->release();
        peer_ = nullptr;
    }

private:
    IConnectionPoint* peer_ = nullptr;
};

}  // namespace corvane::vst3
