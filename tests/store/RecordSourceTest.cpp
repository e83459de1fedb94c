/*
 * Checks a record source over the store file: moving through its rows, finding by criteria,
 * adding, editing and deleting rows, and what reaches the file. Each slot builds a fresh
 * StoreFixture file and opens one or more sources on a table or a query. It then checks each
 * source against direct reads of the file through Probe, selectRows or insertRow. Controls bound
 * through binding::bind show the current row and carry typed or marked edits into the file when
 * the row is saved or left. Failing calls are checked by the error number each one throws, read
 * through errorNumberOf.
 */
#include "StoreFixture.h"
#include "binding/BoundControls.h"

#include <QLabel>
#include <QLineEdit>

using store::Criteria;
using store::RecordSource;
using store::StoreError;

namespace {
// Criteria for one day as the service table keeps it: year, month and day as decimal text without
// padding, so (2004, 9, 15) gives 年 "2004", 月 "9", 日 "15".
Criteria dayCriteria(int year, int month, int day) {
    return {{QStringLiteral("年"), QString::number(year)},
            {QStringLiteral("月"), QString::number(month)},
            {QStringLiteral("日"), QString::number(day)}};
}
} // namespace

// Rows, moves, finds and row editing of a record source, checked against the file.
class RecordSourceTest : public QObject {
    Q_OBJECT
private slots:
    // The fixture's file starts with one row for 2004/9/15. With the two added days, the table
    // holds IDs 1 to 3 for days 15, 16 and 17.
    void movesThroughTheRows() {
        StoreFixture db;
        db.addDay(2004, 9, 16);
        db.addDay(2004, 9, 17);
        // Opened without a name, the source takes Data1 as its objectName and stands on its first
        // row, at position 0.
        auto s = db.open(store::ServiceTable);

        QCOMPARE(s->objectName(), QStringLiteral("Data1"));
        QCOMPARE(s->RecordCount(), 3);
        QCOMPARE(s->AbsolutePosition(), 0);
        QVERIFY(!s->BOF() && !s->isEOF());
        s->MoveNext();
        s->MoveNext();
        QCOMPARE(s->field(QStringLiteral("日")).toString(), QStringLiteral("17"));
        // A third MoveNext passes the last row. This gives EOF, no current row and position -1,
        // and reading a field then throws.
        s->MoveNext();
        QVERIFY(s->isEOF());
        QVERIFY(!s->hasCurrentRow());
        QCOMPARE(s->AbsolutePosition(), -1);
        QCOMPARE(errorNumberOf([&] { s->field(QStringLiteral("日")); }), int(store::ErrNoCurrentRecord));
        // One step back from EOF reaches the last row, at position 2.
        s->MovePrevious();
        QCOMPARE(s->AbsolutePosition(), 2);
        s->MoveFirst();
        // Stepping back from the first row gives BOF.
        s->MovePrevious();
        QVERIFY(s->BOF());
        // Move counts from where the source stands: from BOF, just before position 0, two steps
        // land at position 1, the day-16 row.
        s->Move(2);
        QCOMPARE(s->field(QStringLiteral("日")).toString(), QStringLiteral("16"));
        s->MoveLast();
        QCOMPARE(s->AbsolutePosition(), 2);
        // Column 0 is ID, and the last row's ID is 3.
        QCOMPARE(s->field(0).toLongLong(), 3);

        // An empty table is at BOF and EOF at once, yet its field names are known from the table
        // itself.
        auto empty = db.open(store::TerritoryTable, {}, QStringLiteral("Data4"));
        QCOMPARE(empty->RecordCount(), 0);
        QVERIFY(empty->BOF() && empty->isEOF());
        QVERIFY(!empty->hasCurrentRow());
        QCOMPARE(empty->fieldNames(), (QStringList{"ID", "番号1", "番号2", "ファイル", "X1", "Y1", "X2", "Y2"}));
    }

