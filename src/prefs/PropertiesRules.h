#pragma once

#include "platform/FontChooser.h"
#include "store/SharedState.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

// The rules of the properties dialog, apart from its widgets.
namespace prefs {

// The font sizes the font chooser offers.
constexpr int FontSizeMin = 8;
constexpr int FontSizeMax = 24;

// The seven lines of the attribute list: a label, one or two TABs, the value. Size as decimal text, the four
// styles "True" or "False", the colour "#" and its number 0x00BBGGRR in upper-case hexadecimal without leading
// zeros (red is "#FF", black "#0").
QStringList fontAttributeLines(const QString& face, double size, bool bold, bool italic, bool underline, bool strikeout,
                               int colorNumber);
QStringList fontAttributeLines(const QFont& font, const QColor& color);

// "True" or "False".
QString booleanText(bool value);

// The number a text begins with, read as the classic Val reads it: blanks are passed over, then an optional
// sign, digits, a decimal point and digits, and an exponent; full-width digits count as digits. 0 when the text
// does not begin with a number.
double leadingNumber(const QString& text);

// The annual goal from the goal box: its leading number rounded to the nearest whole number, halves to the even
// neighbour ("900時間" 900, "" 0, "840.5" 840, "841.5" 842). nullopt when that is outside -32768 to 32767.
std::optional<int> goalFromText(const QString& text);

// The font record for a font chosen in the chooser: face, size, bold, italic, underline, strikethrough as
// "True"/"False", colour number as decimal text.
store::FontRecord fontRecordOf(const platform::ChosenFont& font);

} // namespace prefs
