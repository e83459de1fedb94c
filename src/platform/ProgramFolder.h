#pragma once

#include <QString>

namespace platform {

// The folder the program runs from: the database, the settings and the pictures lie beside it.
QString programFolder();

// Tests point the program at a temporary folder; an empty text returns to the real one.
void setProgramFolder(const QString& folder);

// The folder joined with a file name by one separator; a folder that already ends in one (a root)
// gets no second.
QString programFile(const QString& name);
QString joinPath(const QString& folder, const QString& name);

} // namespace platform
