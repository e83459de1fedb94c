#include "review/PaceChart.h"

#include "platform/Plugins.h"
#include "review/PaceChartDrawer.h"

#include <QLabel>
#include <algorithm>

namespace review {

namespace {
constexpr int SummaryHeight = 40;

PaceChartDrawer* drawer() {
    static PaceChartDrawer* const loaded =
        qobject_cast<PaceChartDrawer*>(platform::loadPlugin(QStringLiteral("reravi_charts")));
    return loaded;
}
} // namespace

PaceChart::PaceChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaceChart"));
    PaceSummary = new QLabel(this);
    PaceSummary->setObjectName(QStringLiteral("PaceSummary"));
    PaceSummary->setAlignment(Qt::AlignCenter);
    PaceSummary->setWordWrap(true);
    QFont bold = PaceSummary->font();
    bold.setBold(true);
    PaceSummary->setFont(bold);
}

void PaceChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_view)
        m_view->setGeometry(0, 0, width(), std::max(0, height() - SummaryHeight));
    PaceSummary->setGeometry(0, height() - SummaryHeight, width(), SummaryHeight);
}

void PaceChart::showYear(int serviceYear, const service::Pace& pace) {
    // The chart's view is made the first time a year is shown, with the chart plugin; without the plugin the
    // line below still says where the year stands.
    if (!m_view) {
        if (PaceChartDrawer* charts = drawer()) {
            m_view = charts->createView(this);
            m_view->setGeometry(0, 0, width(), std::max(0, height() - SummaryHeight));
            m_view->show();
        }
    }
    if (m_view)
        drawer()->showYear(m_view, serviceYear, pace);
    PaceSummary->setText(service::paceSummary(pace));
}

} // namespace review
