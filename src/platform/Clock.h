#pragma once

#include <QDate>
#include <optional>

namespace platform {

// Today's date, as the system clock gives it; tests set their own "today".
QDate today();
void setToday(std::optional<QDate> date);

} // namespace platform
