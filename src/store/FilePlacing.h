#pragma once

#include <QString>

// Putting a whole file in place: built beside its target under a temporary name, written to the disk, then
// renamed over the target, so that a crash leaves the old file or the new one, never half of one.
namespace store {

// A temporary name beside path: hidden, ".<name>.<random>.new". Files left under such names by a killed
// process are matched by temporaryPattern(path).
QString temporaryBeside(const QString& path);
QString temporaryPattern(const QString& path);
// Writes a file (or a folder's entries) out to the disk.
void syncToDisk(const QString& path);
// Renames from over to, then writes the folder's entry out. False when the rename fails (errno tells).
bool renameOver(const QString& from, const QString& to);

} // namespace store
