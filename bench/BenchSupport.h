#pragma once

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <vector>

// What the benchmark programs share: medians of repeated calls, the peak memory, the application set up as
// the program sets it up, and a private copy of the large database.
namespace benchsupport {

double median(std::vector<double> values);
// Milliseconds of one call, repeated; the first runs warm the caches and are not counted.
double timeMedian(int runs, const std::function<void(int)>& call);
// The process's peak resident memory in kilobytes.
long peakKilobytes();
// Resources and fonts as main() sets them (a QApplication must exist).
void setUpApplication();
// Copies the database file of folder into dir (as VovUdid.mdb) and returns its path.
QString copyDatabase(const QString& folder, const QTemporaryDir& dir);

} // namespace benchsupport
