/*
 * Shows a store error's display text in a critical-icon box with a single OK button.
 */
#include "store/ErrorBox.h"

#include "platform/MessageBox.h"
#include "store/StoreError.h"

namespace store {

void showStoreError(const StoreError& error) {
    platform::MsgBox(error.display(), platform::MsgButtons::Ok, platform::MsgIcon::Critical, QStringLiteral("ご確認"));
}

} // namespace store
