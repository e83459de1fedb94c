#pragma once

namespace platform {

// The application as the program sets it up before its first window: its name, the compiled-in pictures,
// the font substitutions for the Japanese faces the settings name, the window font and icon. No display
// name is set: Qt would append it to every window title, and each window carries exactly its own caption.
void setUpApplication();

} // namespace platform
