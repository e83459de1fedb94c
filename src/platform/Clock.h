#pragma once

#include <QDate>
#include <QDateTime>
#include <optional>

namespace platform {

// Today's date, as the system clock gives it; tests set their own "today".
QDate today();
void setToday(std::optional<QDate> date);

// The moment now: today's date (as above) at the clock's time of day.
QDateTime now();

} // namespace platform
