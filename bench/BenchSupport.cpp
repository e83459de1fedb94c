#include "BenchSupport.h"

#include "platform/Application.h"
#include "store/Schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>

namespace benchsupport {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double timeMedian(int runs, const std::function<void(int)>& call) {
    for (int i = 0; i < 3; ++i)
        call(i);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        call(i);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

long peakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

void setUpApplication() {
    platform::setUpApplication();
}

QString copyDatabase(const QString& folder, const QTemporaryDir& dir) {
    const QString target = dir.filePath(store::DatabaseFileName);
    QFile::remove(target);
    QFile::copy(QDir(folder).filePath(store::DatabaseFileName), target);
    return target;
}

} // namespace benchsupport
