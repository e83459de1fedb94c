#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace store {
class SoleUse;
}

namespace backup {

// The backups of the database in the folder バックアップ beside the program.
class Backups {
public:
    // Remembered: each pair of files is compared once for as long as this object lives. Only for a stretch in
    // which nothing else writes the records or this folder (the checks and the backup at start, the close).
    enum class Comparisons { Fresh, Remembered };
    explicit Backups(const QString& programFolder, Comparisons comparisons = Comparisons::Fresh);

    QString folder() const { return m_folder; }

    struct Entry {
        QString path;
        QDateTime when;
    };
    // Every backup there, the newest first.
    std::vector<Entry> list() const;
    // The newest backup whose contents pass the check a file gets at start (every table, every field, no
    // damage), opened read-only and immutable; nothing when none does.
    std::optional<Entry> newestReadable() const;

    // Writes a backup of the database when its records differ from those of the newest backup (or there is
    // none), named for the moment now, then deletes those the keeping rule no longer keeps. Returns the
    // backup made, or an empty text when the records had not changed: when nothing but a row that was added
    // and deleted again came and went, no backup is added (the newest one is renewed in place instead, so
    // the next check finds the file unchanged at a glance). Temporary files left by a killed backup are
    // removed first. Throws StoreError when it cannot be written (a full disk, a read-only folder, a lock
    // held longer than any write waits): the database is only ever read.
    QString backUpIfChanged(const QString& database, const QDateTime& now);
    // The same for the database held by this process alone, before a backup is put in its place.
    QString backUpIfChanged(const store::SoleUse& held, const QDateTime& now);

    // Notes that the database, just checked whole (SQLite's quick check, every table and field), holds the
    // pages of the newest backup, so that a later start may take it as checked for as long as it still holds
    // them. Does nothing when it does not (or a log beside it holds more).
    void noteChecked(const QString& database) const;
    // True when no log is beside the database and its pages are those of the backup last noted as checked:
    // not a byte of the records has changed since they passed the check.
    bool unchangedSinceChecked(const QString& database) const;
    // Removes what a killed backup or a killed putting back left behind: the temporary files in the folder
    // バックアップ and the temporary copy beside the database.
    void removeLeftovers(const QString& database) const;

    // The name a damaged database is set aside under, beside it: "VovUdid-壊れたファイル-20041015-093000.mdb",
    // with a number added when that name is taken.
    static QString asideName(const QString& database, const QDateTime& now);

private:
    QString backUp(const QString& database, const std::function<void(const QString&)>& copy, const QDateTime& now,
                   bool held);
    // Whether the database holds the pages of a backup (compared once per pair when comparisons are remembered).
    bool samePages(const QString& database, const QString& backup) const;
    void prune(const QDateTime& now);

    QString checkedNote() const;
    struct CheckedNote;
    std::optional<CheckedNote> readNote() const;
    QString m_folder;
    struct Comparison {
        QString database;
        QString backup;
        bool same;
    };
    bool m_remember = false;
    mutable std::vector<Comparison> m_compared;
};

} // namespace backup
