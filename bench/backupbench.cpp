// Times the backups on the large database: the check made at every start when nothing changed, and a backup.
// Prints medians. Run it through bench/run.sh.
#include "BenchSupport.h"

#include "backup/Backups.h"
#include "store/Backup.h"
#include "store/DirectUse.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

using namespace benchsupport;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: backupbench <folder holding VovUdid.mdb>\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString database = copyDatabase(QString::fromLocal8Bit(argv[1]), dir);
    backup::Backups backups(dir.path());
    QDateTime when(QDate(2026, 12, 12), QTime(8, 0));
    // This first call makes the initial backup, so the timed checks below start from a database
    // that has not changed since.
    backups.backUpIfChanged(database, when);

    const double unchanged = timeMedian(50, [&](int) {
        // Each call moves the shared clock on one second. A non-empty result means a backup was
        // made although nothing changed.
        if (!backups.backUpIfChanged(database, when = when.addSecs(1)).isEmpty())
            std::fprintf(stderr, "an unchanged database was backed up\n");
    });
    const double backupTime = timeMedian(15, [&](int i) {
        // Each run writes one quote row keyed by its run index, so every backup sees a changed
        // database. The figure therefore includes the insert, which the next measurement times on
        // its own.
        store::insertRow(database, store::QuoteTable, {{QStringLiteral("主題キー"), QString::number(i)}});
        backups.backUpIfChanged(database, when = when.addSecs(1));
    });
    const double insertOnly = timeMedian(15, [&](int i) {
        store::insertRow(database, store::QuoteTable, {{QStringLiteral("主題キー"), QString::number(i)}});
    });
    std::printf("backup check, nothing changed  %8.2f ms\n", unchanged);
    std::printf("backup of the database         %8.2f ms   (a row written first: %.2f ms of it)\n", backupTime,
                insertOnly);
    // This counts the backups left after all the runs above, warm-up calls included.
    std::printf("backups kept                   %8zu\n", backups.list().size());
    return 0;
}
