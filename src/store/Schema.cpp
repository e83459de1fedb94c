/*
 * Holds the fixed table layout of the database file and derives SQL from it. schema() builds the
 * five table definitions on its first call and returns that same vector every time, so the
 * TableDef pointers that findTable hands out stay valid for the whole run. createTableSql turns
 * one definition into its CREATE TABLE text.
 */
#include "store/Schema.h"

#include "platform/ProgramFolder.h"

#include <QStringList>

namespace store {

const std::vector<TableDef>& schema() {
    using T = FieldType;
    static const std::vector<TableDef> tables{
        {ServiceTable,
         {{QStringLiteral("ID"), T::AutoNumber},
          {QStringLiteral("年"), T::Text},
          {QStringLiteral("月"), T::Text},
          {QStringLiteral("日"), T::Text},
          {QStringLiteral("時間"), T::Integer},
          {QStringLiteral("書籍"), T::Integer},
          {QStringLiteral("ブロシュアー"), T::Integer},
          {QStringLiteral("雑誌"), T::Integer},
          {QStringLiteral("再訪問"), T::Integer},
          {QStringLiteral("メモ"), T::Memo},
          {QStringLiteral("奉仕年度"), T::Text},
          {QStringLiteral("記号"), T::Integer}}},
        {QuoteTable,
         {{QStringLiteral("ID"), T::AutoNumber},
          {QStringLiteral("主題キー"), T::Text},
          {QStringLiteral("副題キー"), T::Text},
          {QStringLiteral("出所"), T::Text},
          {QStringLiteral("名句・名言"), T::Memo}}},
        {VisitTable,
         {{QStringLiteral("ID"), T::AutoNumber},
          {QStringLiteral("年月日"), T::Text},
          {QStringLiteral("時間"), T::Text},
          {QStringLiteral("氏名"), T::Text},
          {QStringLiteral("記録"), T::Text},
          {QStringLiteral("奉仕年度"), T::Integer}}},
        {PersonTable,
         {{QStringLiteral("ID"), T::AutoNumber},
          {QStringLiteral("氏名"), T::Text},
          {QStringLiteral("住所"), T::Text},
          {QStringLiteral("番号1"), T::Text},
          {QStringLiteral("番号2"), T::Text},
          {QStringLiteral("情報"), T::Memo}}},
        {TerritoryTable,
         {{QStringLiteral("ID"), T::AutoNumber},
          {QStringLiteral("番号1"), T::Text},
          {QStringLiteral("番号2"), T::Text},
          {QStringLiteral("ファイル"), T::Text},
          {QStringLiteral("X1"), T::Long},
          {QStringLiteral("Y1"), T::Long},
          {QStringLiteral("X2"), T::Long},
          {QStringLiteral("Y2"), T::Long}}},
    };
    return tables;
}

QString databasePath() {
    return platform::programFile(DatabaseFileName);
}

const TableDef* findTable(const QString& name) {
    // Names are compared without regard to letter case, so a name in any case finds the same
    // definition; null is returned when no table matches.
    for (const TableDef& t : schema())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QString createTableSql(const TableDef& table) {
    QStringList columns;
    for (const FieldDef& f : table.fields) {
        QString column = QLatin1Char('"') + f.name + QLatin1Char('"');
        switch (f.type) {
        case FieldType::AutoNumber:
            // In SQLite this makes ID an alias of the row ID, and AUTOINCREMENT keeps the ID of a
            // deleted row from being handed out again.
            column += QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
            break;
        case FieldType::Integer:
        case FieldType::Long:
            // SQLite stores both kinds the same way; the column itself does not enforce the 16-
            // and 32-bit widths.
            column += QStringLiteral(" INTEGER");
            break;
        case FieldType::Text:
        case FieldType::Memo:
            // SQLite's NOCASE folds only ASCII letters, so Japanese text still compares exactly as
            // written.
            column += QStringLiteral(" TEXT COLLATE NOCASE");
            break;
        }
        columns << column;
    }
    // For the quote table this gives CREATE TABLE "きらきらノート" ("ID" INTEGER PRIMARY KEY
    // AUTOINCREMENT, "主題キー" TEXT COLLATE NOCASE, ...), with the columns in definition order.
    return QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(table.name, columns.join(QStringLiteral(", ")));
}

} // namespace store
