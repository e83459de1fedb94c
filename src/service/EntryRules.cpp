/*
 * Checks and arithmetic for a day's entry boxes. isDigits accepts only ASCII 0–9, so full-width
 * digits pass only after normaliseDigits has mapped them. Bad boxes are reset to "0" and an
 * emptied memo to one space, which is exactly the pattern isEmptyDay recognises. dayMinutes and
 * calculatorTotal add boxes through numberValue, so a bad box counts as 0.
 */
#include "service/EntryRules.h"

#include <cmath>

namespace service {

QString normaliseDigits(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() >= u'０' && c.unicode() <= u'９')
            c = QChar(u'0' + (c.unicode() - u'０'));
    return out;
}

bool isDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

int numberValue(const QString& text) {
    // Only ever called on boxes of at most a few digits; a longer text would be cut by the validation first.
    return isDigits(text) && text.size() <= 9 ? text.toInt() : 0;
}

TimeBoxes validateTime(int index, TimeBoxes boxes) {
    QString& changed = index == 0 ? boxes.hours : boxes.minutes;
    // Only the changed box is tested for digits, and a failure returns at once without checking
    // the other box.
    if (!isDigits(changed)) {
        changed = QStringLiteral("0");
        return boxes;
    }
    if (changed.size() > 2)
        changed = QStringLiteral("0");
    // The limits are inclusive: "24" hours and "60" minutes stay, while "25" hours becomes "0".
    if (numberValue(boxes.hours) > 24)
        boxes.hours = QStringLiteral("0");
    if (numberValue(boxes.minutes) > 60)
        boxes.minutes = QStringLiteral("0");
    return boxes;
}

QString validateCount(const QString& text) {
    // Both "" and "100" become "0".
    if (!isDigits(text) || text.size() > 2)
        return QStringLiteral("0");
    return text;
}

QString validateMemo(const QString& text) {
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

QString validateCalculatorBox(const QString& text) {
    return validateCount(text);
}

int dayMinutes(const QString& hours, const QString& minutes) {
    return numberValue(hours) * 60 + numberValue(minutes);
}

bool isEmptyDay(const QString& minutes, const QString& books, const QString& brochures, const QString& magazines,
                const QString& visits, const QString& memo) {
    const QString zero = QStringLiteral("0");
    // The comparison is by text, so "00" minutes does not count as empty.
    return minutes == zero && books == zero && brochures == zero && magazines == zero && visits == zero &&
           memo == QStringLiteral(" ");
}

HoursMinutes calculatorTotal(const QString (&boxes)[8]) {
    double hours = 0;
    double minutes = 0;
    // Even indices hold hours and odd indices minutes, one pair per calculator row.
    for (int i = 0; i < 8; i += 2) {
        hours += numberValue(boxes[i]);
        minutes += numberValue(boxes[i + 1]);
    }
    // Whole numbers, halves to the even neighbour, as the values are added up.
    long long total = std::llrint(hours * 60);
    total = std::llrint(static_cast<double>(total) + minutes);
    return {static_cast<int>(total / 60), static_cast<int>(total % 60)};
}

} // namespace service
