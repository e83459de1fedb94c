#pragma once

#include "platform/MessageBox.h"
#include "store/StoreError.h"

#include <QString>
#include <utility>

namespace binding {

// The one channel by which store errors reach the user. A handler that touches the store runs its body
// through guarded(): a StoreError is shown in a box instead of ending the program, and the handler stops
// there. Record sources leave an edit that could not be written pending in its controls, so what was typed
// stays where it was.

// The box for a store error: what went wrong in words a user can act on (a lock held by another program, a
// read-only file, a full disk, damage), followed by "<number>text".
void showStoreError(const store::StoreError& error, const QString& title = platform::ConfirmTitle);
// The words of that box without the number, for the file trouble the error names; empty when there is none.
QString troubleAdvice(store::FileTrouble trouble);
// What went wrong in one line: the file trouble in words, or for any other error its "<number>text".
QString troubleCause(const store::StoreError& error);

// Runs body; true when it finished, false when a store error was shown.
template <typename Body> bool guarded(Body&& body) {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const store::StoreError& error) {
        showStoreError(error);
        return false;
    }
}

} // namespace binding
