#include "maps/MapPage.h"

#include "binding/StoreGuard.h"
#include "maps/HandPointers.h"
#include "maps/MapPicture.h"
#include "maps/MapRules.h"
#include "platform/ImageBox.h"
#include "platform/ListBox.h"
#include "platform/Panel.h"
#include "platform/Twips.h"
#include "store/DirectUse.h"
#include "store/Schema.h"
#include "store/SharedState.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

using platform::px;
using platform::twips;
using platform::twRect;

namespace maps {

namespace {

// The whole map opens this far into the picture.
constexpr int WholeMapStartLeft = 5000;

// One notch of the wheel scrolls the map this far (80 pixels).
constexpr int WheelNotch = 1200;

// The panel of buttons and coordinates, at the frame's top right (twips).
constexpr int ToolsWidth = 2040;
constexpr int ToolsHeight = 1860;        // with the coordinates
constexpr int ToolsHeightButtons = 1140; // the buttons alone
constexpr int ToolsMargin = 120;
constexpr int ButtonLeft = 240;
constexpr int ButtonWidth = 1560;
constexpr int ButtonHeight = 420;
constexpr int ButtonTops[2] = {120, 600};
constexpr int CoordinateTops[2] = {1140, 1440};
constexpr int CoordinateHeight = 300;

// What the empty notebook says: where the whole map goes, or that the one there cannot be read.
const QString NoWholeMap = QStringLiteral("全体地図がまだありません。\n"
                                          "プログラムのフォルダーに「地図」というフォルダーを作り、\n"
                                          "全体地図を「0.jpg」という名前で入れてください。\n"
                                          "（くわしくは、ヘルプ（F1）の「区域地図」をごらんください）");
const QString UnreadableWholeMap = QStringLiteral("全体地図「0.jpg」を読み込めません。\n"
                                                  "画像が壊れているか、途中で切れているか、"
                                                  "JPEG の画像ではないようです。\n"
                                                  "「地図」フォルダーの「0.jpg」を、"
                                                  "開ける JPEG の画像に入れ替えてください。");

} // namespace

MapPage::MapPage(store::SharedState& state, QWidget* parent) : QFrame(parent), m_state(state) {
    setObjectName(QStringLiteral("Frame3(4)"));
    setGeometry(twRect(1440, 960, 9375, 6495));

    Picture8 = new MapPicture(this);
    Picture8->setObjectName(QStringLiteral("Picture8"));
    connect(Picture8, &MapPicture::mouseDown, this,
            [this](Qt::MouseButton button, qint64 x, qint64 y) { Picture8_MouseDown(button, x, y); });
    connect(Picture8, &MapPicture::mouseMove, this, [this](Qt::MouseButtons buttons, qint64 x, qint64 y) {
        // A release the picture never saw (another window took the pointer) ends the drag all the same.
        if (m_dragging && !(buttons & Qt::LeftButton))
            Picture8_MouseUp();
        Picture8_MouseMove(x, y);
    });
    connect(Picture8, &MapPicture::mouseUp, this, [this](Qt::MouseButton, qint64, qint64) { Picture8_MouseUp(); });
    connect(Picture8, &MapPicture::doubleClicked, this, [this] { Picture8_DblClick(); });
    connect(Picture8, &MapPicture::wheelTurned, this, [this](int across, int down) { Picture8_Wheel(across, down); });

    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    VScroll2 = new QScrollBar(Qt::Vertical, this);
    VScroll2->setObjectName(QStringLiteral("VScroll2"));
    for (QScrollBar* bar : {HScroll1, VScroll2}) {
        bar->setRange(0, 0);
        bar->hide();
    }
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(VScroll2, &QScrollBar::valueChanged, this, [this] { VScroll2_Change(); });

    List9 = new platform::ListBox(this);
    List9->setObjectName(QStringLiteral("List9"));
    // Entries run down and on in columns, so a long list of short numbers fills the page instead of one edge.
    List9->setFlow(QListView::TopToBottom);
    List9->setWrapping(true);
    List9->setResizeMode(QListView::Adjust);
    QFont listFont = List9->font();
    listFont.setPointSizeF(listFont.pointSizeF() + 2);
    List9->setFont(listFont);
    List9->hide();
    connect(List9, &platform::ListBox::clicked, this, [this] { List9_Click(); });

    emptyHint = new QLabel(this);
    emptyHint->setObjectName(QStringLiteral("mapHint"));
    emptyHint->setWordWrap(true);
    emptyHint->setAlignment(Qt::AlignCenter);
    emptyHint->setText(NoWholeMap);
    emptyHint->setStyleSheet(QStringLiteral("color: rgb(60, 70, 90);"));
    emptyHint->hide();

    auto* panel = new platform::Panel(this);
    // The panel's own background: moving over it takes the highlight off the buttons.
    connect(panel, &platform::Panel::mouseMoved, this, [this] { Shape2->hide(); });
    tools = panel;
    tools->setObjectName(QStringLiteral("mapTools"));
    tools->setStyleSheet(QStringLiteral("QFrame#mapTools { background: rgba(255, 255, 255, 215); "
                                        "border: 1px solid rgb(150, 165, 190); border-radius: 6px; }"));

    Shape2 = new QFrame(tools);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setStyleSheet(QStringLiteral("QFrame { border: 1px solid rgb(90, 120, 170); border-radius: 6px; "
                                         "background: rgba(190, 215, 245, 200); }"));
    Shape2->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shape2->hide();

    static const char* const buttonIcons[2] = {":/images/icon4.png", ":/images/icon5.png"};
    static const char16_t* const buttonCaptions[2] = {u"全体地図へ", u"索引へ"};
    for (int i = 0; i < 2; ++i) {
        Image2[i] = new platform::ImageBox(tools);
        Image2[i]->setObjectName(QStringLiteral("Image2(%1)").arg(i));
        Image2[i]->setGeometry(twRect(ButtonLeft, ButtonTops[i], ButtonWidth, ButtonHeight));
        Image2[i]->setTextFormat(Qt::RichText);
        Image2[i]->setText(QStringLiteral("<img src=\"%1\" width=\"18\" height=\"18\" style=\"vertical-align: "
                                          "middle\">&nbsp;%2")
                               .arg(QLatin1String(buttonIcons[i]), QString::fromUtf16(buttonCaptions[i])));
        Image2[i]->setCursor(Qt::PointingHandCursor);
        connect(Image2[i], &platform::ImageBox::clicked, this, [this, i] { Image2_Click(i); });
        connect(Image2[i], &platform::ImageBox::mouseMoved, this, [this, i] { Image2_MouseMove(i); });
    }

    static const char* const axes[2] = {"X", "Y"};
    for (int i = 0; i < 2; ++i) {
        Label20[i] = new QLabel(tools);
        Label20[i]->setObjectName(QStringLiteral("Label20(%1)").arg(i));
        Label20[i]->setGeometry(twRect(ButtonLeft, CoordinateTops[i], ButtonWidth, CoordinateHeight));
        Label20[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label20[i]->setContentsMargins(px(360), 0, px(60), 0);
        // The label's text is the bare number, as the 区域 grid wants it typed; the axis stands beside it.
        auto* axis = new QLabel(QLatin1String(axes[i]), Label20[i]);
        axis->setGeometry(twRect(60, 0, 300, CoordinateHeight));
        axis->setStyleSheet(QStringLiteral("color: rgb(110, 120, 140); font-weight: bold;"));
        Label20[i]->hide();
    }
    // The panel shrinks to the buttons while the coordinates are hidden, whoever hides them.
    Label20[0]->installEventFilter(this);
    tools->resize(px(ToolsWidth), px(ToolsHeightButtons));

    // The hand pointers, kept as pictures as the pointer shapes of the map.
    for (int i = 0; i < 2; ++i) {
        Image6[i] = new platform::ImageBox(this);
        Image6[i]->setObjectName(QStringLiteral("Image6(%1)").arg(i));
        Image6[i]->setPixmap(handPicture(i == 1));
        Image6[i]->hide();
    }
    m_openHand = handPointer(false);
    m_closedHand = handPointer(true);
    showHand(false);

    placeTools();
}

QString MapPage::databasePath() const {
    return store::databasePath();
}

bool MapPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label20[0] && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        tools->resize(px(ToolsWidth), px(event->type() == QEvent::ShowToParent ? ToolsHeight : ToolsHeightButtons));
    return QFrame::eventFilter(watched, event);
}

void MapPage::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    placeTools();
}

