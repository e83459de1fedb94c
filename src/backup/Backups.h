#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

namespace backup {

// The backups of the database in the folder バックアップ beside the program.
class Backups {
public:
    explicit Backups(const QString& programFolder);

    QString folder() const { return m_folder; }

    struct Entry {
        QString path;
        QDateTime when;
    };
    // Every backup there, the newest first.
    std::vector<Entry> list() const;

    // Writes a backup of the database when it differs from the newest one (or there is none), then deletes
    // those the keeping rule no longer keeps. Returns the backup made, or an empty text when nothing had
    // changed. Throws StoreError when it cannot be written (a full disk, a read-only folder): the database is
    // only ever read.
    QString backUpIfChanged(const QString& database, const QDateTime& now);

private:
    void prune(const QDate& today);

    QString m_folder;
};

} // namespace backup
