#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <vector>

// A look at the database file through a connection of its own, the way another program would see it, so
// that the tests check the file and not what the store keeps in memory.
class Probe {
public:
    explicit Probe(const QString& path);
    ~Probe();
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    std::vector<QVariantList> rows(const QString& sql, const QVariantList& parameters = {});
    // The first column of the first row.
    QVariant value(const QString& sql, const QVariantList& parameters = {});
    void exec(const QString& sql, const QVariantList& parameters = {});
    // Changes whenever another connection has committed since the last call.
    qint64 dataVersion();

private:
    QString m_name;
    QSqlDatabase m_db;
};
