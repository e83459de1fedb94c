#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace platform {

// Replaces the file at path with bytes, whole or not at all: written under a temporary name (QSaveFile),
// synced and renamed over it. The temporary file is unbuffered, so a write the disk refuses fails at once: a
// buffered QSaveFile meets a full disk only in the flush inside commit(), and then puts the short file in place
// and reports success. Returns QFileDevice::NoError, or what failed (OpenError when the temporary file could
// not be made; ResourceError for a full disk); the old file is left as it was then.
QFileDevice::FileError writeWholeFile(const QString& path, const QByteArray& bytes);

} // namespace platform
