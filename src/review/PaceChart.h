#pragma once

#include "service/Pace.h"

#include <QWidget>

class QLabel;

namespace review {

// The service-year pace chart of the review notebook: each month's hours as bars (today's month marked), the
// hours so far as a line, the goal's pace as a second line, and one line below saying where the year stands.
class PaceChart : public QWidget {
    Q_OBJECT
public:
    explicit PaceChart(QWidget* parent = nullptr);

    void showYear(int serviceYear, const service::Pace& pace);

    // The chart's view, made when a year is first shown; nullptr before.
    QWidget* chartView() const { return m_view; }
    QLabel* PaceSummary = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_view = nullptr;
};

} // namespace review
