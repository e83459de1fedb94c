// Qt's own dialogs in Japanese: once the program has loaded Qt's translation, the buttons of a standard dialog,
// the colour chooser and the folder browser speak the user's language.
#include "TestSupport.h"
#include "platform/Application.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
// findChildren searches the whole tree of the dialog, so buttons and labels nested in inner
// widgets are collected too.
QStringList texts(const QWidget& dialog) {
    QStringList found;
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        found << button->text();
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        found << label->text();
    return found;
}
} // namespace

class QtTranslationTest : public QObject {
    Q_OBJECT
private slots:
    void qtsDialogsSpeakJapanese() {
        QVERIFY(platform::installQtTranslation());
        // Both calls must return true.
        QVERIFY(platform::installQtTranslation()); // a second call changes nothing

        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
        QCOMPARE(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("保存"));

        QColorDialog colour;
        const QStringList colourTexts = texts(colour);
        QVERIFY2(colourTexts.contains(QStringLiteral("キャンセル")), qPrintable(colourTexts.join(u'|')));
        QVERIFY(!colourTexts.contains(QStringLiteral("Cancel")));
        // Qt's own English label for the basic colour grid, with its mnemonic; its absence shows
        // that labels, not only buttons, are translated.
        QVERIFY(!colourTexts.contains(QStringLiteral("&Basic colors")));

        QFileDialog folders(nullptr, QStringLiteral("フォルダーの参照"));
        // Without this a native dialog may be used, which has no Qt child widgets for texts() to
        // find.
        folders.setOption(QFileDialog::DontUseNativeDialog);
        folders.setFileMode(QFileDialog::Directory);
        const QStringList folderTexts = texts(folders);
        QVERIFY2(!folderTexts.contains(QStringLiteral("Look in:")), qPrintable(folderTexts.join(u'|')));
        QVERIFY(!folderTexts.contains(QStringLiteral("Cancel")));
    }
};

RERAVI_TEST_MAIN(QtTranslationTest)
#include "QtTranslationTest.moc"
