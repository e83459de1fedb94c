#pragma once

#include "store/StartupCheck.h"

#include <QString>

namespace shell {

// The message that tells why the database cannot be used at start, naming the file or folder and what to do.
// Damage keeps the program's classic two-line message (with an empty box title); every other cause has words
// of its own, so that nobody deletes good records on bad advice.
struct StartupMessage {
    QString text;
    QString title;
};
StartupMessage startupMessage(store::StartupProblem problem, const QString& databasePath,
                              const QString& engineText = QString());

// The classic message for a damaged database.
QString damagedDataText();

} // namespace shell
