#include "maps/MapFiles.h"

#include "maps/MapRules.h"
#include "platform/ProgramFolder.h"
#include "store/DirectUse.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageLogContext>
#include <cstdio>
#include <mutex>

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

QString territoryPictureName(const QString& databasePath, const QString& number) {
    if (isNoText(number))
        return QString();
    const QString byNumber = number + QStringLiteral(".jpg");
    try {
        const std::vector<QVariantList> rows = store::selectRows(
            databasePath, QStringLiteral("SELECT 番号1, ファイル FROM 区域 WHERE 番号1 = ? ORDER BY ID LIMIT 1"),
            {number});
        if (rows.empty())
            return byNumber;
        return territoryFileName(rows.front().value(0), rows.front().value(1));
    } catch (const store::StoreError&) {
        // Nothing is said: the map view is a help, and the number's own picture is the likeliest one.
        return byNumber;
    }
}

namespace {

// A scanned map of 8,000 × 6,000 pixels takes 192 MB decoded, beyond the reader's default limit. The limit is
// the reader's for the whole program: it is raised once, before any decoding starts.
void allowLargeMaps() {
    static const bool raised = [] {
        constexpr int LimitMegabytes = 1024;
        if (QImageReader::allocationLimit() < LimitMegabytes)
            QImageReader::setAllocationLimit(LimitMegabytes);
        return true;
    }();
    Q_UNUSED(raised);
}

// A JPEG cut short decodes without an error: the reader only warns ("Premature end of JPEG file", "premature end
// of data segment") and fills the missing part with grey. Those warnings are watched for while a map is read on
// this thread, so such a picture counts as unreadable; every message still goes on to where it went before.
thread_local bool t_readingMap = false;
thread_local bool t_cutShort = false;
QtMessageHandler g_nextHandler = nullptr;

void watchReaderWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (t_readingMap && type == QtWarningMsg && context.category &&
        qstrcmp(context.category, "qt.gui.imageio.jpeg") == 0 &&
        message.contains(QLatin1String("premature end"), Qt::CaseInsensitive))
        t_cutShort = true;
    if (g_nextHandler)
        g_nextHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void watchForPicturesCutShort() {
    static std::once_flag once;
    std::call_once(once, [] { g_nextHandler = qInstallMessageHandler(watchReaderWarnings); });
}

// Beyond this many pixels a map is decoded the faster way (integer transform, plain chroma upsampling): a
// quarter less time for differences no eye finds on a scanned map.
constexpr qint64 LargePicturePixels = 16'000'000;

} // namespace

QImage readMapPicture(const QString& path) {
    if (path.isEmpty())
        return QImage();
    allowLargeMaps();
    QImageReader reader(path);
    const QSize size = reader.size();
    if (qint64(size.width()) * size.height() > LargePicturePixels)
        reader.setQuality(25);
    QImage image;
    watchForPicturesCutShort();
    t_readingMap = true;
    t_cutShort = false;
    const bool read = reader.read(&image);
    t_readingMap = false;
    if (!read || image.isNull() || t_cutShort)
        return QImage();
    // Drawn again at every step of a drag: keep it in a format the painter copies without converting.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        image =
            image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return image;
}

PictureCache::Key PictureCache::keyOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return Key{};
    return Key{path, info.size(), info.lastModified()};
}

QImage PictureCache::load(const QString& path) {
    const Key key = keyOf(path);
    if (key.path.isEmpty()) {
        clear();
        return QImage();
    }
    if (key == m_key && !m_image.isNull())
        return m_image;
    clear();
    QImage image = readMapPicture(path);
    if (image.isNull())
        return image;
    m_key = key;
    m_image = image;
    return image;
}

void PictureCache::clear() {
    m_key = Key{};
    m_image = QImage();
}

} // namespace maps
