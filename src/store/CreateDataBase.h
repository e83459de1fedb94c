#pragma once

#include <QString>

namespace store {

// Creates VovUdid.mdb at path with the five tables, replacing any file there, and adds the service-record
// row of the given day (zeros, a one-space memo, the day's service year). All or nothing: the file is built
// under a temporary name beside path and renamed into place when whole. A failure throws StoreError and
// leaves path as it was; the caller shows it in the box titled "CreateDataBase".
void CreateDataBase(const QString& path, int year, int month, int day);

// Months 9 to 12 belong to the service year of the next calendar year.
constexpr int serviceYearOf(int year, int month) {
    return month >= 9 ? year + 1 : year;
}

} // namespace store
