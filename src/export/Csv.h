#pragma once

#include "store/Schema.h"
#include "store/TableStream.h"

#include <QByteArray>
#include <string_view>

// CSV as RFC 4180 has it, in UTF-8 with a byte-order mark, so that a Japanese Excel and LibreOffice both read
// it as UTF-8: fields separated by commas, lines ended by CR LF, text in double quotes with inner quotes
// doubled (line breaks stay inside the quotes), numbers bare, an empty field for null.
namespace exporting {

inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// One text field, quoted.
void appendCsvText(QByteArray& out, std::string_view utf8);
// One value as its field's type gives it.
void appendCsvValue(QByteArray& out, const store::StreamedValue& value);
// The first line: the field names in table order, as text, ended by CR LF.
void appendCsvHeader(QByteArray& out, const store::TableDef& table);
// One row's line, ended by CR LF.
void appendCsvRow(QByteArray& out, const store::StreamedValue* values, int count);

} // namespace exporting
