/*
 * Checks how controls bound to a RecordSource field show the current row, and when their typed
 * text is written back to the file. Each test builds a fresh StoreFixture, opens the service
 * table, binds Qt widgets with binding::bind and then drives the source. A separate Probe
 * connection reads the file, so the assertions see committed data rather than the rows the source
 * holds in memory. Text typed into a control stays pending until the source leaves or rewrites its
 * row. The data-driven tests run one scenario once per kind of source operation or once per typed
 * value.
 */
#include "StoreFixture.h"
#include "binding/BoundControls.h"

#include <QLabel>
#include <QLineEdit>

using store::RecordSource;

namespace {

// Source operations that should first write pending control text; perform maps each one to the
// call or calls that carry it out.
enum class Moment {
    MoveNext,
    MovePrevious,
    MoveFirst,
    MoveLast,
    Move,
    FindFirst,
    Refresh,
    UpdateRecord,
    AddNew,
    Close
};

// Move(-1) steps back one row from the row that MoveNext reached. FindFirst searches for the 日
// value "17", a row the caller adds beside the edited one.
void perform(RecordSource& s, Moment moment) {
    switch (moment) {
    case Moment::MoveNext:
        s.MoveNext();
        break;
    case Moment::MovePrevious:
        s.MovePrevious();
        break;
    case Moment::MoveFirst:
        s.MoveFirst();
        break;
    case Moment::MoveLast:
        s.MoveLast();
        break;
    case Moment::Move:
        s.Move(-1);
        break;
    case Moment::FindFirst:
        s.FindFirst({{QStringLiteral("日"), "17"}});
        break;
    case Moment::Refresh:
        s.Refresh();
        break;
    case Moment::UpdateRecord:
        s.UpdateRecord();
        break;
    // AddNew on its own already leaves the edited row; CancelUpdate then drops the blank new row,
    // so the file holds only the write being checked.
    case Moment::AddNew:
        s.AddNew();
        s.CancelUpdate();
        break;
    case Moment::Close:
        s.Close();
        break;
    }
}

} // namespace

// Registers Moment with Qt's meta-type system, which QTest::addColumn<Moment> and QFETCH need in
// order to carry it as a data column.
Q_DECLARE_METATYPE(Moment)

// The binding rule: what a bound control shows, and when and how its text reaches the row.
class BindingTest : public QObject {
    Q_OBJECT
private slots:
    // The source opens on a row that exists before insertRow adds the day 16 row. The added row
    // sets only 日 and 時間, so its 書籍 and メモ are null.
    void controlsShowTheCurrentRow() {
        StoreFixture db;
        store::insertRow(db.path, store::ServiceTable, {{QStringLiteral("日"), "16"}, {QStringLiteral("時間"), 90}});
        auto s = db.open(store::ServiceTable);
        QLineEdit day;
        QLineEdit books;
        QLabel minutes;
        QLineEdit memo;
        binding::bind(*s, &day, QStringLiteral("日"));
        binding::bind(*s, &books, QStringLiteral("書籍"));
        binding::bind(*s, &minutes, QStringLiteral("時間"));
        binding::bind(*s, &memo, QStringLiteral("メモ"));
        QCOMPARE(day.text(), QStringLiteral("15"));
        QCOMPARE(books.text(), QStringLiteral("0"));
        QCOMPARE(memo.text(), QStringLiteral(" "));
        s->MoveNext();
        QCOMPARE(day.text(), QStringLiteral("16"));
        QCOMPARE(minutes.text(), QStringLiteral("90"));
        QCOMPARE(books.text(), QString()); // null shows as nothing
        QCOMPARE(memo.text(), QString());
        s->MoveNext(); // past the end: the controls keep what they show
        QCOMPARE(day.text(), QStringLiteral("16"));
    }

