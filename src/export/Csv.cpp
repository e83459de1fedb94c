/*
 * Appends CSV pieces to a byte buffer. A header or row line is built from per-field text or values
 * separated by commas and ended by CR LF. Text is always quoted with inner quotes doubled, and
 * each value's kind picks how it is written.
 */
#include "export/Csv.h"

#include <QLocale>
#include <charconv>

namespace exporting {

void appendCsvText(QByteArray& out, std::string_view utf8) {
    out += '"';
    size_t start = 0;
    // Each quote is copied along with the text before it, then one more quote is added: a"b
    // becomes "a""b".
    for (size_t quote = utf8.find('"'); quote != std::string_view::npos; quote = utf8.find('"', quote + 1)) {
        out.append(utf8.data() + start, qsizetype(quote - start + 1));
        out += '"';
        start = quote + 1;
    }
    // The rest after the last quote, or the whole text when there is none.
    out.append(utf8.data() + start, qsizetype(utf8.size() - start));
    out += '"';
}

void appendCsvValue(QByteArray& out, const store::StreamedValue& value) {
    switch (value.kind) {
    case store::StreamedValue::Null:
        // Null writes nothing, leaving an empty field between the commas.
        break;
    case store::StreamedValue::Integer: {
        char digits[24];
        // to_chars writes no terminator; the pointer it returns marks the end of the digits.
        const auto end = std::to_chars(digits, digits + sizeof digits, value.integer).ptr;
        out.append(digits, qsizetype(end - digits));
        break;
    }
    case store::StreamedValue::Real:
        // Shortest form that reads back as the same double.
        out += QByteArray::number(value.real, 'g', QLocale::FloatingPointShortest);
        break;
    case store::StreamedValue::Text:
        appendCsvText(out, value.text);
        break;
    }
}

void appendCsvHeader(QByteArray& out, const store::TableDef& table) {
    bool first = true;
    for (const store::FieldDef& field : table.fields) {
        if (!first)
            out += ',';
        first = false;
        const QByteArray name = field.name.toUtf8();
        // Names pass through appendCsvText, so every header field is quoted.
        appendCsvText(out, std::string_view(name.constData(), size_t(name.size())));
    }
    out += "\r\n";
}

// values must hold at least count entries; count zero gives a bare CR LF.
void appendCsvRow(QByteArray& out, const store::StreamedValue* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += ',';
        appendCsvValue(out, values[i]);
    }
    out += "\r\n";
}

} // namespace exporting
