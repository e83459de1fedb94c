/*
 * Writes a file all at once through a QSaveFile and turns each failure into a QFileDevice error
 * code that is never NoError.
 */
#include "platform/WholeFile.h"

#include <QSaveFile>

namespace platform {

QFileDevice::FileError writeWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.error() == QFileDevice::NoError ? QFileDevice::OpenError : file.error();
    if (file.write(bytes) != bytes.size()) {
        const QFileDevice::FileError error = file.error();
        // Discarding the temporary file keeps the old file in place.
        file.cancelWriting();
        return error == QFileDevice::NoError ? QFileDevice::WriteError : error;
    }
    if (!file.commit())
        return file.error() == QFileDevice::NoError ? QFileDevice::WriteError : file.error();
    return QFileDevice::NoError;
}

} // namespace platform
