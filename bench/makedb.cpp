// makedb <folder> [years]
//
// Writes <folder>/VovUdid.mdb as years of daily use leave it (20 years unless told): a service-record row for
// every day up to today, return-visit persons and their visits, quotes under their topics and territory
// maps. The file is made by CreateDataBase on the first day, as the program made it then; the other rows go
// in through one transaction of prepared inserts. The values are random but the same on every run.

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "store/CreateDataBase.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <cstdio>

namespace {

// One prepared INSERT of the named fields of a table; names come from the schema.
class Inserter {
public:
    // Every requested field is checked against the schema's table definition, and an unknown table
    // or field, or a failed prepare, aborts the program. For fields {"年", "月"} the SQL is INSERT
    // INTO "<table>" ("年","月") VALUES (?,?).
    Inserter(QSqlDatabase& db, const QString& table, const QStringList& fields) : m_query(db), m_table(table) {
        const store::TableDef* def = store::findTable(table);
        if (!def)
            qFatal("no table %s", qPrintable(table));
        QStringList names;
        QStringList marks;
        for (const QString& f : fields) {
            const auto it = std::find_if(def->fields.begin(), def->fields.end(),
                                         [&f](const store::FieldDef& d) { return d.name == f; });
            if (it == def->fields.end())
                qFatal("no field %s in %s", qPrintable(f), qPrintable(table));
            names << QLatin1Char('"') + f + QLatin1Char('"');
            marks << QStringLiteral("?");
        }
        const QString sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                .arg(def->name, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        if (!m_query.prepare(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(m_query.lastError().text()));
    }
    // Values are bound by position, so they must come in the same order and number as the
    // constructor's fields. A failed insert aborts, so count only ever counts rows actually
    // written.
    void insert(const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, values[i]);
        if (!m_query.exec())
            qFatal("insert into %s: %s", qPrintable(m_table), qPrintable(m_query.lastError().text()));
        ++m_count;
    }
    int count() const { return m_count; }

private:
    QSqlQuery m_query;
    QString m_table;
    int m_count = 0;
};

template <typename T> const T& pick(QRandomGenerator& rng, const QList<T>& list) {
    // bounded(n) yields 0 to n−1, so the index stays within a non-empty list.
    return list[int(rng.bounded(quint32(list.size())))];
}

int between(QRandomGenerator& rng, int low, int high) {
    // bounded's upper end is exclusive, so adding 1 makes high reachable: between(rng, 1, 120)
    // yields 1 to 120.
    return int(rng.bounded(low, high + 1));
}

// Some entries carry apostrophes or double quotes. They reach the database only as bound values,
// never spliced into SQL text.
const QStringList familyNames{"佐藤", "鈴木", "高橋", "田中", "伊藤",    "渡辺",     "山本", "中村",
                              "小林", "加藤", "吉田", "山田", "佐々木",  "山口",     "松本", "井上",
                              "木村", "林",   "斎藤", "清水", "O'Brien", "McDonald", "Smith"};
const QStringList givenNames{"太郎", "花子", "一郎", "恵子", "健",   "美咲", "翔",
                             "陽子", "大輔", "由美", "Sean", "Mary", "John"};
const QStringList towns{"東京都中野区", "東京都杉並区", "埼玉県所沢市", "神奈川県川崎市", "千葉県市川市"};
const QStringList visitNotes{"在宅。雑誌を渡した",    "留守",
                             "聖書研究を勧めた",      "ご主人が出た",
                             "\"目ざめよ!\"を喜んだ", "次回は土曜日",
                             "It's a good start",     "再訪問の約束",
                             "忙しいとのこと",        "家族の話を聞いた"};
const QStringList dayMemos{"雨",
                           "グループで奉仕",
                           "Mrs. O'Hara's study",
                           "区域カードを返却",
                           "雑誌の日",
                           "午後は再訪問",
                           "\"ものみの塔\"を配布",
                           "暑い日",
                           "開拓者の集まり"};
const QStringList dayOffMemos{"休み", "大会", "風邪", "Mother's birthday", "引っ越しの手伝い"};
const QStringList sources{"ものみの塔", "目ざめよ!", "年鑑", "講演", "Shakespeare's sonnets", "聖書", "新聞"};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: makedb <folder> [years]\n");
        return 2;
    }
    const QString folder = args[1];
    // A years argument that is not a number converts to 0 and is rejected by the check below.
    const int years = args.size() > 2 ? args[2].toInt() : 20;
    if (years < 1) {
        std::fprintf(stderr, "makedb: years must be 1 or more\n");
        return 2;
    }
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "makedb: cannot make %s\n", qPrintable(folder));
        return 1;
    }
    bool failed = false;
    // Any message box raised while the database is made is printed, marks the run as failed and is
    // answered at once, so nothing waits for a user.
    platform::setMsgResponder([&failed](const platform::MsgRequest& r) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(r.title), qPrintable(r.text));
        failed = true;
        return platform::MsgAnswer::Ok;
    });

    const QString path = platform::joinPath(folder, store::DatabaseFileName);
    const QDate today = platform::today();
    const QDate first = today.addYears(-years);
    // CreateDataBase makes the file together with the first day's service row. That row, with ID
    // 1, is filled in further down.
    store::CreateDataBase(path, first.year(), first.month(), first.day());
    if (failed)
        return 1;

    QRandomGenerator rng(20040915);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("makedb"));
        db.setDatabaseName(path);
        // All the inserts run inside this one transaction and become visible only at the commit at
        // the end.
        if (!db.open() || !db.transaction())
            qFatal("cannot open %s: %s", qPrintable(path), qPrintable(db.lastError().text()));

        // The service record: one row a day after the first (CreateDataBase made its row) up to today.
        Inserter days(db, store::ServiceTable,
                      {"年", "月", "日", "時間", "書籍", "ブロシュアー", "雑誌", "再訪問", "メモ", "奉仕年度", "記号"});
        // A row that holds only default values is deleted when its day is left, so every day kept has either
        // some service or a memo.
        for (QDate d = first.addDays(1); d <= today; d = d.addDays(1)) {
            // A day is a service day with an 80 % chance.
            const bool out = rng.bounded(100) < 80;
            // Service minutes are multiples of 5 from 5 to 600, and a day off has 0.
            const int minutes = out ? between(rng, 1, 120) * 5 : 0;
            const auto count = [&] { return out ? between(rng, 0, 20) : 0; };
            // A day off always gets a day-off memo. A service day gets a day memo 15 % of the time
            // and a single space otherwise. These draws, like every rng call, run in a fixed
            // order, so reordering any of them changes every later value.
            const QString memo = !out                    ? pick(rng, dayOffMemos)
                                 : rng.bounded(100) < 15 ? pick(rng, dayMemos)
                                                         : QStringLiteral(" ");
            // Year, month, day and service year go in as text, and the last field is the day as a
            // number. Each count() call draws its own value.
            days.insert({QString::number(d.year()), QString::number(d.month()), QString::number(d.day()), minutes,
                         count(), count(), count(), count(), memo,
                         QString::number(store::serviceYearOf(d.year(), d.month())), d.day()});
        }

        // The first day's row, made by CreateDataBase with default values, had its day's entry as well.
        QSqlQuery firstDay(db);
        // This fills the CreateDataBase row with 240 minutes and a memo, so the first day also has
        // an entry.
        if (!firstDay.prepare(QStringLiteral("UPDATE \"%1\" SET \"時間\" = ?, \"メモ\" = ? WHERE \"ID\" = 1")
                                  .arg(store::ServiceTable)))
            qFatal("%s", qPrintable(firstDay.lastError().text()));
        firstDay.addBindValue(240);
        firstDay.addBindValue(QStringLiteral("開拓奉仕の初日"));
        if (!firstDay.exec())
            qFatal("%s", qPrintable(firstDay.lastError().text()));

        // Territory maps: about forty maps with five regions each.
        Inserter maps(db, store::TerritoryTable, {"番号1", "番号2", "ファイル", "X1", "Y1", "X2", "Y2"});
        // This makes 40 × 5 = 200 rows. Only region 1 names its map file, for example 7.jpg; the
        // other regions hold a space.
        for (int map = 1; map <= 40; ++map)
            for (int region = 1; region <= 5; ++region)
                maps.insert({QString::number(map), QString::number(region),
                             region == 1 ? QStringLiteral("%1.jpg").arg(map) : QStringLiteral(" "),
                             between(rng, 0, 9000), between(rng, 0, 6000), between(rng, 300, 1500),
                             between(rng, 300, 1500)});

        // Return-visit persons and their visits.
        Inserter persons(db, store::PersonTable, {"氏名", "住所", "番号1", "番号2", "情報"});
        QStringList names;
        for (int i = 1; i <= 3000; ++i) {
            // The trailing index keeps all 3000 names distinct even when a family name and given
            // name repeat.
            const QString name = QStringLiteral("%1 %2 %3").arg(pick(rng, familyNames), pick(rng, givenNames)).arg(i);
            names << name;
            persons.insert(
                {name,
                 QStringLiteral("%1%2-%3-%4")
                     .arg(pick(rng, towns))
                     .arg(between(rng, 1, 9))
                     .arg(between(rng, 1, 30))
                     .arg(between(rng, 1, 20)),
                 QString::number(between(rng, 1, 40)), QString::number(between(rng, 1, 5)),
                 rng.bounded(100) < 20 ? QStringLiteral("犬がいる。Don't ring after 9") : QStringLiteral(" ")});
        }
        Inserter visits(db, store::VisitTable, {"年月日", "時間", "氏名", "記録", "奉仕年度"});
        const qint64 span = first.daysTo(today);
        for (int i = 0; i < 15000; ++i) {
            // bounded(span + 1) yields 0 to span days, so visit dates run from the first day
            // through today.
            const QDate d = first.addDays(qint64(rng.bounded(quint64(span + 1))));
            visits.insert({d.toString(QStringLiteral("yyyy/MM/dd")), QStringLiteral("%1:00").arg(between(rng, 6, 22)),
                           pick(rng, names), pick(rng, visitNotes), store::serviceYearOf(d.year(), d.month())});
        }

        // Quotes under forty topics of five subtopics each.
        Inserter quotes(db, store::QuoteTable, {"主題キー", "副題キー", "出所", "名句・名言"});
        for (int i = 1; i <= 5000; ++i) {
            // Topics run 1 to 40, each with subtopics 1 to 5, for example 主題12 and 副題12-3.
            const int topic = between(rng, 1, 40);
            quotes.insert({QStringLiteral("主題%1").arg(topic),
                           QStringLiteral("副題%1-%2").arg(topic).arg(between(rng, 1, 5)), pick(rng, sources),
                           QStringLiteral("名言その%1: \"It's never too late\" と彼は言った。").arg(i)});
        }

        // A failed commit aborts, leaving none of these rows written.
        if (!db.commit())
            qFatal("commit: %s", qPrintable(db.lastError().text()));
        std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
        // The count is one more than the inserter's, because it includes the row made by
        // CreateDataBase.
        std::printf("  %s: %d rows, one a day from %s to %s\n", qPrintable(store::ServiceTable), days.count() + 1,
                    qPrintable(first.toString(Qt::ISODate)), qPrintable(today.toString(Qt::ISODate)));
        std::printf("  %s: %d rows\n", qPrintable(store::PersonTable), persons.count());
        std::printf("  %s: %d rows\n", qPrintable(store::VisitTable), visits.count());
        std::printf("  %s: %d rows under 40 topics\n", qPrintable(store::QuoteTable), quotes.count());
        std::printf("  %s: %d rows\n", qPrintable(store::TerritoryTable), maps.count());
        db.close();
    }
    // The connection is removed only after the block has destroyed its QSqlDatabase handle,
    // because Qt expects no handle to remain when a connection is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("makedb"));
    return 0;
}