void MapPage::placeTools() {
    // Top right, left of the vertical bar, where it covers neither the list's entries nor the map's corner.
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    tools->move(width() - barWidth - px(ToolsMargin) - tools->width(), px(ToolsMargin));
    emptyHint->setGeometry(px(240), px(240), qMax(1, width() - px(480)), qMax(1, height() - px(480)));
    tools->raise();
}

void MapPage::updateHint() {
    const bool empty = !Picture8->hasPicture() && !List9->isVisible();
    // A whole map that is there and cannot be read is not missing: the hint says which it is.
    if (empty)
        emptyHint->setText(findMapFile(wholeMapFileName()).isEmpty() ? NoWholeMap : UnreadableWholeMap);
    emptyHint->setVisible(empty);
    if (emptyHint->isVisible())
        emptyHint->raise();
    tools->raise();
}

bool MapPage::loadPicture(const QString& name) {
    const QString path = findMapFile(name);
    if (path.isEmpty())
        return false;
    QImage picture;
    if (isWholeMapName(name)) {
        // The whole map is decoded when it is first opened, not at start: a large scan takes a moment then,
        // and the pointer shows it is busy.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        picture = m_wholeMapCache.load(path);
    } else {
        picture = readMapPicture(path);
    }
    if (picture.isNull())
        return false;
    Picture8->setPicture(picture);
    return true;
}