    void changedTextIsWrittenWhenTheSourceMoves_data() {
        QTest::addColumn<Moment>("moment");
        QTest::newRow("MoveNext") << Moment::MoveNext;
        QTest::newRow("MovePrevious") << Moment::MovePrevious;
        QTest::newRow("MoveFirst") << Moment::MoveFirst;
        QTest::newRow("MoveLast") << Moment::MoveLast;
        QTest::newRow("Move") << Moment::Move;
        QTest::newRow("FindFirst") << Moment::FindFirst;
        QTest::newRow("Refresh") << Moment::Refresh;
        QTest::newRow("UpdateRecord") << Moment::UpdateRecord;
        QTest::newRow("AddNew") << Moment::AddNew;
        QTest::newRow("Close") << Moment::Close;
    }
    // Runs once per Moment. The edited row gets a typed memo and a minutes label set in code, and
    // the chosen operation must store both values in that row alone.
    void changedTextIsWrittenWhenTheSourceMoves() {
        QFETCH(Moment, moment);
        StoreFixture db;
        db.addDay(2004, 9, 16, 10, QStringLiteral("before"));
        db.addDay(2004, 9, 17);
        auto s = db.open(store::ServiceTable);
        QLineEdit memo;
        QLabel minutes;
        binding::bind(*s, &memo, QStringLiteral("メモ"));
        binding::bind(*s, &minutes, QStringLiteral("時間"));
        // After one MoveNext the source is on the row that is read back below as ID 2.
        s->MoveNext();
        // The apostrophe and double quotes check that the text reaches the column exactly as
        // typed.
        testsupport::typeOver(&memo, QStringLiteral("it's \"new\""));
        minutes.setText(QStringLiteral("125"));
        // QLabel has no editing signal, so setText alone leaves the binding unaware; markEdited
        // marks the label's text as pending, like typed text.
        binding::BoundControls::markEdited(&minutes);

        perform(*s, moment);

        Probe probe(db.path);
        QCOMPARE(probe.rows("SELECT メモ, 時間 FROM 奉仕の記録 WHERE ID = 2")[0],
                 (QVariantList{"it's \"new\"", qlonglong(125)}));
        // the other rows are untouched
        QCOMPARE(probe.value("SELECT count(*) FROM 奉仕の記録 WHERE 時間 = 125").toInt(), 1);
        // Close leaves the source shut, so the in-memory check runs for every other Moment only.
        if (s->isOpen()) {
            s->MoveFirst();
            // MoveFirst then MoveNext returns to the edited row, whose field must now hold the
            // written 125 as well.
            s->MoveNext();
            QCOMPARE(s->field(QStringLiteral("時間")).toInt(), 125); // the rows in hand agree with the file
        }
    }

    // Moving, refreshing, updating and finding with untouched controls, or with a control retyped
    // to the value it already shows, must cause no commit at all.
    void unchangedControlsWriteNothing() {
        StoreFixture db;
        db.addDay(2004, 9, 16);
        auto s = db.open(store::ServiceTable);
        QLineEdit memo;
        QLineEdit books;
        binding::bind(*s, &memo, QStringLiteral("メモ"));
        binding::bind(*s, &books, QStringLiteral("書籍"));
        Probe probe(db.path);
        // Taken before any move, so any later write by the source would change it.
        const qint64 version = probe.dataVersion();
        s->MoveNext();
        s->MoveFirst();
        testsupport::typeOver(&books, QStringLiteral("0")); // typed again, same value
        s->Refresh();
        s->UpdateRecord();
        s->FindFirst({{QStringLiteral("日"), "16"}});
        QCOMPARE(probe.dataVersion(), version); // no commit at all since the rows were read
    }

    // Integer fields take whole numbers in 16 bits; anything else is refused when the row is written.
    void integerFieldText_data() {
        // Each row types one text into the integer field books and gives what ends up stored, or
        // the store error number the move reports, with 0 meaning none.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored"); // null when the field ends up empty
        QTest::addColumn<int>("error");
        QTest::newRow("largest") << "32767" << QVariant(qlonglong(32767)) << 0;
        QTest::newRow("smallest") << "-32768" << QVariant(qlonglong(-32768)) << 0;
        QTest::newRow("blanks around") << " 7 " << QVariant(qlonglong(7)) << 0;
        QTest::newRow("full-width digits") << "１２" << QVariant(qlonglong(12)) << 0;
        // 2.5 lies halfway between 2 and 3 and goes to the even 2, while 3.6 is nearer 4.
        QTest::newRow("fraction rounds half to even") << "2.5" << QVariant(qlonglong(2)) << 0;
        QTest::newRow("fraction rounds") << "3.6" << QVariant(qlonglong(4)) << 0;
        QTest::newRow("empty stores null") << "" << QVariant() << 0;
        QTest::newRow("letters") << "abc" << QVariant() << int(store::ErrTypeConversion);
        QTest::newRow("digits then letters") << "12a" << QVariant() << int(store::ErrTypeConversion);
        QTest::newRow("exponent") << "1e3" << QVariant() << int(store::ErrTypeConversion);
        // 40000 lies above 32767 and -32769 lies one below -32768, so both overflow rather than
        // fail conversion.
        QTest::newRow("too large") << "40000" << QVariant() << int(store::ErrOverflow);
        QTest::newRow("too small") << "-32769" << QVariant() << int(store::ErrOverflow);
    }
    void integerFieldText() {
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        QFETCH(int, error);
        StoreFixture db;
        db.addDay(2004, 9, 16);
        auto s = db.open(store::ServiceTable);
        QLineEdit books;
        QLineEdit memo;
        binding::bind(*s, &books, QStringLiteral("書籍"));
        binding::bind(*s, &memo, QStringLiteral("メモ"));
        // Both controls are typed into on the first row before any move, so a refused books value
        // and an accepted memo are pending together.
        testsupport::typeOver(&books, typed);
        testsupport::typeOver(&memo, QStringLiteral("with the count"));
        Probe probe(db.path);

        // MoveNext is what writes the pending text. errorNumberOf gives the number of the error
        // the move raised, and the expected 0 in accepted rows means the move went through.
        QCOMPARE(errorNumberOf([&] { s->MoveNext(); }), error);
        const auto row = probe.rows("SELECT 書籍, メモ FROM 奉仕の記録 WHERE ID = 1")[0];
        if (error) {
            // Nothing of the row is written and the source stays on it. The refused value is dropped and its box
            // shows the stored value again; the memo typed beside it stays on screen and pending, and the next
            // move writes it.
            QCOMPARE(row, (QVariantList{qlonglong(0), " "}));
            QCOMPARE(s->AbsolutePosition(), 0);
            QCOMPARE(books.text(), QStringLiteral("0"));
            QCOMPARE(memo.text(), QStringLiteral("with the count"));
            // The books box was reset to its stored value, so this move writes only the pending
            // memo.
            s->MoveNext();
            QCOMPARE(s->AbsolutePosition(), 1);
            QCOMPARE(probe.rows("SELECT 書籍, メモ FROM 奉仕の記録 WHERE ID = 1")[0],
                     (QVariantList{qlonglong(0), "with the count"}));
        } else {
            // Accepted text is converted before it is written, e.g. " 7 " is stored as the integer
            // 7 and "" as null.
            QCOMPARE(row, (QVariantList{stored, "with the count"}));
            QCOMPARE(s->AbsolutePosition(), 1);
        }
    }

