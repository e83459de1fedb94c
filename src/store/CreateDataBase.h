#pragma once

#include <QString>

namespace store {

// Creates VovUdid.mdb at path with the five tables, replacing any file there, and adds the service-record
// row of the given day (zeros, a one-space memo, the day's service year). A failure shows the box titled
// "CreateDataBase" with "<number>text" and stops at the failing step.
void CreateDataBase(const QString& path, int year, int month, int day);

// Months 9 to 12 belong to the service year of the next calendar year.
constexpr int serviceYearOf(int year, int month) {
    return month >= 9 ? year + 1 : year;
}

} // namespace store