void MapPage::showWholeMapState(bool on) {
    m_wholeMap = on;
    Label20[0]->setVisible(on);
    Label20[1]->setVisible(on);
}

void MapPage::LoadIndexMapAtStart() {
    // The whole map is not decoded here: most days it is never opened, and a scanned map of 8,000 × 6,000
    // pixels holds 192 MB decoded. The map notebook decodes it when it is opened.
    Picture8->moveTwips(0, 0);
}

// ---------------------------------------------------------------------------------------------------------
// The whole map and the map list

void MapPage::Image2_Click(int index) {
    if (index == 1) {
        emit mapIndexRequested();
        return;
    }
    if (index != 0)
        return;
    emit titleChanged(wholeMapTitle());
    List9->hide();
    Picture8->show();
    if (loadPicture(wholeMapFileName())) {
        showWholeMapState(true);
        Picture8->moveTwips(-WholeMapStartLeft, 0);
    }
    // The bars follow the picture now shown, whatever it was before.
    LayOutMap();
}

void MapPage::Image2_MouseMove(int index) {
    if (index < 0 || index > 1 || !Shape2->isHidden())
        return;
    Shape2->setGeometry(twRect(ButtonLeft, ButtonTops[index], ButtonWidth, ButtonHeight));
    Shape2->show();
    Shape2->stackUnder(Image2[0]);
}

void MapPage::FillMapList() {
    m_state.eventEnable = false;
    const auto enable = qScopeGuard([this] { m_state.eventEnable = true; });
    const QSignalBlocker blocker(List9);
    List9->clear();
    m_listed.clear();
    // Read straight from the file: walking Data4 would show every row in the controls bound to it. A file that
    // cannot be read leaves the list empty, after saying why.
    binding::guarded([&] {
        const std::vector<QVariantList> rows =
            store::selectRows(databasePath(), QStringLiteral("SELECT 番号1, ファイル FROM 区域 ORDER BY ID"));
        m_listed.reserve(rows.size());
        for (const QVariantList& row : rows) {
            m_listed.push_back({row.value(0), row.value(1)});
            List9->addItem(listEntry(row.value(0)));
        }
    });
    // Columns as wide as the longest entry, with room between them.
    const QFontMetrics metrics(List9->font());
    int widest = px(1200);
    for (int i = 0; i < List9->count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(List9->item(i)->text()) + px(480));
    List9->setGridSize(QSize(widest, metrics.height() + px(90)));
}

void MapPage::showMapList(int width, int height) {
    Picture8->hide();
    HScroll1->hide();
    VScroll2->hide();
    // The list is asked 50 twips taller than the frame holding it; kept inside, its lower edge stays in view. It
    // keeps left of the panel of buttons, so no column of entries lies under the panel.
    const int besideTools = int(twips(tools->x())) - ToolsMargin;
    List9->setGeometry(twRect(0, 0, std::max(0, std::min({width, int(twips(this->width())), besideTools})),
                              qMin(height, int(twips(this->height())))));
    List9->show();
    List9->lower();
    updateHint();
}

void MapPage::List9_Click() {
    m_wholeMap = false;
    Label20[0]->hide();
    Label20[1]->hide();
    const int row = List9->currentRow();
    if (row >= 0 && row < int(m_listed.size())) {
        const ListedMap& map = m_listed[size_t(row)];
        const QString name = territoryFileName(map.number, map.file);
        // A missing picture, or one that cannot be decoded, loads nothing and the list stays.
        if (!name.isEmpty() && loadPicture(name)) {
            Picture8->show();
            List9->hide();
            const QString entry = List9->item(row)->text();
            emit titleChanged(listedMapTitle(entry, isNoText(map.file) ? QString() : map.file.toString()));
            if (isWholeMapName(name)) {
                showWholeMapState(true);
                Picture8->moveTwips(-WholeMapStartLeft, 0);
            } else {
                Picture8->moveTwips(0, 0);
            }
        }
    }
    LayOutMap();
}

