/*
 * Opens its own SQLite connection to a file and runs prepared SQL on it, returning rows as
 * QVariantLists with NULLs as invalid QVariants. value, exec and dataVersion all go through rows,
 * and a failure to open, prepare or run ends the program with qFatal.
 */
#include "Probe.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {
int nextNumber() {
    // Counts up across all probes, so each connection name is new even while several probes are
    // open.
    static int n = 0;
    return ++n;
}
} // namespace

Probe::Probe(const QString& path) : m_name(QStringLiteral("probe-%1").arg(nextNumber())) {
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    // Waits up to 5000 ms for a lock held by another connection before failing.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!m_db.open())
        qFatal("probe cannot open %s", qPrintable(path));
}

Probe::~Probe() {
    m_db.close();
    // The handle is dropped before removeDatabase, because Qt warns when a removed connection is
    // still in use.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

std::vector<QVariantList> Probe::rows(const QString& sql, const QVariantList& parameters) {
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        qFatal("probe: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    for (int i = 0; i < parameters.size(); ++i)
        q.bindValue(i, parameters[i]);
    if (!q.exec())
        qFatal("probe: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    std::vector<QVariantList> result;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << (q.value(i).isNull() ? QVariant() : q.value(i));
        result.push_back(row);
    }
    return result;
}

QVariant Probe::value(const QString& sql, const QVariantList& parameters) {
    const std::vector<QVariantList> r = rows(sql, parameters);
    // Gives an invalid QVariant when there is no row or no column.
    return r.empty() || r.front().isEmpty() ? QVariant() : r.front().front();
}

void Probe::exec(const QString& sql, const QVariantList& parameters) {
    rows(sql, parameters);
}

qint64 Probe::dataVersion() {
    return value(QStringLiteral("PRAGMA data_version")).toLongLong();
}
