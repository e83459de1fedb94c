/*
 * Gives today's date and the current moment from the system clock, unless setToday has fixed a
 * date; setToday(nullopt) returns to the clock.
 */
#include "platform/Clock.h"

namespace platform {

namespace {
std::optional<QDate>& fixedToday() {
    static std::optional<QDate> date;
    return date;
}
} // namespace

QDate today() {
    return fixedToday() ? *fixedToday() : QDate::currentDate();
}

void setToday(std::optional<QDate> date) {
    fixedToday() = date;
}

QDateTime now() {
    const QDateTime clock = QDateTime::currentDateTime();
    return fixedToday() ? QDateTime(*fixedToday(), clock.time()) : clock;
}

} // namespace platform
