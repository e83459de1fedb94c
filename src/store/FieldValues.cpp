/*
 * Converts values between what controls show, what fields store, and how values compare.
 * toStoredValue is the core: null passes through as null, AutoNumber refuses any other value,
 * Integer and Long take numbers or decimal text (read by parseNumber) and round and range-check
 * them in toWholeNumber, and Text and Memo take the displayText of any value. textToStoredValue
 * adapts it to control text. equalsNoCase and sameStoredValue do the comparing.
 */
#include "store/FieldValues.h"

#include "store/StoreError.h"

#include <cmath>

namespace store {

namespace {

bool isNull(const QVariant& value) {
    // Both an invalid QVariant and a valid one holding null count as null.
    return !value.isValid() || value.isNull();
}

// An empty text that binds as '' rather than NULL (Qt binds a null QString as NULL).
QString nonNull(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

[[noreturn]] void rejectType(const QString& fieldName, const QString& shown) {
    throw StoreError(
        ErrTypeConversion,
        QStringLiteral("データ型変換エラーです。フィールド '%1' に '%2' は入りません。").arg(fieldName, shown));
}

QVariant toWholeNumber(FieldType type, double number, const QString& fieldName, const QString& shown) {
    // For example, 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = std::nearbyint(number); // half to even, the default rounding mode
    const double low = type == FieldType::Long ? double(LongMin) : double(IntegerMin);
    const double high = type == FieldType::Long ? double(LongMax) : double(IntegerMax);
    // The range is checked after rounding, so for Integer 32767.4 passes as 32767 while 32767.5
    // rounds to 32768 and overflows. isfinite also catches NaN, which fails every comparison.
    if (!std::isfinite(rounded) || rounded < low || rounded > high)
        throw StoreError(
            ErrOverflow,
            QStringLiteral("オーバーフローしました。フィールド '%1' に '%2' は入りません。").arg(fieldName, shown));
    // Integer and Long values are both held as qlonglong.
    return QVariant(static_cast<qlonglong>(rounded));
}

} // namespace

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    // Bool counts as a number here.
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

QString displayText(const QVariant& value) {
    if (isNull(value))
        return QString();
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        // 15 significant digits, so 0.1 + 0.2 shows as 0.3 rather than 0.30000000000000004.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        // True shows as -1.
        return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    default:
        return value.toString();
    }
}

std::optional<double> parseNumber(QStringView text) {
    QString plain;
    plain.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Full-width forms are mapped to ASCII first, so "１２" reads as 12.
        if (u >= u'０' && u <= u'９')
            plain += QChar(u'0' + (u - u'０'));
        else if (u == u'－' || u == u'−')
            plain += QLatin1Char('-');
        else if (u == u'＋')
            plain += QLatin1Char('+');
        else if (u == u'．')
            plain += QLatin1Char('.');
        else if (u == u'　')
            plain += QLatin1Char(' ');
        else
            plain += c;
    }
    const QString trimmed = plain.trimmed();
    // Only signed decimal numbers: no exponents, no hexadecimal, no "inf" or "nan".
    qsizetype i = 0;
    // An optional sign, then digits with at most one point: "-.5" passes, while ".", "1.2.3" and
    // "1e3" are refused.
    if (i < trimmed.size() && (trimmed[i] == QLatin1Char('+') || trimmed[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

QVariant toStoredValue(FieldType type, const QVariant& value, const QString& fieldName) {
    if (isNull(value))
        return QVariant();
    switch (type) {
    case FieldType::AutoNumber:
        // Null was returned above, so only a real value reaches here and is refused.
        throw StoreError(ErrFieldNotUpdatable, QStringLiteral("フィールド '%1' は更新できません。").arg(fieldName));
    case FieldType::Integer:
    case FieldType::Long: {
        // The shown value goes into any overflow message.
        if (isNumber(value))
            return toWholeNumber(type, value.toDouble(), fieldName, displayText(value));
        const QString text = value.toString();
        const std::optional<double> number = parseNumber(text);
        if (!number)
            rejectType(fieldName, text);
        // For example, " ２．５ " parses to 2.5 and is stored as 2.
        return toWholeNumber(type, *number, fieldName, text);
    }
    case FieldType::Text:
    case FieldType::Memo:
        return QVariant(nonNull(displayText(value)));
    }
    // Reached only for a type value outside the cases above.
    return QVariant();
}

QVariant textToStoredValue(FieldType type, const QString& text, const QString& fieldName) {
    // Blank or whitespace-only text in a whole-number field stores null instead of failing as a
    // type error; text fields keep it as typed.
    if (isWholeNumber(type) && text.trimmed().isEmpty())
        return QVariant();
    // An empty control text stays an empty text rather than null.
    return toStoredValue(type, QVariant(nonNull(text)), fieldName);
}

bool equalsNoCase(QStringView a, QStringView b) {
    // Folding changes no lengths, so texts of different length never match.
    if (a.size() != b.size())
        return false;
    const char16_t* p = reinterpret_cast<const char16_t*>(a.data());
    const char16_t* q = reinterpret_cast<const char16_t*>(b.data());
    for (qsizetype i = 0, n = a.size(); i < n; ++i) {
        char16_t x = p[i];
        char16_t y = q[i];
        if (x == y)
            continue;
        // Only ASCII A-Z folds: full-width "Ａ" and "ａ", or "É" and "é", stay different.
        if (x >= u'A' && x <= u'Z')
            x += 32;
        if (y >= u'A' && y <= u'Z')
            y += 32;
        if (x != y)
            return false;
    }
    return true;
}

bool sameStoredValue(const QVariant& a, const QVariant& b) {
    const bool nullA = isNull(a);
    const bool nullB = isNull(b);
    // Null equals only null.
    if (nullA || nullB)
        return nullA == nullB;
    const bool numberA = isNumber(a);
    // A number never equals a text, so 5 and "5" differ.
    if (numberA != isNumber(b))
        return false;
    if (numberA)
        return a.toDouble() == b.toDouble();
    // Texts compare exactly, with case, unlike equalsNoCase.
    return a.toString() == b.toString();
}

} // namespace store