void MapPage::OpenRegionAt(qint64 x, qint64 y) {
    if (m_wholeMap) {
        binding::guarded([&] {
            // Read straight from the file, in table order: walking Data4 would show each row in its controls.
            const std::vector<QVariantList> rows =
                store::selectRows(databasePath(), QStringLiteral("SELECT 番号1, X1, Y1, X2, Y2 FROM 区域 ORDER BY ID"));
            std::vector<Region> regions;
            regions.reserve(rows.size());
            for (const QVariantList& row : rows)
                regions.push_back({row.value(0), coordinate(row.value(1)), coordinate(row.value(2)),
                                   coordinate(row.value(3)), coordinate(row.value(4))});
            const int hit = regionAt(regions, x, y);
            const double number = hit < 0 ? 0 : mapNumberValue(regions[size_t(hit)].number);
            if (number == 0)
                return;
            const QString text = mapNumberText(number);
            // The whole map stays as it was, double-clicks and all, when the territory's picture is missing.
            if (!loadPicture(text + QStringLiteral(".jpg")))
                return;
            showWholeMapState(false);
            emit titleChanged(numberedMapTitle(text));
            Picture8->moveTwips(0, 0);
        });
    }
    LayOutMap();
}

// ---------------------------------------------------------------------------------------------------------
// Scrolling and dragging

void MapPage::LayOutMap() {
    const int barHeight = int(twips(HScroll1->sizeHint().height()));
    const int barWidth = int(twips(VScroll2->sizeHint().width()));
    const MapLayout l = layOutMap(int(twips(width())), int(twips(height())), Picture8->twipsWidth(),
                                  Picture8->twipsHeight(), barHeight, barWidth);
    HScroll1->setGeometry(twRect(0, l.hBarTop, l.hBarWidth, barHeight));
    VScroll2->setGeometry(twRect(l.vBarLeft, 0, barWidth, l.vBarHeight));
    m_maximumH = l.hMaximum;
    m_maximumV = l.vMaximum;

    // The bars take up where the picture stands, so the first drag or scroll goes on from there.
    const int left = qBound(0, -Picture8->twipsLeft(), qMax(0, l.hMaximum));
    const int top = qBound(0, -Picture8->twipsTop(), qMax(0, l.vMaximum));
    {
        const QSignalBlocker h(HScroll1);
        const QSignalBlocker v(VScroll2);
        HScroll1->setRange(0, qMax(0, l.hMaximum));
        HScroll1->setSingleStep(l.hSmallChange);
        HScroll1->setPageStep(l.hLargeChange);
        HScroll1->setValue(left);
        VScroll2->setRange(0, qMax(0, l.vMaximum));
        VScroll2->setSingleStep(l.vSmallChange);
        VScroll2->setPageStep(l.vLargeChange);
        VScroll2->setValue(top);
    }
    Picture8->moveTwips(-left, -top);
    const bool pictureShown = !Picture8->isHidden();
    HScroll1->setVisible(pictureShown && l.hBarShown);
    VScroll2->setVisible(pictureShown && l.vBarShown);
    HScroll1->raise();
    VScroll2->raise();
    m_dragging = false;
    updateHint();
}

void MapPage::HScroll1_Change() {
    Picture8->moveTwips(-HScroll1->value(), Picture8->twipsTop());
}

void MapPage::VScroll2_Change() {
    Picture8->moveTwips(Picture8->twipsLeft(), -VScroll2->value());
}

void MapPage::Picture8_MouseDown(Qt::MouseButton button, qint64 x, qint64 y) {
    if (button != Qt::LeftButton)
        return;
    showHand(true);
    m_pressX = x;
    m_pressY = y;
    m_dragging = true;
}

void MapPage::Picture8_MouseMove(qint64 x, qint64 y) {
    if (!m_dragging) {
        showHand(false);
        Label20[0]->setText(QString::number(x));
        Label20[1]->setText(QString::number(y));
        return;
    }
    if (x == m_pressX && y == m_pressY)
        return;
    if (const auto v = dragBarValue(HScroll1->value(), x - m_pressX, m_maximumH))
        HScroll1->setValue(*v);
    if (const auto v = dragBarValue(VScroll2->value(), y - m_pressY, m_maximumV))
        VScroll2->setValue(*v);
}

void MapPage::Picture8_MouseUp() {
    m_dragging = false;
    showHand(false);
}

void MapPage::showHand(bool closed) {
    if (closed == m_closedHandShown && Picture8->testAttribute(Qt::WA_SetCursor))
        return;
    m_closedHandShown = closed;
    Picture8->setCursor(closed ? m_closedHand : m_openHand);
}

void MapPage::Picture8_Wheel(int across, int down) {
    // A bar that is not shown has nothing to scroll; the bars keep their values within their range.
    if (HScroll1->isVisible() && across != 0)
        HScroll1->setValue(HScroll1->value() - across * WheelNotch / 120);
    if (VScroll2->isVisible() && down != 0)
        VScroll2->setValue(VScroll2->value() - down * WheelNotch / 120);
}

void MapPage::Picture8_DblClick() {
    OpenRegionAt(m_pressX, m_pressY);
}

} // namespace maps
