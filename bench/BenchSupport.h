#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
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

// Writes a whole map of the given size as a scan of a paper map looks to the decoder (grain and all).
bool writeWholeMap(const QString& path, const QSize& size);

// CPU time (user and system) and peak resident memory of one whole process, as /usr/bin/time -v reports them
// (the same resource usage, without rounding CPU time to hundredths of a second).
struct StartFigures {
    bool ok = false;
    double cpuMs = 0;
    long peakKilobytes = 0;
};
StartFigures measureStart(const QString& program, const QStringList& arguments = {});

} // namespace benchsupport
