#pragma once

#include "service/Pace.h"

#include <QtPlugin>

class QWidget;

namespace review {

// What the chart plugin gives the pace chart: the view that draws a service year's bars and lines. The plugin
// (Qt Charts, which brings OpenGL) is loaded when the chart is first shown.
class PaceChartDrawer {
public:
    virtual ~PaceChartDrawer() = default;
    virtual QWidget* createView(QWidget* parent) = 0;
    // Draws service year serviceYear into a view made by createView.
    virtual void showYear(QWidget* view, int serviceYear, const service::Pace& pace) = 0;
};

} // namespace review

#define RERAVI_PACE_CHART_DRAWER_IID "reravi.PaceChartDrawer/1"
Q_DECLARE_INTERFACE(review::PaceChartDrawer, RERAVI_PACE_CHART_DRAWER_IID)
