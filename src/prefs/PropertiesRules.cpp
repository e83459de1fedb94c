/*
 * Turns font choices and the goal box's text into the text the properties dialog shows and stores.
 * Both fontAttributeLines overloads build the seven list lines, and fontRecordOf builds the seven
 * stored values, using booleanText and numberFromColor. goalFromText rounds what leadingNumber
 * reads and keeps it to the 16-bit range.
 */
#include "prefs/PropertiesRules.h"

#include "prefs/Settings.h"

#include <QLocale>
#include <cmath>

namespace prefs {

namespace {

// Full-width digits, signs and point, as a Japanese input method types them, read as their ASCII forms.
QChar asciiForm(QChar c) {
    const char16_t u = c.unicode();
    // Full-width digits run in order, so '３' is u'０' plus 3 and becomes '0' plus 3, that is '3'.
    if (u >= u'０' && u <= u'９')
        return QChar(u'0' + (u - u'０'));
    switch (u) {
    case u'．':
        return QLatin1Char('.');
    case u'－':
    case u'−':
        return QLatin1Char('-');
    case u'＋':
        return QLatin1Char('+');
    default:
        return c;
    }
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u3000';
}

} // namespace

QString booleanText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QStringList fontAttributeLines(const QString& face, double size, bool bold, bool italic, bool underline, bool strikeout,
                               int colorNumber) {
    const QString one = QStringLiteral("\t");
    const QString two = QStringLiteral("\t\t");
    // The unsigned cast and the 0xFFFFFF mask drop any bits above blue, so even a negative colour
    // number prints at most six hex digits.
    return {QStringLiteral("フォント名 ") + one + face,
            QStringLiteral("サイズ ") + two + QString::number(size),
            QStringLiteral("太字 ") + two + booleanText(bold),
            QStringLiteral("斜体 ") + two + booleanText(italic),
            QStringLiteral("下線 ") + two + booleanText(underline),
            QStringLiteral("取り消し線 ") + one + booleanText(strikeout),
            QStringLiteral("カラー値 ") + two + QLatin1Char('#') +
                QString::number(uint(colorNumber) & 0xFFFFFFu, 16).toUpper()};
}

QStringList fontAttributeLines(const QFont& font, const QColor& color) {
    return fontAttributeLines(font.family(), font.pointSizeF(), font.bold(), font.italic(), font.underline(),
                              font.strikeOut(), numberFromColor(color));
}

double leadingNumber(const QString& text) {
    QByteArray number;
    bool digits = false, point = false, exponent = false, exponentDigits = false;
    // The number is built as plain ASCII for the C locale; blanks are skipped anywhere, not only
    // in front, so "1 2" reads as 12.
    for (const QChar raw : text) {
        if (isBlank(raw))
            continue;
        const QChar c = asciiForm(raw);
        const char a = c.toLatin1();
        if (a >= '0' && a <= '9') {
            (exponent ? exponentDigits : digits) = true;
        } else if ((a == '+' || a == '-') && (number.isEmpty() || (exponent && number.endsWith('E')))) {
        } else if (a == '.' && !point && !exponent) {
            point = true;
        } else if ((a == 'e' || a == 'E' || a == 'd' || a == 'D') && digits && !exponent) {
            exponent = true;
            number += 'E';
            continue;
        } else {
            break;
        }
        number += a;
    }
    // An exponent without digits ("12e") is no exponent.
    while (exponent && !exponentDigits && !number.isEmpty() && !std::isdigit(uchar(number.back()))) {
        // For "12E-" the '-' is chopped, then the 'E', which clears exponent and leaves "12".
        if (number.back() == 'E')
            exponent = false;
        number.chop(1);
    }
    // Text with no mantissa digit, such as "." or "-", reads as 0.
    if (!digits)
        return 0;
    bool ok = false;
    const double value = QLocale::c().toDouble(QLatin1String(number), &ok);
    if (ok)
        return value;
    // Only a number past every range fails to convert here.
    return number.startsWith('-') ? -HUGE_VAL : HUGE_VAL;
}

std::optional<int> goalFromText(const QString& text) {
    // Under the default rounding mode, nearbyint rounds halves to even; HUGE_VAL is not finite and
    // is refused.
    const double rounded = std::nearbyint(leadingNumber(text));
    if (!std::isfinite(rounded) || rounded < -32768 || rounded > 32767)
        return std::nullopt;
    return int(rounded);
}

store::FontRecord fontRecordOf(const platform::ChosenFont& font) {
    store::FontRecord record;
    // The colour is stored as decimal text, unlike the hexadecimal in the attribute list.
    record.values = {font.face,
                     QString::number(font.size),
                     booleanText(font.bold),
                     booleanText(font.italic),
                     booleanText(font.underline),
                     booleanText(font.strikeout),
                     QString::number(numberFromColor(font.color))};
    return record;
}

} // namespace prefs
