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
    void keepsEachDayMonthAndYear_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("kept");
        QTest::newRow("fewer than fifteen days: all") << 10 << 1 << 10;
        QTest::newRow("daily for a month: today and the fourteen days before") << 30 << 1 << 15;
        QTest::newRow("daily for a year: and one a month, one for last year") << 365 << 1 << 15 + 10 + 1;
        QTest::newRow("weekly for five years: and one a year before") << 260 << 7 << 3 + 10 + 5;
    }
    // clang-format on
    void keepsEachDayMonthAndYear() {
        QFETCH(int, count);
        QFETCH(int, step);
        QFETCH(int, kept);
        const QDateTime now(QDate(2026, 12, 12), QTime(18, 0));
        // The newest backup is today's; the others go back from there.
        const std::vector<QDateTime> times = days(now.date().addDays(-qint64(count - 1) * step), count, step);
        const std::vector<QDateTime> doomed = backupsToDelete(times, now);
        QCOMPARE(int(times.size() - doomed.size()), kept);
        for (const QDateTime& gone : doomed)
            QVERIFY(gone.date() < now.date().addDays(-14)); // never one of today or the fourteen days before
    }

    void theNewestOfEachDayMonthAndYearSurvives() {
        const QDateTime now(QDate(2026, 12, 12), QTime(18, 0));
        std::vector<QDateTime> times = days(QDate(2020, 1, 1), 2538, 1); // daily until 2026-12-12, 9:30
        // Three more on each of the last three days, the last of today's in the evening.
        for (int back = 0; back < 3; ++back)
            for (const QTime& at : {QTime(7, 0), QTime(12, 0), QTime(17, 59)})
                times.push_back(QDateTime(now.date().addDays(-back), at));
        const std::vector<QDateTime> doomed = backupsToDelete(times, now);
        const auto kept = [&](const QDate& d, const QTime& at = QTime(9, 30)) {
            return std::find(doomed.begin(), doomed.end(), QDateTime(d, at)) == doomed.end();
        };
        for (const QTime& at : {QTime(7, 0), QTime(9, 30), QTime(12, 0), QTime(17, 59)})
            QVERIFY(kept(QDate(2026, 12, 12), at));        // every backup of today
        QVERIFY(kept(QDate(2026, 12, 11), QTime(17, 59))); // the newest of yesterday
        QVERIFY(!kept(QDate(2026, 12, 11), QTime(12, 0)));
        QVERIFY(!kept(QDate(2026, 12, 11)));
        QVERIFY(kept(QDate(2026, 11, 28)));  // fourteen days back
        QVERIFY(!kept(QDate(2026, 11, 27))); // fifteen
        QVERIFY(kept(QDate(2026, 1, 31)));   // newest of January, within the twelve months
        QVERIFY(!kept(QDate(2026, 1, 30)));  // but not the day before it
        QVERIFY(kept(QDate(2025, 12, 31)));  // newest of 2025, before the twelve months
        QVERIFY(!kept(QDate(2025, 11, 30)));
        QVERIFY(kept(QDate(2020, 12, 31)));
        // Today's four, fourteen days back into November, ten more months, six earlier years.
        QCOMPARE(int(times.size() - doomed.size()), 4 + 14 + 10 + 6);
    }

    // A backup dated after now is never deleted, and takes no day, month or year from those made since.
    void backupsDatedAfterNowStay() {
        const QDateTime now(QDate(2026, 12, 12), QTime(18, 0));
        std::vector<QDateTime> times = days(QDate(2020, 1, 1), 2538, 1);
        // The clock stood ahead once, and stands behind now: a backup later today and many in coming years.
        const std::vector<QDateTime> ahead = {
            QDateTime(now.date(), QTime(23, 0)), QDateTime(QDate(2030, 1, 1), QTime(7, 0)),
            QDateTime(QDate(2030, 1, 2), QTime(7, 0)), QDateTime(QDate(2031, 5, 1), QTime(7, 0))};
        times.insert(times.end(), ahead.begin(), ahead.end());
        const std::vector<QDateTime> doomed = backupsToDelete(times, now);
        for (const QDateTime& later : ahead)
            QVERIFY(std::find(doomed.begin(), doomed.end(), later) == doomed.end());
        QCOMPARE(int(times.size() - doomed.size()), int(ahead.size()) + 1 + 14 + 10 + 6);
        // With the clock set back to 2021, none of the later history goes.
        const std::vector<QDateTime> back = backupsToDelete(times, QDateTime(QDate(2021, 3, 1), QTime(7, 0)));
        for (const QDateTime& gone : back)
            QVERIFY(gone < QDateTime(QDate(2021, 3, 1), QTime(7, 0)));
    }
};

RERAVI_TEST_MAIN(BackupRulesTest)
#include "BackupRulesTest.moc"
