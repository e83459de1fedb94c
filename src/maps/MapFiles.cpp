#include "maps/MapFiles.h"

#include "maps/MapRules.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace maps {

QString mapFolder() {
    return platform::programFile(QStringLiteral("地図"));
}

QString findMapFile(const QString& name) {
    if (!isPlainFileName(name))
        return QString();
    const QString folder = mapFolder();
    const QString exact = platform::joinPath(folder, name);
    if (QFileInfo(exact).isFile())
        return exact;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return platform::joinPath(folder, entry);
    return QString();
}

QImage readMapPicture(const QString& path) {
    if (path.isEmpty())
        return QImage();
    // A scanned map of 8,000 × 6,000 pixels takes 192 MB decoded, beyond the reader's default limit.
    constexpr int LimitMegabytes = 1024;
    if (QImageReader::allocationLimit() < LimitMegabytes)
        QImageReader::setAllocationLimit(LimitMegabytes);
    QImageReader reader(path);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return QImage();
    // Drawn again at every step of a drag: keep it in a format the painter copies without converting.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        image =
            image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return image;
}

QImage PictureCache::load(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) {
        clear();
        return QImage();
    }
    if (path == m_path && info.size() == m_size && info.lastModified() == m_modified && !m_image.isNull())
        return m_image;
    clear();
    QImage image = readMapPicture(path);
    if (image.isNull())
        return image;
    m_path = path;
    m_size = info.size();
    m_modified = info.lastModified();
    m_image = image;
    return image;
}

void PictureCache::clear() {
    m_path.clear();
    m_size = -1;
    m_modified = QDateTime();
    m_image = QImage();
}

} // namespace maps
