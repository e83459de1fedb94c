/*
 * Registers the compiled-in pictures once, however often initResources is called.
 */
#include "platform/Resources.h"

#include <QtGlobal>

static void registerPictures() {
    Q_INIT_RESOURCE(reravi);
}

namespace platform {

void initResources() {
    // The static's initialiser runs only on the first call, so registerPictures runs once.
    static const bool done = (registerPictures(), true);
    Q_UNUSED(done);
}

} // namespace platform