    // Rows are the fixture's 9/15 at position 0, then 10/1 with 30 minutes, the added 9/15 with 60
    // minutes at position 2, and 2005/9/15.
    void findsFirstAndNext() {
        StoreFixture db;
        db.addDay(2004, 10, 1, 30);
        db.addDay(2004, 9, 15, 60); // a second row for the created day
        db.addDay(2005, 9, 15, 90);
        auto s = db.open(store::ServiceTable);
        s->MoveLast();

        // FindFirst searches from the first row whatever the current one is: started from the last
        // row, it still lands on position 0.
        s->FindFirst(dayCriteria(2004, 9, 15));
        QVERIFY(!s->NoMatch());
        QCOMPARE(s->AbsolutePosition(), 0);
        // FindNext goes on after the current row and reaches the added 9/15 row, which holds 60
        // minutes.
        s->FindNext(dayCriteria(2004, 9, 15));
        QVERIFY(!s->NoMatch());
        QCOMPARE(s->AbsolutePosition(), 2);
        QCOMPARE(s->field(QStringLiteral("時間")).toInt(), 60);
        // With no third match, the failed find leaves no current row, so a field read throws.
        s->FindNext(dayCriteria(2004, 9, 15));
        QVERIFY(s->NoMatch());
        QVERIFY(!s->hasCurrentRow());
        QCOMPARE(errorNumberOf([&] { s->field(QStringLiteral("時間")); }), int(store::ErrNoCurrentRecord));

        s->FindFirst(dayCriteria(2004, 9, 14));
        QVERIFY(s->NoMatch());
        // A criteria value need not be text: the Integer field 記号 is sought with the number 1 and
        // finds the October row.
        s->FindFirst({{QStringLiteral("記号"), 1}});
        QCOMPARE(s->field(QStringLiteral("月")).toString(), QStringLiteral("10"));

        // A criteria field the table lacks, and a value that is no number for an Integer field,
        // each throw their own error.
        QCOMPARE(errorNumberOf([&] { s->FindFirst({{QStringLiteral("無い欄"), "1"}}); }), int(store::ErrNoSuchField));
        QCOMPARE(errorNumberOf([&] { s->FindFirst({{QStringLiteral("記号"), "十五"}}); }), int(store::ErrCriteriaType));
    }

