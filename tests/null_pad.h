// Test helpers for the headless platform driver's pad, shared by the game's tests, the scripted
// session and the benchmarks: a press of a button, and the inputs left over dropped.
#pragma once

#include "platform.h"
#include "platform_null.h"

// A press and a release of the button, to come after whatever was queued before.
inline void press(int button) {
    null_push_button(button, true);
    null_push_button(button, false);
}

// Takes every input that is waiting, whichever driver gives it, and drops it.
inline void drain_inputs() {
    Input input;
    while (poll_event(&input)) {
    }
}
