#pragma once

#include <QString>
#include <vector>

namespace store {

// The kinds of field the program creates. Integer is 16 bits and Long 32 bits (the rectangles of 区域, which
// lie on whole maps far wider than 32,767 twips); Text and Memo have no length limit.
enum class FieldType { AutoNumber, Integer, Text, Memo, Long };

struct FieldDef {
    QString name;
    FieldType type;
};

struct TableDef {
    QString name;
    std::vector<FieldDef> fields; // in stored order; the first is always ID
};

// Table names, as every notebook uses them.
inline const QString ServiceTable = QStringLiteral("奉仕の記録");
inline const QString QuoteTable = QStringLiteral("きらきらノート");
inline const QString VisitTable = QStringLiteral("再訪問の記録");
inline const QString PersonTable = QStringLiteral("再訪問の記録2");
inline const QString TerritoryTable = QStringLiteral("区域");

// The database file in the program folder, and its path there.
inline const QString DatabaseFileName = QStringLiteral("VovUdid.mdb");
QString databasePath();

// The five tables of VovUdid.mdb in creation order. Creation, the grids and the export all read this.
const std::vector<TableDef>& schema();
const TableDef* findTable(const QString& name);

// The CREATE TABLE statement of one table: ID as auto-number, Integer and Long as INTEGER, Text and Memo as TEXT,
// text compared without regard to Latin letter case.
QString createTableSql(const TableDef& table);

// 16-bit range of an Integer field, 32-bit range of a Long one.
constexpr int IntegerMin = -32768;
constexpr int IntegerMax = 32767;
constexpr qint64 LongMin = -2147483648LL;
constexpr qint64 LongMax = 2147483647LL;

// Whether a field holds whole numbers that the program writes (Integer or Long; not the auto-number ID).
constexpr bool isWholeNumber(FieldType type) {
    return type == FieldType::Integer || type == FieldType::Long;
}

} // namespace store
