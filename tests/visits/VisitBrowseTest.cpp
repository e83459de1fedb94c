// Browse mode of the return-visit notebook, driven through the main window: the person list, the last-met
// filter, a person's visits and details, and the best-time chart.
#include "VisitsStarted.h"

#include "platform/PictureBox.h"
#include "platform/Twips.h"
#include "store/RecordSource.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// Pixels of one chart cell (weekday 0 = Sunday, hour row 0 = 7:00) that satisfy a test.
int pixelsInCell(const QImage& canvas, int weekday, int row, const std::function<bool(QColor)>& test) {
    const int left = platform::px(437 * (weekday + 1)) + 1, right = platform::px(437 * (weekday + 2)) - 1;
    const int top = platform::px(200 * (row + 1)) + 1, bottom = platform::px(200 * (row + 2)) - 1;
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            n += test(canvas.pixelColor(x, y)) ? 1 : 0;
    return n;
}
// Chooses a filter item as the user does.
void pickFilter(visits::ReturnVisitPage* p, int item) {
    p->Combo5->setCurrentIndex(item);
    emit p->Combo5->activated(item);
}
bool isYellow(QColor c) {
    return c == QColor(255, 255, 192);
}
bool isBlue(QColor c) {
    return c.blue() > 200 && c.red() < 120 && c.green() < 120;
}

} // namespace

class VisitBrowseTest : public QObject {
    Q_OBJECT
private slots:
    void choosingAPersonShowsVisitsDetailsAndChart() {
        VisitsStarted s(QDate(2024, 5, 10));
        s.addVisit("2024/03/02", "9:00", "Smith", "Bible study");
        s.addVisit("2024/04/10", "10:00", "田中 花子", "初回");
        s.addVisit("2024/05/01", "14:00", "田中 花子", "雑誌を渡した");
        s.addVisit("2024/05/01", "18:00", "田中 花子", "夕方にもう一度");
        s.addPerson("田中 花子", "東京都港区1-2-3", "3", "5", "猫を飼っている");
        s.open();
        visits::ReturnVisitPage* p = s.page();
        QCOMPARE(s.names(), (QStringList{"Smith", "田中 花子"}));
        QVERIFY(p->Combo5->isVisible());
        QVERIFY(!p->Frame6->isVisible());

        s.choose("田中 花子");
        QCOMPARE(VisitsStarted::items(p->List7), (QStringList{"2024/04/10", "2024/05/01", "2024/05/01"}));
        QCOMPARE(p->List7->currentRow(), 2);
        QCOMPARE(p->Text13->text(), QStringLiteral("2024/05/01 18:00 の記録\r\n夕方にもう一度"));
        QCOMPARE(p->Label18[1]->text(), QStringLiteral("東京都港区1-2-3"));
        QCOMPARE(p->Label18[3]->text(), QStringLiteral("3-5"));
        QCOMPARE(p->Text14->text(), QStringLiteral("猫を飼っている"));
        QCOMPARE(p->Frame5->title(), QStringLiteral("田中 花子"));
        // Wednesdays at 10, 14 and 18 o'clock.
        QCOMPARE(p->chartCounts()[3][3], 1);
        QCOMPARE(p->chartCounts()[3][7], 1);
        QCOMPARE(p->chartCounts()[3][11], 1);

        // Each date entry shows its own visit, also the two of one day.
        p->List7->choose(1);
        QCOMPARE(p->Text13->text(), QStringLiteral("2024/05/01 14:00 の記録\r\n雑誌を渡した"));
        p->List7->choose(2);
        QCOMPARE(p->Text13->text(), QStringLiteral("2024/05/01 18:00 の記録\r\n夕方にもう一度"));
        p->List7->choose(0);
        QCOMPARE(p->Text13->text(), QStringLiteral("2024/04/10 10:00 の記録\r\n初回"));

        // A name without a person row: empty address and territory, the placeholder notes, the caption kept,
        // the chart drawn. Chosen by a click on the list.
        QListWidgetItem* smith = p->List6->item(0);
        QTest::mouseClick(p->List6->viewport(), Qt::LeftButton, {}, p->List6->visualItemRect(smith).center());
        QCOMPARE(p->Text13->text(), QStringLiteral("2024/03/02 9:00 の記録\r\nBible study"));
        QCOMPARE(p->Label18[1]->text(), QString());
        QCOMPARE(p->Label18[3]->text(), QString());
        QCOMPARE(p->Text14->text(), QStringLiteral("情報"));
        QCOMPARE(p->Frame5->title(), QStringLiteral("田中 花子"));
        QCOMPARE(p->chartCounts()[6][2], 1); // a Saturday at 9 o'clock
        QCOMPARE(p->chartCounts()[3][7], 0);

        // While the event-enable flag is clear, a choice does nothing.
        s.form().state().eventEnable = false;
        s.choose("田中 花子");
        QCOMPARE(p->Text13->text(), QStringLiteral("2024/03/02 9:00 の記録\r\nBible study"));
        s.form().state().eventEnable = true;
    }

