// The entry validation, without widgets.
#include "service/EntryRules.h"
#include "TestSupport.h"
#include "service/CalendarRules.h"
#include "service/Totals.h"

#include <QTest>

using namespace service;

class EntryRulesTest : public QObject {
    Q_OBJECT
private slots:
    // clang-format off
    void timeBoxes_data() {
        // index names the edited box, 0 for hours and 1 for minutes, and in every row the other
        // box holds a valid value and comes back unchanged. Hours pass up to 24 and minutes up to
        // 60, each at most two digits with no sign or decimal point. A rejected or emptied box
        // becomes "0".
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("expectedHours");
        QTest::addColumn<QString>("expectedMinutes");
        QTest::newRow("24 hours stay") << 0 << "24" << "0" << "24" << "0";
        QTest::newRow("25 hours reset") << 0 << "25" << "0" << "0" << "0";
        QTest::newRow("60 minutes stay") << 1 << "2" << "60" << "2" << "60";
        QTest::newRow("61 minutes reset") << 1 << "2" << "61" << "2" << "0";
        QTest::newRow("a third digit resets") << 0 << "123" << "5" << "0" << "5";
        QTest::newRow("letters reset") << 1 << "3" << "ab" << "3" << "0";
        QTest::newRow("an emptied box holds 0") << 0 << "" << "15" << "0" << "15";
        QTest::newRow("a sign is no digit") << 0 << "-1" << "0" << "0" << "0";
        QTest::newRow("a decimal point is no digit") << 1 << "1" << "1." << "1" << "0";
    }
    // clang-format on
    void timeBoxes() {
        QFETCH(int, index);
        QFETCH(QString, hours);
        QFETCH(QString, minutes);
        // validateTime takes the two box texts together and returns both of them after the check.
        const TimeBoxes checked = validateTime(index, {hours, minutes});
        QFETCH(QString, expectedHours);
        QCOMPARE(checked.hours, expectedHours);
        QFETCH(QString, expectedMinutes);
        QCOMPARE(checked.minutes, expectedMinutes);
    }

    // clang-format off
    void countsAndMemo_data() {
        // validateCount keeps up to two digits exactly as typed, leading zero included, and turns
        // anything else, the empty string too, into "0".
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("count");
        QTest::newRow("two digits") << "99" << "99";
        QTest::newRow("a third digit") << "100" << "0";
        QTest::newRow("letters") << "x" << "0";
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("00 is kept as typed") << "00" << "00";
    }
    // clang-format on
    void countsAndMemo() {
        QFETCH(QString, typed);
        QFETCH(QString, count);
        QCOMPARE(validateCount(typed), count);
        // An empty memo becomes a single space; any other memo, apostrophe included, comes back
        // unchanged.
        QCOMPARE(validateMemo(QString()), QStringLiteral(" "));
        QCOMPARE(validateMemo(QStringLiteral("It's")), QStringLiteral("It's"));
    }

    void fullWidthDigitsCountAsDigits() {
        // Full-width digits become ASCII digits, and other characters stay where they are.
        QCOMPARE(normaliseDigits(QStringLiteral("１２")), QStringLiteral("12"));
        QCOMPARE(normaliseDigits(QStringLiteral("a１")), QStringLiteral("a1"));
    }

    // clang-format off
    void emptyDay_data() {
        // The check goes by text, not by value. Only minutes "0", counts "0" and a memo of exactly
        // one space make an empty day, so books "00" or a two-space memo do not.
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("books");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<bool>("empty");
        QTest::newRow("all defaults") << "0" << "0" << " " << true;
        QTest::newRow("books 00") << "0" << "00" << " " << false;
        QTest::newRow("a memo of two spaces") << "0" << "0" << "  " << false;
        QTest::newRow("some minutes") << "15" << "0" << " " << false;
    }
    // clang-format on
    void emptyDay() {
        QFETCH(QString, minutes);
        QFETCH(QString, books);
        QFETCH(QString, memo);
        QFETCH(bool, empty);
        QCOMPARE(isEmptyDay(minutes, books, "0", "0", "0", memo), empty);
    }

    void minutesAndCalculator() {
        // dayMinutes is hours × 60 + minutes, here 2 × 60 + 15 = 135, and empty or non-digit boxes
        // count as 0.
        QCOMPARE(dayMinutes("2", "15"), 135);
        QCOMPARE(dayMinutes("", "x"), 0);
        // calculatorTotal reads the eight strings as four hours/minutes pairs: 1:40 plus 0:50 is
        // 150 minutes, given as 2 hours 30.
        const QString rows[8] = {"1", "40", "0", "50", "0", "0", "0", "0"};
        const HoursMinutes total = calculatorTotal(rows);
        QCOMPARE(total.hours, 2);
        QCOMPARE(total.minutes, 30);
        // Four times 99 minutes is 396 minutes, so the minutes carry into hours as 6 hours 36.
        const QString carried[8] = {"0", "99", "0", "99", "0", "99", "0", "99"};
        QCOMPARE(calculatorTotal(carried).hours, 6);
        QCOMPARE(calculatorTotal(carried).minutes, 36);
    }
};

RERAVI_TEST_MAIN(EntryRulesTest)
#include "EntryRulesTest.moc"
