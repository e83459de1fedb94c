#pragma once

#include <QJsonObject>
#include <QString>
#include <functional>

// A small disk of a test's own, for what a full or read-only disk does to a write: a tmpfs mounted in a child
// process that has a mount namespace of its own, so the mount goes with the child whatever happens to it.
namespace testsupport {

// Runs body in a child process in which a tmpfs of the given size ("512k") is mounted at folder (created when
// missing), and returns the object body returned. As root this needs the right to mount; otherwise a user
// namespace in which the child is root. {"skip": why} when this machine allows neither.
QJsonObject onSmallDisk(const QString& folder, const char* size, const std::function<QJsonObject()>& body);

// Fills the disk that holds folder to its last block: every write there fails with ENOSPC afterwards.
void fillDisk(const QString& folder);

// Makes the disk mounted at folder read-only: every write there fails with EROFS afterwards.
bool makeDiskReadOnly(const QString& folder);

} // namespace testsupport