    // A find compares as the store does: text without regard to Latin case, Integer as numbers, null never;
    // values stored as another type than the field's (another program may write them) are compared the same
    // way. The first find reads the keys of a text column from the file, later ones find them in hand: all
    // agree.
    void findComparesAsTheStoreDoes_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("sought");
        QTest::addColumn<bool>("found");
        const QString text = QStringLiteral("番号1");
        const QString number = QStringLiteral("X1");
        QTest::newRow("same text") << text << QVariant("A-12") << QVariant("A-12") << true;
        QTest::newRow("Latin case ignored") << text << QVariant("Minami") << QVariant("MINAMI") << true;
        QTest::newRow("other case kept") << text << QVariant("Äpfel") << QVariant("äpfel") << false;
        QTest::newRow("full-width case kept") << text << QVariant("Ａ") << QVariant("ａ") << false;
        QTest::newRow("trailing blank counts") << text << QVariant("7 ") << QVariant("7") << false;
        QTest::newRow("number as text") << text << QVariant("7") << QVariant(7) << true;
        QTest::newRow("apostrophes") << text << QVariant("O'Brien's") << QVariant("o'brien's") << true;
        QTest::newRow("double quotes") << text << QVariant("say \"hi\"") << QVariant("say \"hi\"") << true;
        QTest::newRow("quote trick is a value") << text << QVariant("x") << QVariant("x' OR '1'='1") << false;
        QTest::newRow("empty text") << text << QVariant("") << QVariant("") << true;
        QTest::newRow("empty is not null") << text << QVariant() << QVariant("") << false;
        QTest::newRow("null finds nothing") << text << QVariant() << QVariant() << false;
        QTest::newRow("integer from text") << number << QVariant(15) << QVariant("15") << true;
        QTest::newRow("integer from number") << number << QVariant(15) << QVariant(15) << true;
        QTest::newRow("integer with blanks and zeros") << number << QVariant(15) << QVariant(" 015 ") << true;
        QTest::newRow("negative integer") << number << QVariant(-3) << QVariant("-3") << true;
        QTest::newRow("other integer") << number << QVariant(15) << QVariant(16) << false;
        QTest::newRow("full-width digits in an Integer field") << number << QVariant("１５") << QVariant(15) << true;
        QTest::newRow("letters in an Integer field") << number << QVariant("abc") << QVariant(15) << false;
        QTest::newRow("real in an Integer field") << number << QVariant(15.5) << QVariant("15.5") << true;
        QTest::newRow("bytes in a text field") << text << QVariant(QByteArray("A-12")) << QVariant("a-12") << true;
        QTest::newRow("other bytes in a text field")
            << text << QVariant(QByteArray("A-13")) << QVariant("a-12") << false;
    }
    void findComparesAsTheStoreDoes() {
        QFETCH(QString, field);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, sought);
        QFETCH(bool, found);
        StoreFixture db;
        // A row before the target and a row after it ensure that any find returning the first or
        // last row without comparing fails.
        store::insertRow(db.path, store::TerritoryTable, {{QStringLiteral("番号2"), "other"}});
        // Written as another program would write it: the value as it is, with the column's own conversion.
        Probe(db.path).exec(QStringLiteral("INSERT INTO 区域 (%1, 番号2) VALUES (?, 'target')").arg(field), {stored});
        store::insertRow(db.path, store::TerritoryTable, {{QStringLiteral("番号2"), "after"}});
        auto s = db.open(store::TerritoryTable);
        // The same find is repeated, and every pass must give the same answer and the same row.
        for (int find = 1; find <= 4; ++find) {
            s->FindFirst({{field, sought}});
            QCOMPARE(!s->NoMatch(), found);
            if (found) {
                QCOMPARE(s->field(QStringLiteral("番号2")).toString(), QStringLiteral("target"));
                // The field reads back as stored, not as sought. For example, the full-width
                // digits stored in X1 still read as that full-width text.
                QCOMPARE(s->field(field).toString(), stored.toString());
            }
        }
    }

    // Texts that once were spliced into SQL between quotes reach the file and come back unchanged.
    void quotesAreStoredAndFoundVerbatim_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("apostrophe") << QStringLiteral("Tom's 'book'");
        QTest::newRow("double quotes") << QStringLiteral("\"引用\" of \"quote\"");
        QTest::newRow("doubled quotes") << QStringLiteral("''\"\"");
        QTest::newRow("statement text") << QStringLiteral("x'); DROP TABLE 区域; --");
        QTest::newRow("line breaks") << QStringLiteral("一行目\r\n二行目");
    }
    void quotesAreStoredAndFoundVerbatim() {
        QFETCH(QString, value);
        StoreFixture db;
        // The quote table is opened as Data3, and the same value is written both as the key and as
        // the saying.
        auto s = db.open(store::QuoteTable, {}, QStringLiteral("Data3"));
        s->AddNew();
        s->setField(QStringLiteral("主題キー"), value);
        s->setField(QStringLiteral("名句・名言"), value);
        s->Update();

        Probe probe(db.path);
        // Read back with the value as a bound parameter, the row's text comes out exactly as
        // written.
        QCOMPARE(probe.value("SELECT 名句・名言 FROM きらきらノート WHERE 主題キー = ?", {value}).toString(), value);
        // The table count stays at six, so the statement text inside the value ran nothing.
        QCOMPARE(probe.value("SELECT count(*) FROM sqlite_master WHERE type = 'table'").toInt(), 6);

        // The source is refreshed first, so the find runs over rows read again from the file.
        s->Refresh();
        s->FindFirst({{QStringLiteral("主題キー"), value}});
        QVERIFY(!s->NoMatch());
        QCOMPARE(s->field(QStringLiteral("名句・名言")).toString(), value);
        const auto rows =
            store::selectRows(db.path, "SELECT 名句・名言 FROM きらきらノート WHERE 主題キー = ?", {value});
        // Direct use with the value as a parameter finds exactly the one row.
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0][0].toString(), value);
    }

    void addedRowIsLastAndThePreviousRowStaysCurrent() {
        StoreFixture db;
        // This day becomes ID 2 with 45 minutes and memo "second". MoveNext below makes it current
        // at position 1, and the bound controls show it.
        db.addDay(2004, 9, 16, 45, QStringLiteral("second"));
        db.addDay(2004, 9, 17);
        auto s = db.open(store::ServiceTable);
        QLineEdit memo;
        QLabel minutes;
        binding::bind(*s, &memo, QStringLiteral("メモ"));
        binding::bind(*s, &minutes, QStringLiteral("時間"));
        s->MoveNext();
        QCOMPARE(memo.text(), QStringLiteral("second"));

        // AddNew empties the bound controls for the new row.
        s->AddNew();
        QCOMPARE(memo.text(), QString());
        QCOMPARE(minutes.text(), QString());
        s->setField(QStringLiteral("年"), 2004); // a number into a Text field is stored as its decimal text
        s->setField(QStringLiteral("月"), "10");
        s->setField(QStringLiteral("日"), "3");
        s->setField(QStringLiteral("記号"), 3);
        testsupport::typeOver(&memo, QStringLiteral("typed"));
        // Nobody types into a label, so its new text counts as an edit only once markEdited is
        // called.
        minutes.setText(QStringLiteral("150"));
        binding::BoundControls::markEdited(&minutes);
        // Update saves the new row with the typed memo and the marked minutes. It then returns to
        // position 1, whose values the controls show again.
        s->Update();

        QCOMPARE(s->AbsolutePosition(), 1);
        QCOMPARE(memo.text(), QStringLiteral("second"));
        QCOMPARE(minutes.text(), QStringLiteral("45"));
        // The new row counts as the fourth and is the last one: ID 4 at position 3, with the typed
        // memo.
        QCOMPARE(s->RecordCount(), 4);
        s->MoveLast();
        QCOMPARE(s->AbsolutePosition(), 3);
        QCOMPARE(s->field(QStringLiteral("ID")).toLongLong(), 4);
        QCOMPARE(memo.text(), QStringLiteral("typed"));

        Probe probe(db.path);
        // In the file, the Text fields hold text, and 記号 and 時間 hold integers, 150 coming from the
        // label's text. Fields never set stay null.
        const auto row = probe.rows("SELECT 年, 月, 日, 記号, メモ, 時間, 書籍, 奉仕年度 FROM 奉仕の記録 WHERE ID = 4");
        QCOMPARE(row.size(), size_t(1));
        QCOMPARE(row[0],
                 (QVariantList{"2004", "10", "3", qlonglong(3), "typed", qlonglong(150), QVariant(), QVariant()}));
    }

    // The daily entry's way of making a missing day: a failed find, a new row, then the last row.
    void addedRowAfterAFailedFind() {
        // The fixture's file has no 2004/9/20 row, so the find fails.
        StoreFixture db;
        auto s = db.open(store::ServiceTable);
        QLineEdit books;
        binding::bind(*s, &books, QStringLiteral("書籍"));
        s->FindFirst(dayCriteria(2004, 9, 20));
        QVERIFY(s->NoMatch());
        s->AddNew();
        s->setField(QStringLiteral("年"), "2004");
        s->setField(QStringLiteral("月"), "9");
        s->setField(QStringLiteral("日"), "20");
        testsupport::typeOver(&books, QStringLiteral("0"));
        // After an Update that followed a failed find, there is still no current row. MoveLast
        // reaches the new row.
        s->Update();
        QVERIFY(!s->hasCurrentRow());
        s->MoveLast();
        QCOMPARE(s->field(QStringLiteral("日")).toString(), QStringLiteral("20"));
        // The typed "0" is stored as the integer 0, not left null.
        QCOMPARE(s->field(QStringLiteral("書籍")), QVariant(qlonglong(0)));
        // After Refresh, the find that failed at first now matches.
        s->Refresh();
        s->FindFirst(dayCriteria(2004, 9, 20));
        QVERIFY(!s->NoMatch());
    }

    void unsetFieldsStayNull() {
        StoreFixture db;
        // ID 2 is written directly with only the year. ID 3 below is added through the source with
        // only the day.
        store::insertRow(db.path, store::ServiceTable, {{QStringLiteral("年"), "2004"}});
        auto s = db.open(store::ServiceTable);
        s->AddNew();
        s->setField(QStringLiteral("日"), "1");
        s->Update();

        Probe probe(db.path);
        const QString nulls =
            QStringLiteral("SELECT (月 IS NULL) + (時間 IS NULL) + (書籍 IS NULL) + (ブロシュアー IS NULL) + "
                           "(雑誌 IS NULL) + (再訪問 IS NULL) + (メモ IS NULL) + (奉仕年度 IS NULL) + "
                           "(記号 IS NULL) FROM 奉仕の記録 WHERE ID = ?");
        // Each IS NULL gives 1, so a sum of 9 means all nine listed fields are null, in both rows.
        QCOMPARE(probe.value(nulls, {2}).toInt(), 9);
        QCOMPARE(probe.value(nulls, {3}).toInt(), 9);

        s->MoveLast();
        // A null field reads as an invalid QVariant.
        QVERIFY(!s->field(QStringLiteral("書籍")).isValid());
        QVERIFY(!s->field(QStringLiteral("メモ")).isValid());
        QLineEdit books;
        // Binding to a null field clears the control, even one that held text of its own.
        QLabel memo(QStringLiteral("old text"));
        binding::bind(*s, &books, QStringLiteral("書籍"));
        binding::bind(*s, &memo, QStringLiteral("メモ"));
        QCOMPARE(books.text(), QString());
        QCOMPARE(memo.text(), QString());
    }

    void editSavesTheChangedFields() {
        StoreFixture db;
        // This day becomes ID 2 with memo "kept", and MoveNext below makes it current.
        db.addDay(2004, 9, 16, 30, QStringLiteral("kept"));
        auto s = db.open(store::ServiceTable);
        QLineEdit magazines;
        binding::bind(*s, &magazines, QStringLiteral("雑誌"));
        s->MoveNext();
        s->Edit();
        s->setField(QStringLiteral("時間"), 75);
        s->setField(QStringLiteral("雑誌"), "4");
        // Update writes both changed fields, storing the text "4" as the integer 4. It keeps the
        // position and refreshes the bound control.
        s->Update();
        QCOMPARE(s->AbsolutePosition(), 1);
        QCOMPARE(magazines.text(), QStringLiteral("4"));

        Probe probe(db.path);
        // The memo, not set in the edit, keeps its value.
        QCOMPARE(probe.rows("SELECT 時間, 雑誌, メモ FROM 奉仕の記録 WHERE ID = 2")[0],
                 (QVariantList{qlonglong(75), qlonglong(4), "kept"}));

        s->Edit();
        s->setField(QStringLiteral("時間"), 1);
        // CancelUpdate drops the pending 1, both in hand and in the file.
        s->CancelUpdate();
        QCOMPARE(s->field(QStringLiteral("時間")).toInt(), 75);
        QCOMPARE(probe.value("SELECT 時間 FROM 奉仕の記録 WHERE ID = 2").toInt(), 75);
    }

    void setFieldChecksTheValue_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("error");
        // Integer fields take -32768 to 32767. 40000 and "-32769" both overflow, whether given as
        // a number or as text.
        QTest::newRow("letters in an Integer") << "書籍" << QVariant("abc") << int(store::ErrTypeConversion);
        QTest::newRow("above 32767") << "書籍" << QVariant(40000) << int(store::ErrOverflow);
        QTest::newRow("below -32768") << "書籍" << QVariant("-32769") << int(store::ErrOverflow);
        QTest::newRow("the auto-number") << "ID" << QVariant(9) << int(store::ErrFieldNotUpdatable);
        QTest::newRow("unknown field") << "頁" << QVariant(1) << int(store::ErrNoSuchField);
    }
    void setFieldChecksTheValue() {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(int, error);
        StoreFixture db;
        auto s = db.open(store::ServiceTable);
        // Before AddNew or Edit, any setField throws ErrNoEdit, whatever the value.
        QCOMPARE(errorNumberOf([&] { s->setField(field, value); }), int(store::ErrNoEdit));
        s->AddNew();
        QCOMPARE(errorNumberOf([&] { s->setField(field, value); }), error);
        // After each failed setField, CancelUpdate leaves only the fixture's row, in hand and in
        // the file.
        s->CancelUpdate();
        QCOMPARE(s->RecordCount(), 1);
        QCOMPARE(Probe(db.path).value("SELECT count(*) FROM 奉仕の記録").toInt(), 1);
    }

    void deleteLeavesNoCurrentRow() {
        StoreFixture db;
        db.addDay(2004, 9, 16);
        db.addDay(2004, 9, 17);
        auto s = db.open(store::ServiceTable);
        s->MoveNext();
        // The day-16 row at position 1 is deleted. The source then has no current row, and the
        // count falls from 3 to 2.
        s->Delete();
        QVERIFY(!s->hasCurrentRow());
        QCOMPARE(s->AbsolutePosition(), -1);
        QCOMPARE(s->RecordCount(), 2);
        // Deleting again with no current row throws.
        QCOMPARE(errorNumberOf([&] { s->Delete(); }), int(store::ErrNoCurrentRecord));
        s->MoveNext(); // the row that followed the deleted one
        QCOMPARE(s->field(QStringLiteral("日")).toString(), QStringLiteral("17"));
        // Deleting the day-17 row leaves nothing after the current place, so the next move reaches
        // EOF.
        s->Delete();
        s->MoveNext();
        QVERIFY(s->isEOF());

        Probe probe(db.path);
        // Only the fixture's day 15 remains in the file.
        QCOMPARE(probe.value("SELECT group_concat(日) FROM 奉仕の記録").toString(), QStringLiteral("15"));
    }

    void readOnlyModeWritesNothing() {
        StoreFixture db;
        db.addDay(2004, 9, 16);
        auto s = db.open(store::ServiceTable, {}, QStringLiteral("Data3"));
        QLineEdit memo;
        binding::bind(*s, &memo, QStringLiteral("メモ"));
        // In read-only mode, AddNew, Edit and Delete each throw.
        s->setReadOnly(true);
        QCOMPARE(errorNumberOf([&] { s->AddNew(); }), int(store::ErrNotUpdatable));
        QCOMPARE(errorNumberOf([&] { s->Edit(); }), int(store::ErrNotUpdatable));
        QCOMPARE(errorNumberOf([&] { s->Delete(); }), int(store::ErrNotUpdatable));
        testsupport::typeOver(&memo, QStringLiteral("browsing"));
        s->MoveNext();
        s->MoveFirst();
        // Leaving the row dropped the typed "browsing": the control shows the first row's stored
        // memo again, a single blank.
        QCOMPARE(memo.text(), QStringLiteral(" "));

        s->setReadOnly(false);
        testsupport::typeOver(&memo, QStringLiteral("writing"));
        // Writable again, leaving the row saves the typed memo to ID 1.
        s->MoveNext();
        Probe probe(db.path);
        QCOMPARE(probe.value("SELECT メモ FROM 奉仕の記録 WHERE ID = 1").toString(), QStringLiteral("writing"));
    }

    // The review and export queries: ? in place of each value, rows in the query's order.
    void querySources() {
        StoreFixture db;
        db.addDay(2004, 9, 3);
        db.addDay(2004, 10, 1);
        db.addDay(2004, 9, 1);
        const QString month = QStringLiteral("SELECT * FROM 奉仕の記録 WHERE 奉仕年度 = ? AND 月 = ? ORDER BY 記号");
        // Parameters bind in order. 奉仕年度 "2005" with 月 "9" gives the three September rows, and a
        // SELECT * over one table is updatable.
        auto s = db.open(month, {"2005", "9"}, QStringLiteral("Data2"));
        QVERIFY(s->isUpdatable());
        QCOMPARE(s->RecordCount(), 3);
        QStringList days;
        for (s->MoveFirst(); !s->isEOF(); s->MoveNext())
            days << s->field(QStringLiteral("日")).toString();
        // Ordered by 記号, the September days come as 1, 3 and 15.
        QCOMPARE(days, (QStringList{"1", "3", "15"}));

        // An added row goes to the end of the rows in hand; reading again puts it in its place.
        s->AddNew();
        s->setField(QStringLiteral("月"), "9");
        s->setField(QStringLiteral("奉仕年度"), "2005");
        s->setField(QStringLiteral("日"), "2");
        s->setField(QStringLiteral("記号"), 2);
        s->Update();
        s->MoveLast();
        QCOMPARE(s->field(QStringLiteral("日")).toString(), QStringLiteral("2"));
        s->Refresh();
        // After Refresh, the query's order puts day 2 at position 1, so one step from the first
        // row reaches it.
        s->Move(1);
        QCOMPARE(s->field(QStringLiteral("日")).toString(), QStringLiteral("2"));

        // The new parameters take effect at Refresh: October has only the 10/1 row.
        s->setRecordSource(month, {"2005", "10"});
        s->Refresh();
        QCOMPARE(s->RecordCount(), 1);

        // DISTINCT months give two rows, "10" and "9", and such a query is not updatable.
        s->setRecordSource(QStringLiteral("SELECT DISTINCT 月 FROM 奉仕の記録 ORDER BY 月"));
        s->Refresh();
        QVERIFY(!s->isUpdatable());
        QCOMPARE(s->RecordCount(), 2);
        QCOMPARE(errorNumberOf([&] { s->AddNew(); }), int(store::ErrNotUpdatable));
        // The number 10 is sought in a text column and still found.
        s->FindFirst({{QStringLiteral("月"), 10}});
        QVERIFY(!s->NoMatch());
    }

    // A row source is a query when it starts with the word SELECT, in any letter case after any blanks;
    // anything else names a table.
    void rowSourceIsATableOrAQuery_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("rows"); // -1: no such table
        QTest::newRow("table") << QStringLiteral("区域") << 1;
        QTest::newRow("query") << QStringLiteral("SELECT * FROM 区域") << 1;
        QTest::newRow("lower case after blanks") << QStringLiteral(" \t\nselect * from 区域") << 1;
        QTest::newRow("mixed case, a line break") << QStringLiteral("Select\n* FROM 区域 WHERE 0") << 0;
        QTest::newRow("a longer word") << QStringLiteral("SELECTION") << -1;
        QTest::newRow("a word with an underscore") << QStringLiteral("select_all") << -1;
    }
    void rowSourceIsATableOrAQuery() {
        QFETCH(QString, source);
        QFETCH(int, rows);
        StoreFixture db;
        store::insertRow(db.path, store::TerritoryTable, {{QStringLiteral("番号1"), "1"}});
        if (rows < 0) {
            // A source opened on a name of no table throws ErrNoSuchTable at once.
            QCOMPARE(errorNumberOf([&] { db.open(source); }), int(store::ErrNoSuchTable));
            return;
        }
        QCOMPARE(db.open(source)->RecordCount(), rows);
    }

    // A table's values are read as they are needed; whatever the order, they are the file's.
    void rowsReadPieceByPieceAgreeWithTheFile() {
        StoreFixture db;
        // The 150 rows get IDs 2 to 151, and row i holds 時間 i and memo "memo i". Deleting IDs 10
        // to 20 below leaves 140 rows, with ID 21 at position 9.
        for (int i = 1; i <= 150; ++i)
            store::insertRow(db.path, store::ServiceTable,
                             {{QStringLiteral("日"), QString::number(i % 28 + 1)},
                              {QStringLiteral("時間"), i},
                              {QStringLiteral("メモ"), QStringLiteral("memo %1").arg(i)}});
        Probe(db.path).exec("DELETE FROM 奉仕の記録 WHERE ID BETWEEN 10 AND 20");
        auto s = db.open(store::ServiceTable);
        QLineEdit memo;
        binding::bind(*s, &memo, QStringLiteral("メモ"));

        // Latin case is ignored, so "MEMO 40" finds row 40: ID 41, at position 29.
        s->FindFirst({{QStringLiteral("メモ"), "MEMO 40"}});
        QVERIFY(!s->NoMatch());
        QCOMPARE(s->field(QStringLiteral("ID")).toLongLong(), 41);
        testsupport::typeOver(&memo, QStringLiteral("changed"));
        // The typed memo is saved when MoveNext leaves ID 41 for ID 42, at position 30.
        s->MoveNext();
        s->AddNew();
        s->setField(QStringLiteral("メモ"), "added");
        s->Update();
        // After Update the source is back at position 30, so three steps reach position 33, ID 45,
        // which is deleted.
        s->Move(3);
        s->Delete();

        // The old memo is gone, the changed one is found, and the added row is the last in hand.
        s->FindFirst({{QStringLiteral("メモ"), "memo 40"}});
        QVERIFY(s->NoMatch());
        s->FindFirst({{QStringLiteral("メモ"), "changed"}});
        QVERIFY(!s->NoMatch());
        QCOMPARE(s->field(QStringLiteral("ID")).toLongLong(), 41);
        s->FindFirst({{QStringLiteral("メモ"), "added"}});
        QVERIFY(!s->NoMatch());
        QCOMPARE(s->AbsolutePosition(), s->RecordCount() - 1);
        s->FindFirst({{QStringLiteral("時間"), 100}});
        QVERIFY(!s->NoMatch());
        QCOMPARE(s->field(QStringLiteral("メモ")).toString(), QStringLiteral("memo 100"));

        // Finally, every value of every row in hand is compared with the file's row in the same
        // order, field by field.
        const auto file = Probe(db.path).rows("SELECT * FROM 奉仕の記録 ORDER BY ID");
        QCOMPARE(s->RecordCount(), int(file.size()));
        int r = 0;
        for (s->MoveFirst(); !s->isEOF(); s->MoveNext(), ++r)
            for (int f = 0; f < s->fieldCount(); ++f)
                QCOMPARE(s->field(f), file[r][f]);
    }

    // A source opened for later reading checks its table and fields at once and reads its rows when first
    // asked for; with controls bound to it, it reads them at once to show the first row.
    void rowsOfALaterRefreshAreReadWhenFirstAskedFor() {
        StoreFixture db;
        db.addDay(2004, 9, 16);
        // Each source has its name, file and table set, then calls RefreshLater instead of
        // Refresh.
        const auto later = [&](const QString& table) {
            auto s = std::make_unique<RecordSource>(QStringLiteral("Data4"));
            s->setDatabaseName(db.path);
            s->setRecordSource(table);
            s->RefreshLater();
            return s;
        };
        // A missing table is reported by RefreshLater itself, before any row is asked for.
        QCOMPARE(errorNumberOf([&] { later(QStringLiteral("無い表")); }), int(store::ErrNoSuchTable));

        auto s = later(store::ServiceTable);
        QVERIFY(s->isOpen());
        QCOMPARE(s->fieldNames().size(), 12);
        db.addDay(2004, 9, 17); // written before anything asked: part of the rows read
        // The rows are read at the first ask, so they are the fixture's row plus 16 and 17,
        // starting at position 0.
        QCOMPARE(s->RecordCount(), 3);
        QCOMPARE(s->AbsolutePosition(), 0);
        s->MoveLast();
        QCOMPARE(s->field(QStringLiteral("日")).toString(), QStringLiteral("17"));

        // Every way in reads them: a find, a value, a move.
        auto found = later(store::ServiceTable);
        // The find reads the rows first, then lands on the day-16 row at position 1.
        found->FindFirst(dayCriteria(2004, 9, 16));
        QCOMPARE(found->AbsolutePosition(), 1);
        auto valued = later(store::ServiceTable);
        // valueAt reads row index 2, the day-17 row, at column 3 without a move having read
        // anything first.
        QCOMPARE(valued->valueAt(2, 3).toString(), QStringLiteral("17"));
        auto moved = later(store::ServiceTable);
        // A move from position 0 reads the rows and reaches the day-16 row.
        moved->MoveNext();
        QCOMPARE(moved->field(QStringLiteral("日")).toString(), QStringLiteral("16"));

        // A source closed before anything asked reads nothing and writes nothing.
        auto untouched = later(store::ServiceTable);
        Probe probe(db.path);
        const qint64 version = probe.dataVersion();
        untouched->Close();
        QVERIFY(!untouched->isOpen());
        // The file's data version is unchanged, so closing a source that never read wrote nothing.
        QCOMPARE(probe.dataVersion(), version);

        // Rows that cannot be read when first asked for: the asking call says why, a control bound meanwhile
        // shows nothing, and the source still waits for its rows.
        auto gone = later(store::TerritoryTable);
        // The table is dropped after RefreshLater has checked it, so reading its rows will fail.
        probe.exec(QStringLiteral("DROP TABLE 区域"));
        QLineEdit number;
        binding::bind(*gone, &number, QStringLiteral("番号1"));
        QVERIFY(number.text().isEmpty());
        // RecordCount is the first ask and throws, while the source keeps waiting for its rows.
        QCOMPARE(errorNumberOf([&] { gone->RecordCount(); }), int(store::ErrNoSuchTable));
        probe.exec(QStringLiteral("CREATE TABLE 区域 (ID INTEGER PRIMARY KEY AUTOINCREMENT, 番号1 TEXT)"));
        probe.exec(QStringLiteral("INSERT INTO 区域 (番号1) VALUES ('7')"));
        // With the table made again and one row in it, the next ask reads that row, and the bound
        // control shows 7.
        QCOMPARE(gone->RecordCount(), 1);
        QCOMPARE(number.text(), QStringLiteral("7"));

        // The control is bound before any file or table is set. RefreshLater then reads the rows
        // at once and shows the first row's day, 15.
        auto bound = std::make_unique<RecordSource>(QStringLiteral("Data1"));
        QLineEdit day;
        binding::bind(*bound, &day, QStringLiteral("日"));
        bound->setDatabaseName(db.path);
        bound->setRecordSource(store::ServiceTable);
        bound->RefreshLater();
        QCOMPARE(day.text(), QStringLiteral("15"));
    }

    void directUse() {
        StoreFixture db;
        const qint64 id = store::insertRow(db.path, store::VisitTable,
                                           {{QStringLiteral("年月日"), "2004/09/15"},
                                            {QStringLiteral("時間"), "14:00"},
                                            {QStringLiteral("氏名"), "O'Neil"},
                                            {QStringLiteral("奉仕年度"), 2005}});
        // The visit table starts empty, so the first row inserted gets ID 1.
        QCOMPARE(id, 1);
        // "o'neil" matches the stored "O'Neil": Latin case is ignored, and the apostrophe goes in
        // as a bound value.
        const auto rows = store::selectRows(
            db.path, "SELECT ID, 時間, 記録 FROM 再訪問の記録 WHERE 氏名 = ? AND 奉仕年度 = ?", {"o'neil", 2005});
        QCOMPARE(rows.size(), size_t(1));
        // 記録, never set, reads as null.
        QCOMPARE(rows[0], (QVariantList{qlonglong(1), "14:00", QVariant()}));
        QCOMPARE(errorNumberOf([&] { store::insertRow(db.path, "無い表", {}); }), int(store::ErrNoSuchTable));
        QCOMPARE(errorNumberOf([&] {
                     store::insertRow(db.path, store::VisitTable, {{"無い欄", 1}});
                 }),
                 int(store::ErrNoSuchField));
        // 99999 is past the Integer range, so the insert throws ErrOverflow.
        QCOMPARE(errorNumberOf([&] {
                     store::insertRow(db.path, store::VisitTable, {{"奉仕年度", 99999}});
                 }),
                 int(store::ErrOverflow));
        // selectRows throws on a DELETE, and the count below shows the inserted row is still
        // there.
        QVERIFY(errorNumberOf([&] { store::selectRows(db.path, "DELETE FROM 再訪問の記録"); }) != 0);
        QCOMPARE(Probe(db.path).value("SELECT count(*) FROM 再訪問の記録").toInt(), 1);
    }
};

RERAVI_TEST_MAIN(RecordSourceTest)
#include "RecordSourceTest.moc"
