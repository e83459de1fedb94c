#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

namespace maps {

// The map pictures on disk: all of them lie in the folder 地図 beside the program.

// The folder of map pictures.
QString mapFolder();

// The path of a picture in the map folder: nothing for a name that is not a plain file name (a path separator
// or ".." never leads out of the folder) or when no such file is there. When the exact name is missing, a file
// whose name differs only in letter case is taken, as pictures copied from another system often differ so.
QString findMapFile(const QString& name);

// Decodes a picture for showing; a null image when the file is missing or cannot be decoded (a damaged or
// truncated file counts as missing). Large maps are allowed: up to 1 GB decoded.
QImage readMapPicture(const QString& path);

// One decoded picture kept for as long as its file stays the same (same size and time), so that showing the
// whole map again does not decode it again.
class PictureCache {
public:
    // The picture of path, decoded or kept; a null image when it cannot be read.
    QImage load(const QString& path);
    void clear();

private:
    QString m_path;
    qint64 m_size = -1;
    QDateTime m_modified;
    QImage m_image;
};

} // namespace maps
