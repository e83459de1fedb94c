#pragma once

#include "backup/Backups.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace backup {

// "バックアップから復元": the backups, newest first, each with its date and time and the number of days,
// visits, persons and quotes it holds, or "読めません" for one that cannot be read (opened read-only and
// immutable, so no side file appears beside it). Restore asks the main window to put the chosen one back; the dialog
// itself changes nothing.
class RestoreDialog : public QDialog {
    Q_OBJECT
public:
    RestoreDialog(const std::vector<Backups::Entry>& backups, QWidget* parent = nullptr);

    // The backup chosen when the dialog was accepted.
    QString chosenBackup() const;

    QTableWidget* BackupList = nullptr;
    QPushButton* RestoreButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QLabel* NoBackups = nullptr;

private:
    // Whether the chosen row is a backup that can be read.
    bool canRestore() const;

    std::vector<Backups::Entry> m_backups;
    std::vector<bool> m_readable; // per row: its rows could be counted
};

} // namespace backup
