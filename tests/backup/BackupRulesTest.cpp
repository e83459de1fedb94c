// Which backups are kept, and how they are named.
#include "TestSupport.h"

#include "backup/BackupRules.h"

#include <QTest>

using namespace backup;

namespace {
std::vector<QDateTime> days(const QDate& first, int count, int step) {
    std::vector<QDateTime> times;
    for (int i = 0; i < count; ++i)
        times.push_back(QDateTime(first.addDays(qint64(i) * step), QTime(9, 30)));
    return times;
}
} // namespace

class BackupRulesTest : public QObject {
    Q_OBJECT
private slots:
    void namesCarryTheirMoment() {
        const QDateTime when(QDate(2004, 10, 5), QTime(7, 8, 9));
        QCOMPARE(backupFileName(when), QStringLiteral("VovUdid-20041005-070809.mdb"));
        QCOMPARE(backupTime(backupFileName(when)), std::optional<QDateTime>(when));
        QCOMPARE(backupTime(QStringLiteral("VovUdid-20041305-070809.mdb")), std::nullopt);
        QCOMPARE(backupTime(QStringLiteral("VovUdid.mdb")), std::nullopt);
        QCOMPARE(backupTime(QStringLiteral(".VovUdid-20041005-070809.mdb.x.new")), std::nullopt);
    }

    // clang-format off
    void keepsTheNewestAndOnePerMonthAndYear_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("kept");
        QTest::newRow("fewer than fourteen: all") << 10 << 1 << 10;
        QTest::newRow("daily for a month: the newest fourteen") << 30 << 1 << 14;
        QTest::newRow("daily for a year: fourteen, then one a month, one for last year") << 365 << 1 << 14 + 10 + 1;
        QTest::newRow("weekly for five years: and one a year before") << 260 << 7 << 14 + 8 + 5;
    }
    // clang-format on
    void keepsTheNewestAndOnePerMonthAndYear() {
        QFETCH(int, count);
        QFETCH(int, step);
        QFETCH(int, kept);
        const QDate today(2026, 12, 12);
        // The newest backup is today's; the others go back from there.
        const std::vector<QDateTime> times = days(today.addDays(-qint64(count - 1) * step), count, step);
        const std::vector<QDateTime> doomed = backupsToDelete(times, today);
        QCOMPARE(int(times.size() - doomed.size()), kept);
        for (const QDateTime& gone : doomed)
            QVERIFY(gone < times[times.size() - 14]); // never one of the newest fourteen
    }

    void theNewestOfEachMonthAndYearSurvives() {
        const QDate today(2026, 12, 12);
        const std::vector<QDateTime> times = days(QDate(2020, 1, 1), 2538, 1); // daily until 2026-12-12
        const std::vector<QDateTime> doomed = backupsToDelete(times, today);
        const auto kept = [&](const QDate& d) {
            return std::find(doomed.begin(), doomed.end(), QDateTime(d, QTime(9, 30))) == doomed.end();
        };
        QVERIFY(kept(QDate(2026, 1, 31)));  // newest of January, within the twelve months
        QVERIFY(!kept(QDate(2026, 1, 30))); // but not the day before it
        QVERIFY(kept(QDate(2025, 12, 31))); // newest of 2025, before the twelve months
        QVERIFY(!kept(QDate(2025, 11, 30)));
        QVERIFY(kept(QDate(2020, 12, 31)));
        // The newest fourteen reach back into November; ten more months, and one for each of six earlier years.
        QCOMPARE(int(times.size() - doomed.size()), 14 + 10 + 6);
    }
};

RERAVI_TEST_MAIN(BackupRulesTest)
#include "BackupRulesTest.moc"
