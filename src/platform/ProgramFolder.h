#pragma once

#include <QString>

namespace platform {

// The folder the program runs from: the database, the settings and the pictures lie beside it.
QString programFolder();

// Tests point the program at a temporary folder; an empty text returns to the real one. A started program
// sets the folder it chose (startingFolder) here once, before anything reads or writes a file.
void setProgramFolder(const QString& folder);

// The folder joined with a file name by one separator; a folder that already ends in one (a root)
// gets no second.
QString programFile(const QString& name);
QString joinPath(const QString& folder, const QString& name);

// The user's own data folder for reravi: $XDG_DATA_HOME/reravi, or ~/.local/share/reravi when
// XDG_DATA_HOME is unset, empty or not an absolute path.
QString userDataFolder();

// The folder a started program keeps its files in. A program installed for one user, or started from its
// build folder, keeps them beside its executable; one built for a system-wide install (systemWide), or
// whose own folder it may not write into, keeps them in userDataFolder(), which is made here when missing.
// Empty when that folder cannot be made.
QString startingFolder(bool systemWide);

} // namespace platform
