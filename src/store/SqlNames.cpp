#include "store/SqlNames.h"

#include <QRegularExpression>

namespace store {

QString quotedName(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

bool isSelect(const QString& source) {
    static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\b"), QRegularExpression::CaseInsensitiveOption);
    return select.match(source).hasMatch();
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
