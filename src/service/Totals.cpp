/*
 * Sums a service year's rows of 奉仕の記録, or one month of them, with a single query, and turns the
 * resulting Totals into the texts of the month and service-year reports. sumServiceRows adds the
 * month filter only when a month is given. The heading, value-line and goal functions build text
 * pieces that monthTotalsText and serviceYearTotalsText join. When no row matches there are no
 * Totals, and a report then holds its heading alone.
 */
#include "service/Totals.h"

#include "store/DirectUse.h"
#include "store/Schema.h"

namespace service {

namespace {
const QString LineBreaks = QStringLiteral("\r\n\r\n");
const QString Indent = QStringLiteral("　　　");
} // namespace

std::optional<Totals> sumServiceRows(const QString& databasePath, int serviceYear, std::optional<int> month) {
    // The year and month are stored as text; they are compared as the store compares text.
    QString sql = QStringLiteral("SELECT count(*), total(時間), total(書籍), total(ブロシュアー), total(雑誌), "
                                 "total(再訪問), count(DISTINCT CASE WHEN 時間 > 0 OR 書籍 > 0 OR ブロシュアー > 0 "
                                 "OR 雑誌 > 0 OR 再訪問 > 0 THEN 年 || '/' || 月 || '/' || 日 END) "
                                 "FROM 奉仕の記録 WHERE 奉仕年度 = ?");
    QVariantList parameters{QString::number(serviceYear)};
    if (month) {
        sql += QStringLiteral(" AND 月 = ?");
        parameters << QString::number(*month);
    }
    const auto rows = store::selectRows(databasePath, sql, parameters);
    // A zero count(*) means no row matched, so a year or month with no rows yields nothing rather
    // than all-zero totals.
    if (rows.empty() || rows.front().value(0).toLongLong() == 0)
        return std::nullopt;
    const QVariantList& r = rows.front();
    Totals t;
    // total() yields a floating value (0.0 when every value is NULL), so each sum is read as a
    // double and truncated to qint64.
    t.minutes = static_cast<qint64>(r.value(1).toDouble());
    t.books = static_cast<qint64>(r.value(2).toDouble());
    t.brochures = static_cast<qint64>(r.value(3).toDouble());
    t.magazines = static_cast<qint64>(r.value(4).toDouble());
    t.visits = static_cast<qint64>(r.value(5).toDouble());
    // The CASE gives NULL for rows without service, which count ignores; DISTINCT on the joined
    // date counts a day with two service rows once.
    t.days = r.value(6).toLongLong();
    return t;
}

QString headingNumber(qint64 number) {
    return number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
}

QString monthTotalsHeading(int reviewYear, int reviewMonth) {
    // Example: reviewYear 2005 with month 9 gives calendar year 2004, and with month 3 gives 2005.
    const int calendarYear = reviewMonth >= 9 ? reviewYear - 1 : reviewYear;
    return Indent + headingNumber(calendarYear) + QStringLiteral("年") + headingNumber(reviewMonth) +
           QStringLiteral("月の集計") + LineBreaks;
}

QString serviceYearTotalsHeading(int reviewYear) {
    return Indent + headingNumber(reviewYear) + QStringLiteral("奉仕年度の集計(") + headingNumber(reviewYear - 1) +
           QStringLiteral("年9月－") + headingNumber(reviewYear) + QStringLiteral("年8月)") + LineBreaks;
}

QString totalsValueLines(const Totals& t) {
    QString text;
    // The minutes are split into hours and two-digit minutes: 125 minutes gives "2 : 05".
    text += QStringLiteral("　　　時間          ") + QString::number(t.minutes / 60) + QStringLiteral(" : ") +
            QStringLiteral("%1").arg(t.minutes % 60, 2, 10, QLatin1Char('0')) + LineBreaks;
    text += QStringLiteral("　　　書籍          ") + QString::number(t.books) + LineBreaks;
    text += QStringLiteral("　　　プロシュアー  ") + QString::number(t.brochures) + LineBreaks;
    text += QStringLiteral("　　　雑誌          ") + QString::number(t.magazines) + LineBreaks;
    text += QStringLiteral("　　　再訪問        ") + QString::number(t.visits) + LineBreaks;
    return text;
}

qint64 hoursLeftToGoal(int goal, qint64 minutes) {
    // Integer division drops the partial hour: goal 1000 with 59,970 minutes gives 999 hours, so 1
    // is left.
    return goal - minutes / 60;
}

QString goalLine(int goal, const Totals& t) {
    return QStringLiteral("　　　一年間の目標時間まであと ") + QString::number(hoursLeftToGoal(goal, t.minutes)) +
           QStringLiteral("　時間") + LineBreaks;
}

QString monthTotalsText(int reviewYear, int reviewMonth, const std::optional<Totals>& totals) {
    QString text = monthTotalsHeading(reviewYear, reviewMonth);
    if (totals)
        text += totalsValueLines(*totals);
    return text;
}

QString serviceYearTotalsText(int reviewYear, int goal, const std::optional<Totals>& totals) {
    QString text = serviceYearTotalsHeading(reviewYear);
    if (totals) {
        text += totalsValueLines(*totals);
        // A goal of zero writes no goal line.
        if (goal != 0)
            text += goalLine(goal, *totals);
    }
    return text;
}

} // namespace service