    void lastMetFilter_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("everyone") << 0 << QStringList{"今日",       "七日",     "八日",     "十四日",   "十五日",
                                                      "二十八日",   "二十九日", "四十五日", "四十六日", "未来",
                                                      "後から古い", "O'Brien",  "smith",    " ",        "日付なし"};
        // "Smith" is the spelling of smith's last row.
        QTest::newRow("1-7 days") << 1 << QStringList{"今日", "七日", "未来", "O'Brien", "Smith"};
        QTest::newRow("8-14 days") << 2 << QStringList{"八日", "十四日"};
        QTest::newRow("15-28 days") << 3 << QStringList{"十五日", "二十八日"};
        QTest::newRow("29-45 days") << 4 << QStringList{"二十九日", "四十五日"};
        // The last stored row decides, even when an earlier row is more recent.
        QTest::newRow("46 days and more") << 5 << QStringList{"四十六日", "後から古い"};
    }
    void lastMetFilter() {
        QFETCH(int, item);
        VisitsStarted s(QDate(2024, 5, 10));
        const std::pair<const char*, int> lastMet[] = {
            {"今日", 0},      {"七日", 7},      {"八日", 8},      {"十四日", 14},   {"十五日", 15},
            {"二十八日", 28}, {"二十九日", 29}, {"四十五日", 45}, {"四十六日", 46}, {"未来", -2}};
        for (const auto& [name, days] : lastMet) {
            s.addVisit(s.daysAgo(days + 100), "10:00", QString::fromUtf8(name));
            s.addVisit(s.daysAgo(days), "10:00", QString::fromUtf8(name));
        }
        s.addVisit(s.daysAgo(10), "10:00", "後から古い");
        s.addVisit(s.daysAgo(50), "10:00", "後から古い");
        s.addVisit(s.daysAgo(3), "10:00", "O'Brien");
        s.addVisit(s.daysAgo(60), "10:00", "smith");
        s.addVisit(s.daysAgo(2), "10:00", "Smith");
        s.addVisit(s.daysAgo(1), "10:00", QVariant()); // a visit without a name: the blank entry
        s.addVisit(s.daysAgo(1), "10:00", "日付なし");
        s.addVisit("不明", "10:00", "日付なし"); // its last date is no date
        s.open();
        visits::ReturnVisitPage* p = s.page();
        s.choose("今日");
        QVERIFY(!p->Text13->text().isEmpty());

        pickFilter(p, item);
        QTEST(s.names(), "kept");
        QCOMPARE(p->List7->count(), 0);
        QCOMPARE(p->Text13->text(), QString());
        QVERIFY(s.folder.messages.isEmpty());
        pickFilter(p, 0);
        QCOMPARE(s.names().size(), 15);
    }

    // The person list and the territory list start at their tops each time they are filled again, and an entry
    // too long for its list shows whole in its tooltip.
    void refilledListsStartAtTheTopAndLongNamesShowWhole() {
        VisitsStarted s(QDate(2024, 5, 10));
        const QString longName = QStringLiteral("寿限無寿限無五劫の擦り切れ海砂利水魚の水行末");
        s.addVisit(s.daysAgo(3), "10:00", longName);
        for (int i = 0; i < 60; ++i) {
            s.addVisit(s.daysAgo(3), "10:00", QStringLiteral("人%1").arg(i, 2, 10, QLatin1Char('0')));
            s.addMap(QString::number(i + 1));
        }
        s.open();
        visits::ReturnVisitPage* p = s.page();
        QCOMPARE(p->List6->count(), 61);
        p->List6->verticalScrollBar()->setValue(p->List6->verticalScrollBar()->maximum());
        QVERIFY(p->List6->verticalScrollBar()->value() > 0);
        pickFilter(p, 1);
        QCOMPARE(p->List6->count(), 61);
        QCOMPARE(p->List6->verticalScrollBar()->value(), 0);

        const QListWidgetItem* cut = p->List6->findItems(longName, Qt::MatchExactly).value(0);
        QVERIFY(cut);
        p->List6->scrollToItem(cut);
        QCOMPARE(p->List6->toolTipAt(p->List6->visualItemRect(cut).center()), longName);
        const QListWidgetItem* whole = p->List6->findItems(QStringLiteral("人00"), Qt::MatchExactly).value(0);
        QVERIFY(whole);
        p->List6->scrollToItem(whole);
        QCOMPARE(p->List6->toolTipAt(p->List6->visualItemRect(whole).center()), QString());

        QTest::mouseClick(p->Option3[1], Qt::LeftButton);
        QCOMPARE(p->List8[0]->count(), 60);
        p->List8[0]->verticalScrollBar()->setValue(p->List8[0]->verticalScrollBar()->maximum());
        QVERIFY(p->List8[0]->verticalScrollBar()->value() > 0);
        QTest::mouseClick(p->Option3[0], Qt::LeftButton);
        QTest::mouseClick(p->Option3[1], Qt::LeftButton);
        QCOMPARE(p->List8[0]->verticalScrollBar()->value(), 0);
    }

    void anUnreadableLogLeavesTheListsAsTheyWere() {
        VisitsStarted s(QDate(2024, 5, 10));
        s.addVisit(s.daysAgo(3), "10:00", "中村");
        s.open();
        visits::ReturnVisitPage* p = s.page();
        {
            Probe probe(s.path());
            probe.exec(QStringLiteral("ALTER TABLE 再訪問の記録 RENAME TO 退避"));
        }
        pickFilter(p, 2);
        QCOMPARE(s.names(), QStringList{"中村"});
        QCOMPARE(s.folder.messages.size(), 1);
        QVERIFY(s.folder.messages[0].text.contains(QStringLiteral("再訪問の記録")));
        QVERIFY(s.form().state().eventEnable);
        Probe(s.path()).exec(QStringLiteral("ALTER TABLE 退避 RENAME TO 再訪問の記録"));
        pickFilter(p, 2);
        QCOMPARE(s.names(), QStringList{});
    }

    void chartCellsHoldTheirCounts() {
        VisitsStarted s(QDate(2004, 9, 30));
        for (const auto& [date, time] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"2004/09/12", "7:00"},  // Sunday 7:00: top-left cell
                 {"2004/09/18", "21:00"}, // Saturday 21:00: bottom-right cell
                 {"2004/09/15", "14:00"}, // two on Wednesday at 14:00
                 {"2004/09/22", "14:00"},
                 {"2004/09/15", "14:30"},  // off the chart
                 {"2004/02/30", "10:00"},  // no such date
                 {"2004/09/16", "22:00"}}) // off the chart
            s.addVisit(QString::fromLatin1(date), QString::fromLatin1(time), "佐藤");
        s.open();
        s.choose("佐藤");
        visits::ReturnVisitPage* p = s.page();
        visits::ChartCounts expected{};
        expected[0][0] = 1;
        expected[6][14] = 1;
        expected[3][7] = 2;
        QCOMPARE(p->chartCounts(), expected);

        const QImage canvas = p->Picture5->canvas();
        QCOMPARE(canvas.size(), QSize(platform::px(3495), platform::px(3210)));
        for (int w = 0; w < 7; ++w) {
            for (int r = 0; r < visits::ChartHours; ++r) {
                const bool counted = expected[w][r] > 0;
                QCOMPARE(pixelsInCell(canvas, w, r, isYellow) > 0, counted);
                // A bold blue count sits inside its own cell; the light-grey zeros elsewhere.
                QCOMPARE(pixelsInCell(canvas, w, r, isBlue) > 0, counted);
            }
        }
        QCOMPARE(canvas.pixelColor(5, 5), QColor(Qt::white));
        QCOMPARE(p->Picture5->toolTip(), QStringLiteral("会える確立の高い曜日と時間"));
    }
};

RERAVI_TEST_MAIN(VisitBrowseTest)
#include "VisitBrowseTest.moc"
