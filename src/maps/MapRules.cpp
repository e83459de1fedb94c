/*
 * Free functions that hold the map rules apart from any widget: naming a row's picture file,
 * turning stored values into numbers and coordinates, hit-testing double-clicks against region
 * rectangles, and computing scroll-bar placement and drag limits. Each function works only on its
 * arguments, so they can be called in any order.
 */
#include "maps/MapRules.h"

#include "store/FieldValues.h"

#include <algorithm>
#include <cmath>

namespace maps {

QString wholeMapFileName() {
    return QStringLiteral("0.jpg");
}

bool isWholeMapName(const QString& name) {
    return name.compare(wholeMapFileName(), Qt::CaseInsensitive) == 0;
}

bool isNoText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return true;
    // Trimming makes " ", the program's empty field, count as no text.
    return value.toString().trimmed().isEmpty();
}

QString territoryFileName(const QVariant& number, const QVariant& file) {
    // ファイル wins over 番号1: a row with number "12" and no file gives "12.jpg", and one with a file
    // gives that file.
    if (!isNoText(file))
        return file.toString();
    if (isNoText(number))
        return QString();
    return number.toString() + QStringLiteral(".jpg");
}

bool isPlainFileName(const QString& name) {
    if (name.trimmed().isEmpty())
        return false;
    // Without a separator a name stays inside the folder; only "." and ".." themselves name another place.
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0)) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

double mapNumberValue(const QVariant& number) {
    if (isNoText(number))
        return 0;
    if (store::isNumber(number))
        return number.toDouble();
    // Text that parseNumber cannot read counts as 0.
    return store::parseNumber(number.toString()).value_or(0);
}

QString mapNumberText(double number) {
    // Whole values print without a fraction: 12.0 gives "12", while 12.5 gives "12.5"; the 1e15
    // bound keeps the cast within qint64.
    if (std::nearbyint(number) == number && std::fabs(number) < 1e15)
        return QString::number(static_cast<qint64>(number));
    return QString::number(number, 'g', 15);
}

QString listEntry(const QVariant& number) {
    if (!number.isValid() || number.isNull())
        return QStringLiteral(" ");
    return store::displayText(number);
}

QString wholeMapTitle() {
    return QStringLiteral("　　　区域地図－全体地図");
}

QString mapIndexTitle() {
    return QStringLiteral("　　　区域地図－索引");
}

QString listedMapTitle(const QString& entry, const QString& file) {
    if (file.isEmpty())
        return QStringLiteral("　　　区域地図－") + entry + QStringLiteral("番");
    return QStringLiteral("　　　区域地図－") + file + QStringLiteral("　　　") + entry;
}

QString numberedMapTitle(const QString& number) {
    return QStringLiteral("　　　区域地図－") + number + QStringLiteral("番");
}

qint64 coordinate(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return 0;
    bool ok = false;
    // Whole numbers and integer text such as "120" succeed here; other text falls to parseNumber
    // and is rounded, "120.6" giving 121 when parseNumber reads it so.
    const qint64 whole = value.toLongLong(&ok);
    if (ok)
        return whole;
    const std::optional<double> number = store::parseNumber(value.toString());
    // Non-finite or huge values would overflow the cast, so they count as 0.
    if (!number || !std::isfinite(*number) || std::fabs(*number) > 1e15)
        return 0;
    return static_cast<qint64>(std::nearbyint(*number));
}

bool regionContains(const Region& r, qint64 x, qint64 y) {
    // With x1 = 100 and x2 = 50, x = 100 and x = 150 miss; 101 to 149 hit.
    return r.x1 < x && x < r.x1 + r.x2 && r.y1 < y && y < r.y1 + r.y2;
}

int regionAt(const std::vector<Region>& regions, qint64 x, qint64 y) {
    for (size_t i = 0; i < regions.size(); ++i)
        if (regionContains(regions[i], x, y))
            return int(i);
    return -1;
}

MapLayout layOutMap(int frameWidth, int frameHeight, int pictureWidth, int pictureHeight, int hBarHeight,
                    int vBarWidth) {
    MapLayout l;
    // Frame 6000 by 4000, picture 5900 by 5000, bars 255: the width fits, so hBarTop starts at
    // 4000; the height overflows, so vBarLeft = 5745, and 5900 > 5745 pulls hBarTop to 3745. Then
    // hMaximum = 155, vMaximum = 1255.
    l.hBarTop = pictureWidth > frameWidth ? frameHeight - hBarHeight : frameHeight;
    if (pictureHeight > frameHeight) {
        l.vBarLeft = frameWidth - vBarWidth;
        // The vertical bar takes room from the width: a picture that now overflows needs the other bar too.
        if (pictureWidth > l.vBarLeft)
            l.hBarTop = frameHeight - hBarHeight;
    } else {
        l.vBarLeft = frameWidth;
    }
    l.hBarWidth = frameWidth;
    // A frame too small for the bar leaves hBarTop at 0 or less, so the vertical bar falls back to
    // the full frame height.
    l.vBarHeight = l.hBarTop > 0 ? l.hBarTop : frameHeight;
    l.hMaximum = pictureWidth - l.vBarLeft;
    l.vMaximum = pictureHeight - l.hBarTop;
    // The +1 keeps every step at least 1 even when the maximum is 0 or negative; for hMaximum 155
    // the steps are 10 and 39.
    l.hSmallChange = std::abs(l.hMaximum / 16) + 1;
    l.hLargeChange = std::abs(l.hMaximum / 4) + 1;
    l.vSmallChange = std::abs(l.vMaximum / 16) + 1;
    l.vLargeChange = std::abs(l.vMaximum / 4) + 1;
    l.hBarShown = l.hBarTop < frameHeight;
    l.vBarShown = l.vBarLeft < frameWidth;
    return l;
}

std::optional<int> dragBarValue(int value, qint64 delta, int maximum) {
    const qint64 v = qint64(value) - delta;
    // Value 50 and delta -20 give 70 when the maximum is at least 70; 0 is outside the range, so
    // the bar never drags to 0.
    if (v >= 1 && v <= maximum)
        return int(v);
    return std::nullopt;
}

int dragViewOffset(int current, qint64 delta, int frameSize, int pictureSize) {
    // Returning early also keeps clamp's lower bound at or below 0, which std::clamp requires.
    if (pictureSize <= frameSize)
        return 0;
    const qint64 moved = qint64(current) + delta;
    // Frame 4000, picture 5000: the bound is -999, so current -900 moved by -200 stops at -999.
    return int(std::clamp<qint64>(moved, qint64(frameSize) - pictureSize + 1, 0));
}

} // namespace maps
