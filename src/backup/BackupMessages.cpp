/*
 * Builds the Japanese texts the program shows about backups: a label for a backup, and messages
 * for a failed backup, the question before a restore, an unreadable backup, a restore that failed
 * or succeeded, and the question and failure when a damaged database is met at start. The two
 * texts for a failed putting back use cause() and advice(), which both switch on error.trouble(),
 * so one FileTrouble picks a matching opening and closing sentence. backupFailedText switches on
 * its own instead. Lines are joined with "\r\n", and paths are shown with native separators.
 */
#include "backup/BackupMessages.h"

#include "backup/BackupRules.h"

#include <QDir>
#include <QFileInfo>

namespace backup {

namespace {

// "…ため、" naming the cause of a failure.
QString cause(const store::StoreError& error) {
    switch (error.trouble()) {
    case store::FileTrouble::Locked:
        return QStringLiteral("VovUdid.mdb を他のプログラムが開いているため、");
    case store::FileTrouble::DiskFull:
        return QStringLiteral("ディスクがいっぱいのため、");
    case store::FileTrouble::ReadOnly:
        return QStringLiteral("ファイルまたはフォルダーに書き込めないため、");
    case store::FileTrouble::Damaged:
        return QStringLiteral("ファイルの中に壊れている部分があるため、");
    // CannotOpen, InputOutput and None break out to the general wording below, so every trouble
    // yields some cause.
    case store::FileTrouble::CannotOpen:
    case store::FileTrouble::InputOutput:
    case store::FileTrouble::None:
        break;
    }
    return QStringLiteral("ファイルの読み書きに失敗したため、");
}

// What to do about it. The engine's own words (English) are left out: these follow a question.
QString advice(const store::StoreError& error) {
    switch (error.trouble()) {
    case store::FileTrouble::Locked:
        return QStringLiteral("そのプログラムを閉じてから、もう一度お試しください。");
    case store::FileTrouble::DiskFull:
        return QStringLiteral("ディスクの空きを作ってから、もう一度お試しください。");
    case store::FileTrouble::ReadOnly:
        return QStringLiteral("書き込みを許可してから、もう一度お試しください。");
    // Damaged is the one case whose advice does not end in trying again.
    case store::FileTrouble::Damaged:
        return QStringLiteral("ファイルのコピーを取っておいてください。");
    case store::FileTrouble::CannotOpen:
    case store::FileTrouble::InputOutput:
    case store::FileTrouble::None:
        break;
    }
    return QStringLiteral("ファイルとディスクを確かめてから、もう一度お試しください。");
}

} // namespace

// Only the file name is parsed, so the folder does not matter: ".../VovUdid-20041015-093000.mdb"
// gives "2004/10/15 09:30:00", and a name backupTime rejects is shown unchanged.
QString backupLabel(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const std::optional<QDateTime> when = backupTime(name);
    return when ? when->toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) : name;
}

// Every variant opens with the same line. Locked names no folder, while DiskFull and ReadOnly show
// the folder. Any other trouble shows the folder plus error.display(), the only text in this file
// that carries the error's own words.
QString backupFailedText(const QString& folder, const store::StoreError& error) {
    QString text = QStringLiteral("VovUdid.mdb のバックアップを作れませんでした。記録はそのまま使えます。\r\n");
    switch (error.trouble()) {
    case store::FileTrouble::Locked:
        return text + QStringLiteral("VovUdid.mdb を他のプログラムが使用中のため、読み取れませんでした。\r\n"
                                     "そのプログラムを閉じれば、次からはバックアップされます・・・");
    case store::FileTrouble::DiskFull:
        return text + QStringLiteral("ディスクがいっぱいです。\r\n") + QDir::toNativeSeparators(folder) +
               QStringLiteral("\r\nディスクの空きを作ってください・・・");
    case store::FileTrouble::ReadOnly:
        return text + QStringLiteral("バックアップのフォルダーを作れないか、書き込めません。\r\n") +
               QDir::toNativeSeparators(folder) + QStringLiteral("\r\nフォルダーへの書き込みを許可してください・・・");
    default:
        break;
    }
    return text + QDir::toNativeSeparators(folder) + QStringLiteral("\r\n") + error.display() +
           QStringLiteral("\r\nフォルダーへの書き込みやディスクの空きを確かめてください・・・");
}

QString restoreQuestion(const QString& label) {
    return label + QStringLiteral(" のバックアップに戻します。\r\n"
                                  "今の記録は、戻す前にバックアップされます。よろしいですか・・・");
}

QString unreadableBackupText(const QString& label) {
    return label + QStringLiteral(" のバックアップは壊れているため、戻せません。\r\n"
                                  "ほかのバックアップを選んでください。今の記録はそのままです・・・");
}

// Differs from putBackAtStartFailedText only in its last line, which says the current records are
// unchanged rather than the database file.
QString restoreFailedText(const QString& label, const store::StoreError& error) {
    return cause(error) + label + QStringLiteral(" のバックアップに戻せませんでした。\r\n") + advice(error) +
           QStringLiteral("\r\n今の記録はそのままです・・・");
}

QString restoredText(const QString& label) {
    return label + QStringLiteral(" のバックアップに戻しました。\r\n"
                                  "戻す前の記録も、バックアップとして残っています・・・");
}

// The database is shown as a full native path, and the aside file by its file name alone.
QString damagedWithBackupQuestion(const QString& database, const QString& label, const QString& aside) {
    return QStringLiteral("データが壊れているようです。\r\n") + QDir::toNativeSeparators(database) +
           QStringLiteral("\r\n") + label +
           QStringLiteral(" のバックアップは読めるので、それに戻すことができます。\r\n"
                          "壊れたファイルは消さずに「") +
           QFileInfo(aside).fileName() + QStringLiteral("」として残します。\r\nバックアップに戻して続けますか・・・");
}

QString putBackAtStartFailedText(const QString& label, const store::StoreError& error) {
    return cause(error) + label + QStringLiteral(" のバックアップに戻せませんでした。\r\n") + advice(error) +
           QStringLiteral("\r\nVovUdid.mdb はそのままです・・・");
}

} // namespace backup