    // Unlike the integer field, a text field given empty text stores an empty string: typeof gives
    // text and length gives 0, whereas a null would make the whole expression null.
    void emptyTextInATextFieldIsNotNull() {
        StoreFixture db;
        auto s = db.open(store::ServiceTable);
        QLineEdit memo;
        binding::bind(*s, &memo, QStringLiteral("メモ"));
        testsupport::typeOver(&memo, QString());
        s->UpdateRecord();
        Probe probe(db.path);
        QCOMPARE(probe.value("SELECT typeof(メモ) || length(メモ) FROM 奉仕の記録").toString(),
                 QStringLiteral("text0"));
    }

    void deletedRowTakesItsTypingAndARejectedUpdateAddsNothing() {
        StoreFixture db;
        db.addDay(2004, 9, 16);
        db.addDay(2004, 9, 17);
        auto s = db.open(store::ServiceTable);
        QLineEdit books;
        binding::bind(*s, &books, QStringLiteral("書籍"));
        Probe probe(db.path);

        // What was typed into a row goes with it, even a value the field would refuse.
        testsupport::typeOver(&books, QStringLiteral("abc"));
        // Delete raises no conversion error for the pending "abc", and two rows remain in both the
        // file and the source.
        s->Delete();
        QCOMPARE(probe.value("SELECT count(*) FROM 奉仕の記録").toInt(), 2);
        QCOMPARE(s->RecordCount(), 2);

        s->MoveLast();
        // AddNew starts from the last row, position 1 of the two that are left.
        s->AddNew();
        testsupport::typeOver(&books, QStringLiteral("40000"));
        QCOMPARE(errorNumberOf([&] { s->Update(); }), int(store::ErrOverflow));
        QCOMPARE(probe.value("SELECT count(*) FROM 奉仕の記録").toInt(), 2);
        QCOMPARE(s->RecordCount(), 2);
        QCOMPARE(s->AbsolutePosition(), 1); // the row current before AddNew
        // After the refused Update, books falls back to the stored 0 of that row.
        QCOMPARE(books.text(), QStringLiteral("0"));
    }

    // A new row started with AddNew and still pending is saved by the next move, both its setField
    // value and its typed memo.
    void pendingNewRowIsSavedByAMove() {
        StoreFixture db;
        auto s = db.open(store::ServiceTable);
        QLineEdit memo;
        binding::bind(*s, &memo, QStringLiteral("メモ"));
        s->AddNew();
        s->setField(QStringLiteral("日"), "20");
        testsupport::typeOver(&memo, QStringLiteral("pending"));
        // MoveLast saves the new row first and then lands on it, as the 日 check shows.
        s->MoveLast();
        QCOMPARE(s->field(QStringLiteral("日")).toString(), QStringLiteral("20"));
        QCOMPARE(Probe(db.path).value("SELECT メモ FROM 奉仕の記録 WHERE 日 = '20'").toString(),
                 QStringLiteral("pending"));
    }

    // Deleting a bound widget must remove it from the binding. The later Refresh neither writes
    // its typed "gone" nor touches the destroyed object, so the stored memo stays " ".
    void destroyedControlIsLetGo() {
        StoreFixture db;
        auto s = db.open(store::ServiceTable);
        auto* memo = new QLineEdit;
        binding::bind(*s, memo, QStringLiteral("メモ"));
        testsupport::typeOver(memo, QStringLiteral("gone"));
        delete memo;
        s->Refresh();
        QCOMPARE(s->field(QStringLiteral("メモ")).toString(), QStringLiteral(" "));
    }
};

RERAVI_TEST_MAIN(BindingTest)
#include "BindingTest.moc"
