// The chart plugin: the pace chart drawn with Qt Charts, loaded when the chart is first shown (PaceChart.cpp).
#include "review/PaceChartDrawer.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

namespace review {

namespace {

// The months as the axis names them (its title says 月); narrow enough for twelve in the notebook's width.
const QStringList MonthNames{"9", "10", "11", "12", "1", "2", "3", "4", "5", "6", "7", "8"};

// Declared with the interface's IID and Q_INTERFACES, so the plugin loader can find it and
// qobject_cast in PaceChart can reach it as a PaceChartDrawer.
class ChartsDrawer : public QObject, public PaceChartDrawer {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID RERAVI_PACE_CHART_DRAWER_IID)
    Q_INTERFACES(review::PaceChartDrawer)
public:
    QWidget* createView(QWidget* parent) override {
        auto* view = new QChartView(parent);
        view->setObjectName(QStringLiteral("PaceChartView"));
        view->setRenderHint(QPainter::Antialiasing);
        return view;
    }

    void showYear(QWidget* widget, int serviceYear, const service::Pace& pace) override {
        // A widget that is not a chart view is ignored, so only views made by createView are drawn
        // into.
        auto* view = qobject_cast<QChartView*>(widget);
        if (!view)
            return;
        // A new chart is built on every call and replaces the old one wholesale below, so no
        // series from the previous year remain.
        auto* chart = new QChart;
        chart->setTitle(QStringLiteral("%1奉仕年度（%2年9月－%1年8月）").arg(serviceYear).arg(serviceYear - 1));
        chart->legend()->setAlignment(Qt::AlignBottom);

        auto* monthly = new QBarSet(QStringLiteral("月の時間"));
        monthly->setColor(QColor(120, 170, 225));
        monthly->setSelectedColor(QColor(240, 150, 60));
        // There are always twelve bars, to match the twelve category names. Months past
        // monthsShown get 0.
        for (int m = 0; m < 12; ++m)
            *monthly << (m < pace.monthsShown ? pace.hours[m] : 0.0);
        // The current month's bar takes the selected colour, and the axis title below names that
        // colour only when there is a current month.
        if (pace.currentMonth >= 0)
            monthly->selectBar(pace.currentMonth);
        auto* bars = new QBarSeries;
        bars->append(monthly);

        auto* soFar = new QLineSeries;
        soFar->setName(QStringLiteral("累計"));
        soFar->setPen(QPen(QColor(30, 80, 160), 2.5));
        // The cumulative line stops at the last month shown. Its x values 0 … 11 fall on the bar
        // categories.
        for (int m = 0; m < pace.monthsShown; ++m)
            soFar->append(m, pace.cumulative[m]);
        auto* goalLine = new QLineSeries;
        goalLine->setName(QStringLiteral("目標のペース"));
        goalLine->setPen(QPen(QColor(200, 60, 60), 2, Qt::DashLine));
        // Without a goal the goal series is still added, but it has no points.
        if (pace.goal > 0)
            for (int m = 0; m < 12; ++m)
                goalLine->append(m, pace.goalPace[m]);

        chart->addSeries(bars);
        chart->addSeries(soFar);
        chart->addSeries(goalLine);
        auto* months = new QBarCategoryAxis;
        months->setTitleText(pace.currentMonth >= 0 ? QStringLiteral("月（今月はだいだい色）") : QStringLiteral("月"));
        months->append(MonthNames);
        auto* hours = new QValueAxis;
        hours->setTitleText(QStringLiteral("時間"));
        hours->setLabelFormat(QStringLiteral("%d"));
        // The axis top is the largest of 10 hours, the goal and every cumulative value. With goal
        // 600 and cumulative values up to 420, the top is 600, the range becomes 0 … 630, and
        // applyNiceNumbers rounds it to even ticks.
        double top = std::max({double(pace.goal), pace.cumulative[11], 10.0});
        for (int m = 0; m < 12; ++m)
            top = std::max(top, pace.cumulative[m]);
        hours->setRange(0, top * 1.05);
        hours->applyNiceNumbers();
        chart->addAxis(months, Qt::AlignBottom);
        chart->addAxis(hours, Qt::AlignLeft);
        // Every series is attached to both axes, so the bars and lines share one scale.
        for (QAbstractSeries* series : chart->series()) {
            series->attachAxis(months);
            series->attachAxis(hours);
        }

        // The old chart is taken before setChart and deleted only after the view holds the new
        // one, so the view never points at a deleted chart.
        QChart* old = view->chart();
        view->setChart(chart);
        delete old;
    }
};

} // namespace

} // namespace review

#include "PaceChartDrawer.moc"
