#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

namespace maps {

// The map pictures on disk: all of them lie in the folder 地図 beside the program.

// The folder of map pictures.
QString mapFolder();

// The path of a picture in the map folder: nothing for a name that is not a plain file name (a path separator,
// "." or ".." never leads out of the folder) or when no such file is there. When the exact name is missing, a file
// whose name differs only in letter case is taken, as pictures copied from another system often differ so.
QString findMapFile(const QString& name);

// The picture of a territory number, as the return-visit notebook shows a person's territory: the file the first
// 区域 row with that 番号1 names (its ファイル, or the number followed by ".jpg"). When no row has the number, or
// the rows cannot be read, the number followed by ".jpg". Empty for a blank number. Look the name up with
// findMapFile and decode it with readMapPicture.
QString territoryPictureName(const QString& databasePath, const QString& number);

// Decodes a picture for showing; a null image when the file is missing or cannot be decoded (a damaged file,
// and a JPEG cut short, which the reader would show half grey, count as missing). Large maps are allowed: up to 1 GB
// decoded. Safe to call from any thread.
QImage readMapPicture(const QString& path);

// One decoded picture kept for as long as its file stays the same (same size and time), so that showing the
// whole map again does not decode it again.
class PictureCache {
public:
    // The picture of path, kept or decoded now; a null image when it cannot be read.
    QImage load(const QString& path);
    void clear();

private:
    struct Key {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Key&) const = default;
    };
    static Key keyOf(const QString& path);

    Key m_key;
    QImage m_image;
};

} // namespace maps
