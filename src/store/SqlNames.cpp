#include "store/SqlNames.h"

namespace store {

QString quotedName(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

bool isSelect(const QString& source) {
    // Blanks, then the word SELECT in any letter case, not run into a longer word. Checked by hand: a regular
    // expression compiled at start-up costs more than every table name it would ever look at.
    qsizetype i = 0;
    while (i < source.size() && source[i].isSpace())
        ++i;
    constexpr QStringView Select = u"SELECT";
    if (QStringView(source).mid(i, Select.size()).compare(Select, Qt::CaseInsensitive) != 0)
        return false;
    i += Select.size();
    return i == source.size() || !(source[i].isLetterOrNumber() || source[i].isMark() || source[i] == QLatin1Char('_'));
}

const FieldDef* findField(const TableDef* table, const QString& name) {
    if (!table)
        return nullptr;
    for (const FieldDef& f : table->fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

} // namespace store
