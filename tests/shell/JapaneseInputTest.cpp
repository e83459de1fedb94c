// Japanese typed through an input method (fcitx5, ibus) reaches every text box of the main window: the text a
// method commits arrives as a QInputMethodEvent, which each box must take as typing.
#include "MainWindowFixture.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool digitsOnly(const QWidget* box) {
    return box->inputMethodHints() & (Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly);
}

QString textOf(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(box))
        return rich->toPlainText();
    return QString();
}

} // namespace

class JapaneseInputTest : public QObject {
    Q_OBJECT
private slots:
    void committedTextReachesEveryBox() {
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        for (int i = 1; i < 5; ++i)
            s.form.notebookFrame(i); // every notebook's boxes, also those not shown yet
        QList<QWidget*> boxes;
        for (QLineEdit* line : s.form.findChildren<QLineEdit*>())
            if (!line->isReadOnly() && !qobject_cast<QComboBox*>(line->parentWidget()))
                boxes << line;
        for (QComboBox* combo : s.form.findChildren<QComboBox*>())
            if (combo->isEditable())
                boxes << combo->lineEdit();
        for (QPlainTextEdit* plain : s.form.findChildren<QPlainTextEdit*>())
            if (!plain->isReadOnly())
                boxes << plain;
        for (QTextEdit* rich : s.form.findChildren<QTextEdit*>())
            if (!rich->isReadOnly())
                boxes << rich;
        QVERIFY(boxes.size() >= 10);
        for (QWidget* box : boxes) {
            const QString name = box->objectName().isEmpty() ? box->parentWidget()->objectName() : box->objectName();
            const QString typed = digitsOnly(box) ? QStringLiteral("１２") : QStringLiteral("日本語");
            const QString expected = digitsOnly(box) ? QStringLiteral("12") : typed;
            if (auto* line = qobject_cast<QLineEdit*>(box))
                line->selectAll();
            // Text goes through a composition first; digits come straight (a method switches to direct input
            // for a box that asks for digits).
            if (!digitsOnly(box)) {
                QInputMethodEvent preedit(QStringLiteral("にほんご"), {});
                QApplication::sendEvent(box, &preedit);
            }
            QInputMethodEvent commit;
            commit.setCommitString(typed);
            QApplication::sendEvent(box, &commit);
            QVERIFY2(textOf(box).contains(expected), qPrintable(name + QStringLiteral(": ") + textOf(box)));
        }
    }
};

RERAVI_TEST_MAIN(JapaneseInputTest)
#include "JapaneseInputTest.moc"
