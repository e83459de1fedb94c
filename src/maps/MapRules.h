#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace maps {

// The rules of the territory maps, apart from any widget: which picture a 区域 row names, where a double-click
// lands, how the scroll bars fit a picture and how far a drag may move it. Positions are in twips and 64-bit,
// so a whole map of any size can be measured without overflow.

// The whole map's file in the folder of map pictures.
QString wholeMapFileName();
// Whether a file name is the whole map's (0.jpg, in any letter case).
bool isWholeMapName(const QString& name);

// Whether a field's value stands for "no text": null, empty, or nothing but blanks (" " is how the program
// writes an empty field).
bool isNoText(const QVariant& value);

// The picture file of a 区域 row: its ファイル when the row names one, else its 番号1 followed by ".jpg". Empty
// when the row has neither, so nothing is loaded.
QString territoryFileName(const QVariant& number, const QVariant& file);

// Whether a name may be looked up inside the map folder: a plain file name, with no path separator and not
// "." or "..", so a name typed into a row can never reach a file outside that folder. Dots inside a name
// ("map..v2.jpg") are part of it.
bool isPlainFileName(const QString& name);

// The numeric value of a 番号1 text (full-width digits read as digits); 0 for a text that is not a number.
double mapNumberValue(const QVariant& number);
// A map number written as the file name and the title use it: plain decimal, no leading zeros or blanks.
QString mapNumberText(double number);

// The entry of the map list for a 番号1 value: its text, or " " for none.
QString listEntry(const QVariant& number);

// The titles of the map notebook.
QString wholeMapTitle();
QString mapIndexTitle();
// A territory map opened from the list: "－<entry>番" without a file name, "－<file>　　　<entry>" with one.
QString listedMapTitle(const QString& entry, const QString& file);
// A territory map opened by a double-click on the whole map.
QString numberedMapTitle(const QString& number);

// A row of 区域 as the double-click sees it: the map number and the rectangle (left, top, width, height).
struct Region {
    QVariant number;
    qint64 x1 = 0;
    qint64 y1 = 0;
    qint64 x2 = 0;
    qint64 y2 = 0;
};
// A stored coordinate: null, or anything that is not a whole number, counts as 0.
qint64 coordinate(const QVariant& value);
// Strictly inside: X1 < x < X1 + X2 and Y1 < y < Y1 + Y2; the border does not count.
bool regionContains(const Region& region, qint64 x, qint64 y);
// The first region in table order that contains the point, or -1.
int regionAt(const std::vector<Region>& regions, qint64 x, qint64 y);

// Where the scroll bars of the map go for a picture in a frame (all in twips). A bar placed at the frame's
// edge (top = frame height, left = frame width) lies outside it and is not seen.
struct MapLayout {
    int hBarTop = 0; // the horizontal bar: left 0, this top, hBarWidth wide
    int hBarWidth = 0;
    int vBarLeft = 0; // the vertical bar: top 0, this left, vBarHeight high
    int vBarHeight = 0;
    int hMaximum = 0; // picture width - vBarLeft; 0 or less when there is nothing to scroll
    int vMaximum = 0; // picture height - hBarTop
    int hSmallChange = 1;
    int hLargeChange = 1;
    int vSmallChange = 1;
    int vLargeChange = 1;
    bool hBarShown = false;
    bool vBarShown = false;
};
MapLayout layOutMap(int frameWidth, int frameHeight, int pictureWidth, int pictureHeight, int hBarHeight,
                    int vBarWidth);

// A bar's value after the pointer moved by delta from the press point while dragging: value - delta, when it
// lies within 1 .. maximum; otherwise the bar stays (nothing).
std::optional<int> dragBarValue(int value, qint64 delta, int maximum);

// The left (or top) of a picture dragged inside a frame without scroll bars: the current left moved by delta,
// kept between frameSize - pictureSize + 1 and 0; 0 for a picture no larger than the frame.
int dragViewOffset(int current, qint64 delta, int frameSize, int pictureSize);

} // namespace maps
