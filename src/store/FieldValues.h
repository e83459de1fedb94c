#pragma once

#include "store/Schema.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

namespace store {

// How stored values are shown, converted for storage and compared. Values read from the file are a qlonglong
// (Integer, ID), a QString (Text, Memo) or an invalid QVariant (null).

// The text a bound control shows for a value: "" for null, plain decimal for a number.
QString displayText(const QVariant& value);

// The value to store in a field of the given type. Integer fields take whole numbers in -32768..32767, Long
// fields in -2147483648..2147483647 (a decimal text with a fraction is rounded half to even, as the engine converts it;
// full-width digits are read as digits); Text and Memo fields take any value as text, an empty text staying an empty
// text, not null. Throws StoreError (type conversion or overflow) for a value the type rejects.
QVariant toStoredValue(FieldType type, const QVariant& value, const QString& fieldName);

// A control's text for storage: the same, except that an empty text in an Integer or Long field is null.
QVariant textToStoredValue(FieldType type, const QString& text, const QString& fieldName);

// Whether a value holds a number (as opposed to a text or null).
bool isNumber(const QVariant& value);

// The number a text stands for (leading and trailing blanks allowed), or nothing when it is not a number.
std::optional<double> parseNumber(QStringView text);

// Equality of texts as the store compares them: Latin letters A-Z without regard to case, everything else
// exactly (SQLite's NOCASE).
bool equalsNoCase(QStringView a, QStringView b);

// Whether two values are the same stored value (types as stored, texts exactly).
bool sameStoredValue(const QVariant& a, const QVariant& b);

} // namespace store
