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

// Another program holding the write lock on the file, as `sqlite3 VovUdid.mdb 'begin exclusive;'` does, until
// released or gone.
struct HeldLock {
    explicit HeldLock(const QString& path) : probe(path) { probe.exec(QStringLiteral("BEGIN EXCLUSIVE")); }
    ~HeldLock() { release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    void release() {
        if (held)
            probe.exec(QStringLiteral("COMMIT"));
        held = false;
    }
    Probe probe;
    bool held = true;
};
