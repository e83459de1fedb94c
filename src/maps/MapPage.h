#pragma once

#include "maps/MapFiles.h"

#include <QCursor>
#include <QFrame>
#include <array>

class QLabel;
class QScrollBar;

namespace platform {
class ImageBox;
class ListBox;
} // namespace platform

namespace store {
struct SharedState;
}

namespace maps {

class MapPicture;

// The territory-map notebook (Frame3(4)): the map picture Picture8 with its scroll bars, the map list List9,
// the buttons "全体地図へ" and "索引へ", the coordinate labels and the hand pointers. The whole map 地図/0.jpg
// leads to the territory maps by double-clicks on the rectangles of 区域; the list opens any map directly.
class MapPage : public QFrame {
    Q_OBJECT
public:
    explicit MapPage(store::SharedState& state, QWidget* parent = nullptr);

    // Start-up: readies the whole map, when there is one, to be shown from the picture's top-left corner.
    void LoadIndexMapAtStart();

    // 0 shows the whole map; 1 asks for the map index (mapIndexRequested), which the main window opens.
    void Image2_Click(int index);
    void Image2_MouseMove(int index);
    // Fills the map list with the 番号1 of every 区域 row, in table order.
    void FillMapList();
    void List9_Click();
    // The double-click lookup on the whole map: opens the territory map whose rectangle holds the point.
    void OpenRegionAt(qint64 x, qint64 y);
    // Fits the scroll bars to the picture and the frame, and keeps the picture where the bars say.
    void LayOutMap();
    // The map index: the picture makes room for the list, sized as given (twips).
    void showMapList(int width, int height);

    void Picture8_MouseDown(Qt::MouseButton button, qint64 x, qint64 y);
    void Picture8_MouseMove(qint64 x, qint64 y);
    void Picture8_MouseUp();
    void Picture8_DblClick();
    // The wheel scrolls the map through its bars: down (and with Shift, across).
    void Picture8_Wheel(int across, int down);
    void HScroll1_Change();
    void VScroll2_Change();

    // While set, the whole map is shown and double-clicks open territory maps.
    bool showsWholeMap() const { return m_wholeMap; }
    bool isDragging() const { return m_dragging; }

    MapPicture* Picture8 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QScrollBar* VScroll2 = nullptr;
    platform::ListBox* List9 = nullptr;
    std::array<platform::ImageBox*, 2> Image2{};
    std::array<QLabel*, 2> Label20{};
    std::array<platform::ImageBox*, 2> Image6{}; // open hand, closed hand
    QFrame* Shape2 = nullptr;
    QFrame* tools = nullptr;     // the panel holding the buttons and the coordinate labels
    QLabel* emptyHint = nullptr; // shown while there is no map to show

signals:
    void titleChanged(const QString& title);
    void mapIndexRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct ListedMap {
        QVariant number;
        QVariant file;
    };

    // Shows a picture file of the map folder; false when it is missing or cannot be decoded.
    bool loadPicture(const QString& name);
    void showWholeMapState(bool on);
    void placeTools();
    void updateHint();
    void showHand(bool closed);
    QString databasePath() const;

    store::SharedState& m_state;
    bool m_wholeMap = false;
    bool m_dragging = false;
    QCursor m_openHand;
    QCursor m_closedHand;
    bool m_closedHandShown = false;
    qint64 m_pressX = 0;
    qint64 m_pressY = 0;
    int m_maximumH = 0;
    int m_maximumV = 0;
    std::vector<ListedMap> m_listed; // the rows List9 was filled from, entry i from row i
    PictureCache m_wholeMapCache;
};

} // namespace maps
