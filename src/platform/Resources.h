#pragma once

namespace platform {

// Registers the pictures compiled into the program (they live in the static library, so they are registered
// by hand once at start).
void initResources();

} // namespace platform
