// Hands an editor what changed in a control model since it last looked: each
// parameter set since (in index order), then the display events. For the
// formats whose editor sits beside its model in one process.
//
// User-interface thread only.
#pragma once

#include "plugin/editor/editor_controller.h"
#include "plugin/engine/engine_changes.h"

namespace corvane {

class ChangeWatcher {
public:
    // Looks from `now` on.
    void restart(const EngineChanges::Counts& now) { seen_ = now; }
    // What changed between the last look and `now`, to `listener` (nowhere
    // when it is null).
    void deliver(const EngineChanges::Counts& now, EditorController::Listener* listener);

private:
    EngineChanges::Counts seen_{};
};

}  // namespace corvane
