#pragma once

#include <QString>

namespace service {

// The number boxes of a day take whole numbers typed as digits only; full-width digits typed with a Japanese
// input method count as digits.
bool isDigits(const QString& text);
QString normaliseDigits(const QString& text);
int numberValue(const QString& text); // 0 for anything but digits

// The hours and minutes boxes after box `index` (0 hours, 1 minutes) changed: a third digit, letters or an
// empty box give "0"; hours above 24 and minutes above 60 are reset to "0".
struct TimeBoxes {
    QString hours;
    QString minutes;
};
TimeBoxes validateTime(int index, TimeBoxes boxes);
// A count box: 0 to 99.
QString validateCount(const QString& text);
// An emptied memo holds one space, which stands for "no memo".
QString validateMemo(const QString& text);
// A box of the time calculator: 0 to 99.
QString validateCalculatorBox(const QString& text);

// Minutes of the day from the hours and minutes boxes.
int dayMinutes(const QString& hours, const QString& minutes);

// A day row holds only defaults when its minutes are "0", the four counts "0" and the memo one space.
bool isEmptyDay(const QString& minutes, const QString& books, const QString& brochures, const QString& magazines,
                const QString& visits, const QString& memo);

// Sum of the calculator's four rows, as hours and minutes.
struct HoursMinutes {
    int hours;
    int minutes;
};
HoursMinutes calculatorTotal(const QString (&boxes)[8]);

} // namespace service
