/*
 * A modal dialog lists the given backups in the order received, one row each, showing its time and
 * the row counts of four tables that store::countRows reads from each backup while the dialog is
 * built. m_readable runs parallel to the rows and to m_backups. A backup whose counting throws
 * StoreError is marked unreadable, and canRestore consults that flag, so the 復元 button and a
 * double click accept only on a readable row. The dialog restores nothing itself: chosenBackup
 * hands back the path of the current row.
 */
#include "backup/RestoreDialog.h"

#include "store/Backup.h"
#include "store/StoreError.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace backup {

namespace {
QTableWidgetItem* number(qint64 n) {
    auto* item = new QTableWidgetItem(QString::number(n));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}
} // namespace

RestoreDialog::RestoreDialog(const std::vector<Backups::Entry>& backups, QWidget* parent)
    : QDialog(parent), m_backups(backups) {
    // One flag is pushed per row in row order, so the index of each flag equals its row number.
    m_readable.reserve(backups.size());
    setObjectName(QStringLiteral("RestoreDialog"));
    setWindowTitle(QStringLiteral("バックアップから復元"));
    setModal(true);

    auto* heading = new QLabel(QStringLiteral("戻したいバックアップを選んで「復元」を押してください。\n"
                                              "今の記録は、戻す前にもう一度バックアップされます。"),
                               this);
    // The row count is fixed here at backups.size(), and every row is filled in the loop below.
    BackupList = new QTableWidget(int(backups.size()), 5, this);
    BackupList->setObjectName(QStringLiteral("BackupList"));
    BackupList->setHorizontalHeaderLabels({QStringLiteral("日時"), QStringLiteral("日数"), QStringLiteral("再訪問"),
                                           QStringLiteral("人"), QStringLiteral("名句・名言")});
    BackupList->verticalHeader()->hide();
    BackupList->setSelectionBehavior(QAbstractItemView::SelectRows);
    BackupList->setSelectionMode(QAbstractItemView::SingleSelection);
    BackupList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < int(backups.size()); ++row) {
        BackupList->setItem(row, 0,
                            new QTableWidgetItem(backups[row].when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))));
        // Each backup is opened to count its rows, so building the dialog reads every file in the
        // list.
        try {
            const store::RowCounts counts = store::countRows(backups[row].path);
            BackupList->setItem(row, 1, number(counts.days));
            BackupList->setItem(row, 2, number(counts.visits));
            BackupList->setItem(row, 3, number(counts.persons));
            BackupList->setItem(row, 4, number(counts.quotes));
            m_readable.push_back(true);
        } catch (const store::StoreError&) {
            // The four count cells become one spanning cell, and the row's flag is false.
            auto* unreadable = new QTableWidgetItem(QStringLiteral("読めません"));
            BackupList->setItem(row, 1, unreadable);
            BackupList->setSpan(row, 1, 1, 4);
            m_readable.push_back(false);
        }
    }
    BackupList->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    BackupList->resizeColumnsToContents();
    // The newest backup that can be read is chosen at first.
    if (!backups.empty()) {
        // For example, flags {false, true, true} select row 1. When no backup is readable, row 0
        // is still selected, but canRestore keeps 復元 off.
        const auto readable = std::find(m_readable.begin(), m_readable.end(), true);
        BackupList->selectRow(readable == m_readable.end() ? 0 : int(readable - m_readable.begin()));
    }

    NoBackups = new QLabel(QStringLiteral("バックアップはまだありません。"), this);
    NoBackups->setObjectName(QStringLiteral("NoBackups"));
    // Shown only when the list is empty.
    NoBackups->setVisible(backups.empty());

    RestoreButton = new QPushButton(QStringLiteral("復元"), this);
    RestoreButton->setObjectName(QStringLiteral("RestoreButton"));
    RestoreButton->setEnabled(canRestore());
    CloseButton = new QPushButton(QStringLiteral("閉じる"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    // As the default button, 閉じる rather than 復元 answers the Enter key.
    CloseButton->setDefault(true);
    connect(RestoreButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    // A backup marked "読めません" cannot be put back: 復元 is off while one is chosen.
    connect(BackupList, &QTableWidget::itemSelectionChanged, this, [this] { RestoreButton->setEnabled(canRestore()); });
    connect(BackupList, &QTableWidget::cellDoubleClicked, this, [this] {
        if (canRestore())
            accept();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(RestoreButton);
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(BackupList);
    layout->addWidget(NoBackups);
    layout->addLayout(buttons);
    resize(560, 360);
}

// It needs both a non-empty selection and a current row inside m_readable whose flag is true.
bool RestoreDialog::canRestore() const {
    const int row = BackupList->currentRow();
    return !BackupList->selectedItems().isEmpty() && row >= 0 && row < int(m_readable.size()) && m_readable[row];
}

// The path of the current row, or an empty string when no row is current.
QString RestoreDialog::chosenBackup() const {
    const int row = BackupList->currentRow();
    return row >= 0 && row < int(m_backups.size()) ? m_backups[row].path : QString();
}

} // namespace backup
