/*
 * Shared helpers for the benchmark programs. timeMedian makes three untimed calls, then times each
 * run and hands the list to median. peakKilobytes reads the process's peak resident memory from
 * /proc/self/status. copyDatabase puts a private copy of the database into a temporary folder.
 * writeWholeMap draws a JPEG that looks like a scanned paper map. measureStart runs a program
 * through the wholeprocess launcher and reads the CPU time and peak memory that the launcher
 * prints. The functions share no state.
 */
#include "BenchSupport.h"

#include "platform/Application.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <algorithm>

namespace benchsupport {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // With an even count this takes the upper of the two middle values: {1, 2, 3, 4} gives index
    // 2, so 3. An empty list gives 0.
    return values.empty() ? 0 : values[values.size() / 2];
}

double timeMedian(int runs, const std::function<void(int)>& call) {
    // The warm-up calls get indices 0 to 2, and the timed runs start again at 0, so call must
    // accept an index it has already seen.
    for (int i = 0; i < 3; ++i)
        call(i);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        call(i);
        // Nanoseconds become milliseconds, so 2,500,000 ns is recorded as 2.5.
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
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(target);
    QFile::copy(QDir(folder).filePath(store::DatabaseFileName), target);
    return target;
}

// A whole map as a scan of a paper map looks to the decoder: paper with grain, blocks of houses, roads, names.
bool writeWholeMap(const QString& path, const QSize& size) {
    QImage map(size, QImage::Format_RGB32);
    map.fill(QColor(243, 239, 226));
    // A fixed seed makes every run draw the same map.
    QRandomGenerator random(20040915);
    {
        // The painter lives in its own block so that painting has ended before the pixels are
        // changed directly through scanLine below.
        QPainter p(&map);
        p.setRenderHint(QPainter::Antialiasing);
        // Tiles are 160 × 120. Each holds a 136 × 96 block inset by 12, with six houses 22 px
        // apart, each dropped 0 to 49 px at random.
        for (int y = 0; y < size.height(); y += 120)
            for (int x = 0; x < size.width(); x += 160) {
                p.fillRect(QRect(x + 12, y + 12, 136, 96), QColor(236, 222, 196));
                for (int house = 0; house < 6; ++house)
                    p.fillRect(QRect(x + 16 + 22 * house, y + 18 + int(random.bounded(50)), 18, 24),
                               QColor(200, 190, 170));
            }
        p.setPen(QPen(QColor(120, 150, 200), 36));
        p.drawLine(0, size.height() / 2, size.width(), size.height() / 3);
        p.setPen(QPen(QColor(90, 90, 90), 3));
        QFont font = p.font();
        font.setPixelSize(22);
        p.setFont(font);
        for (int i = 0; i < 600; ++i)
            p.drawText(QPoint(int(random.bounded(size.width())), int(random.bounded(size.height()))),
                       QStringLiteral("%1丁目").arg(i % 9 + 1));
    }
    // The grain of the paper, which is most of what a scan costs to decode.
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(map.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // bounded(13) yields 0 to 12, so each pixel moves by −6 to +6 on all three channels.
            const int d = int(random.bounded(13)) - 6;
            const QRgb c = line[x];
            // Channels are clamped, so a red of 252 moved by +6 stays at 255.
            line[x] = qRgb(qBound(0, qRed(c) + d, 255), qBound(0, qGreen(c) + d, 255), qBound(0, qBlue(c) + d, 255));
        }
    }
    return map.save(path, "JPG", 85);
}

StartFigures measureStart(const QString& program, const QStringList& arguments) {
    // Through the small launcher beside the benchmarks (wholeprocess.cpp): started straight from this large
    // process, a program would be charged this process's memory as its peak.
    QProcess child;
    child.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("wholeprocess")),
                QStringList{program} + arguments);
    // A launcher that has not finished within 60 s, or that exits non-zero, gives default figures
    // with ok false.
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return {};
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    StartFigures figures;
    if (words.size() != 2)
        return figures;
    // The first word divided by 1000 gives milliseconds. For the output "152340 48200", cpuMs is
    // 152.34 and peakKilobytes is 48200.
    figures.cpuMs = words[0].toDouble() / 1000;
    figures.peakKilobytes = words[1].toLong();
    // Figures count as valid only when a positive peak was read.
    figures.ok = figures.peakKilobytes > 0;
    return figures;
}

} // namespace benchsupport
