#pragma once

namespace platform {

// The application as the program sets it up before its first window: its name, the compiled-in pictures,
// the font substitutions for the Japanese faces the settings name, the window font and icon. No display
// name is set: Qt would append it to every window title, and each window carries exactly its own caption.
void setUpApplication();

// Qt's own texts in Japanese: the buttons of standard dialogs, the folder browser, the colour chooser. The
// translation is Qt's (qtbase_ja.qm, found where Qt keeps its translations). False when it is not installed;
// the dialogs then speak English.
bool installQtTranslation();

// Chooses the folder the started program keeps its files in (platform::startingFolder) and sets it as the
// program folder. When the user's data folder is needed and cannot be made, says so, naming the folder, and
// returns false: the program then ends before touching any file.
bool settleProgramFolder(bool systemWide);

} // namespace platform
