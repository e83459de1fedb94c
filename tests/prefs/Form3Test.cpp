// The properties dialog opened from the main window's menu: the font of each area chosen and saved, cancel
// writing nothing, the goal, the theme painted on "OK", the day entry finished first, and the export page.
#include "prefs/Form3.h"
#include "Probe.h"
#include "TestSupport.h"
#include "platform/FolderBrowser.h"
#include "platform/FontChooser.h"
#include "platform/ListBox.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"
#include "platform/Twips.h"
#include "prefs/Settings.h"
#include "service/ServiceRecordPage.h"
#include "shell/Form1.h"
#include "store/Database.h"
#include "store/DirectUse.h"
#include "store/Schema.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using prefs::Form3;
using shell::Form1;

namespace {

struct Started {
    testsupport::ProgramFolder folder;
    Form1 form;
    Started() {
        QVERIFY(form.Form_Load() == Form1::LoadResult::Loaded);
        form.show();
    }
    QByteArray settings() const { return testsupport::readFile(folder.file(QStringLiteral("dar.udu"))); }
    QLineEdit* memo() { return form.servicePage()->Text1[6]; }

    // Opens the dialog from the menu and runs body while it is shown; the dialog is cancelled after it unless body
    // closed it. False when no dialog showed.
    bool withDialog(const std::function<void(Form3&)>& body) {
        bool shown = false;
        // A timer of this call: when no dialog showed it goes with the call, never firing into a later one.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &form, [&] {
            auto* dialog = form.findChild<Form3*>();
            if (!dialog)
                return;
            shown = true;
            body(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        timer.start(0);
        form.a10x[5]->trigger();
        return shown;
    }
};

platform::ChosenFont aFont() {
    platform::ChosenFont font;
    font.face = QStringLiteral("Noto Serif CJK JP");
    font.size = 16;
    font.bold = true;
    font.underline = true;
    font.color = QColor(255, 0, 0);
    return font;
}

// The seven values of a record as dar.udu holds them.
QStringList recordLines(const QByteArray& file, int record) {
    QStringList lines;
    const QString key = QStringLiteral("t10%1(").arg(record + 1);
    for (const QString& line : QString::fromUtf8(file).split(QStringLiteral("\r\n")))
        if (line.startsWith(key))
            lines << line.mid(8);
    return lines;
}

QStringList defaultLines(int record) {
    return recordLines(prefs::defaultSettingsBytes(), record);
}

} // namespace

class Form3Test : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        platform::setFontChooserResponder({});
        platform::setFolderBrowserResponder({});
    }

    void opensOnTheTextPageWithTheMemoFont() {
        Started s;
        QVERIFY(s.form.a10x[5]->isEnabled());
        QVERIFY(s.withDialog([&](Form3& d) {
            QVERIFY(d.isModal());
            QCOMPARE(d.windowTitle(), QStringLiteral("reraviのプロパティー"));
            QCOMPARE(d.shownPage(), 0);
            QVERIFY(d.Frame1[0]->isVisible() && !d.Frame1[1]->isVisible());
            QCOMPARE(d.Combo1->count(), 5);
            QCOMPARE(d.Combo1->itemText(4), QStringLiteral(" "));
            QCOMPARE(d.Combo1->currentIndex(), 0);
            QCOMPARE(d.Label1->text(), QStringLiteral("サンプル文字 123 ABC"));
            QCOMPARE(d.Label1->font().pointSizeF(), 10.0);
            QCOMPARE(d.List1->count(), 7);
            QCOMPARE(d.List1->item(1)->text(), QStringLiteral("サイズ \t\t10"));
            QCOMPARE(d.Text2->text(), QStringLiteral("840"));
            QVERIFY(d.Option2[0]->isChecked());
            QVERIFY(d.Option1[0]->isChecked());
            QCOMPARE(d.Combo4->currentText(), QStringLiteral("CSV形式"));
        }));
    }

    void pageButtonsMoveTheMarker_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("x1");
        QTest::addColumn<int>("x2");
        QTest::newRow("text") << 0 << 120 << 2160;
        QTest::newRow("export") << 1 << 2160 << 4320;
        QTest::newRow("settings") << 2 << 4320 << 6495;
    }
    void pageButtonsMoveTheMarker() {
        QFETCH(int, page);
        QFETCH(int, x1);
        QFETCH(int, x2);
        Started s;
        s.withDialog([&](Form3& d) {
            QTest::mouseClick(d.Command1[page], Qt::LeftButton);
            QCOMPARE(d.shownPage(), page);
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(d.Frame1[i]->isVisible(), i == page);
                QCOMPARE(d.Command1[i]->palette().color(QPalette::Button),
                         i == page ? QColor(253, 253, 253) : QColor(239, 239, 239));
            }
            QCOMPARE(d.Line1->geometry().left(), platform::px(x1));
            QCOMPARE(d.Line1->geometry().right() + 1, platform::px(x2));
            d.ShowFontPage(3); // no such page: nothing changes
            QCOMPARE(d.shownPage(), page);
        });
    }

    // The chosen font lands in its area's record and nowhere else; the memo box takes it only for the memo item.
    void chosenFontIsSavedForItsArea_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("memoChanges");
        QTest::newRow("memo") << 0 << true;
        QTest::newRow("visit log") << 1 << false;
        QTest::newRow("quote body") << 3 << false;
        QTest::newRow("blank item: print text") << 4 << false;
    }
    void chosenFontIsSavedForItsArea() {
        QFETCH(int, item);
        QFETCH(bool, memoChanges);
        Started s;
        platform::ChosenFont offered;
        QPair<int, int> sizes;
        platform::setFontChooserResponder([&](const platform::ChosenFont& initial, int min, int max) {
            offered = initial;
            sizes = {min, max};
            return std::optional<platform::ChosenFont>(aFont());
        });
        s.withDialog([&](Form3& d) {
            d.Combo1->setCurrentIndex(item);
            d.Combo1_Click();
            QTest::mouseClick(d.Command2[1], Qt::LeftButton);
            QCOMPARE(d.Label1->text(), QStringLiteral("サンプル文字 123 ABC\r\n"));
            QCOMPARE(d.Label1->font().family(), QStringLiteral("Noto Serif CJK JP"));
            QCOMPARE(d.List1->item(6)->text(), QStringLiteral("カラー値 \t\t#FF"));
            QTest::mouseClick(d.Command3, Qt::LeftButton);
            QVERIFY(!d.isVisible());
        });
        QCOMPARE(sizes, (QPair<int, int>(8, 24)));
        QCOMPARE(offered.face, QStringLiteral("MS Pゴシック"));
        QCOMPARE(offered.size, item == 1 || item == 3 ? 14 : 10);
        const QByteArray file = s.settings();
        for (int record = 0; record < 5; ++record) {
            if (record == item)
                QCOMPARE(recordLines(file, record),
                         (QStringList{QStringLiteral("Noto Serif CJK JP"), QStringLiteral("16"), QStringLiteral("True"),
                                      QStringLiteral("False"), QStringLiteral("True"), QStringLiteral("False"),
                                      QStringLiteral("255")}));
            else
                QCOMPARE(recordLines(file, record), defaultLines(record));
        }
        QCOMPARE(s.memo()->font().family() == QStringLiteral("Noto Serif CJK JP"), memoChanges);
        QCOMPARE(s.memo()->palette().color(QPalette::Text) == QColor(255, 0, 0), memoChanges);
    }

    // Coming back to an item shows the window's font, not the pending choice; the choice is still saved.
    void sampleShowsTheWindowsFontNotThePendingChoice() {
        Started s;
        platform::setFontChooserResponder(
            [](const platform::ChosenFont&, int, int) { return std::optional<platform::ChosenFont>(aFont()); });
        s.withDialog([&](Form3& d) {
            d.Command2_Click(1);
            d.Combo1->setCurrentIndex(1);
            d.Combo1_Click();
            QCOMPARE(d.Label1->font().pointSizeF(), 14.0);
            d.Combo1->setCurrentIndex(0);
            d.Combo1_Click();
            QCOMPARE(d.Label1->font().pointSizeF(), 10.0);
            QCOMPARE(d.Label1->font().bold(), false);
            QCOMPARE(d.List1->item(6)->text(), QStringLiteral("カラー値 \t\t#0"));
            d.Command3_Click();
        });
        QCOMPARE(recordLines(s.settings(), 0).at(1), QStringLiteral("16"));
    }

    void cancelledChooserChangesNothing() {
        Started s;
        platform::setFontChooserResponder([](const platform::ChosenFont&, int, int) { return std::nullopt; });
        s.withDialog([&](Form3& d) {
            const QStringList before = [&] {
                QStringList lines;
                for (int i = 0; i < d.List1->count(); ++i)
                    lines << d.List1->item(i)->text();
                return lines;
            }();
            d.Command2_Click(1);
            QCOMPARE(d.Label1->text(), QStringLiteral("サンプル文字 123 ABC"));
            QCOMPARE(d.List1->item(1)->text(), before.at(1));
            QCOMPARE(d.fontRecords()[0].values, prefs::defaultPreferences().fonts[0].values);
        });
    }

    // Cancel writes nothing; the theme clicked stays in memory and is painted at the next activation.
    void cancelWritesNothingButTheThemeStays() {
        Started s;
        const QByteArray before = s.settings();
        s.withDialog([&](Form3& d) {
            d.Text2->setText(QStringLiteral("500"));
            QTest::mouseClick(d.Option2[7], Qt::LeftButton);
            QTest::mouseClick(d.Command4, Qt::LeftButton);
        });
        QCOMPARE(s.settings(), before);
        QCOMPARE(s.form.state().prefs.theme, 7);
        QCOMPARE(s.form.state().prefs.goal, 840);
        s.form.Form_Activate();
        QCOMPARE(s.form.Picture3->canvas().pixelColor(0, 10), QColor(Qt::white));
    }

    // From the default file, "OK" without a change rewrites it with one difference: the switch's spelling.
    void okWithoutChangesOnlyRespellsTheSwitch() {
        Started s;
        QByteArray expected = s.settings();
        QVERIFY(expected.contains("midi=true\r\n"));
        expected.replace("midi=true\r\n", "midi=True\r\n");
        s.withDialog([](Form3& d) { d.Command3_Click(); });
        QCOMPARE(s.settings(), expected);
    }

    void okSavesGoalAndPaintsTheTheme() {
        Started s;
        s.withDialog([&](Form3& d) {
            d.Text2->setText(QStringLiteral("841.5時間"));
            d.Option2[11]->click();
            d.Command3_Click();
        });
        QVERIFY(s.settings().contains("moku= 842 \r\n"));
        QVERIFY(s.settings().contains("deza= 11 \r\n"));
        QCOMPARE(s.form.state().prefs.goal, 842);
        QCOMPARE(s.form.Label1->palette().color(QPalette::WindowText), QColor(238, 238, 238));
        QCOMPARE(s.form.Picture3->canvas().pixelColor(0, 10), QColor(0, 120, 255));
    }

    void goalOutOfRangeIsRefusedAndTheDialogStays() {
        Started s;
        const QByteArray before = s.settings();
        s.withDialog([&](Form3& d) {
            d.Text2->setText(QStringLiteral("40000"));
            d.Command3_Click();
            QVERIFY(d.isVisible());
            QCOMPARE(d.shownPage(), 2);
            QCOMPARE(s.folder.messages.size(), 1);
            QCOMPARE(s.folder.messages.first().title, QStringLiteral("ご確認"));
        });
        QCOMPARE(s.settings(), before);
        QCOMPARE(s.form.state().prefs.goal, 840);
    }

    // A settings file that cannot be written is told, and the dialog stays open with everything chosen in it.
    void unwritableSettingsKeepTheDialogOpen() {
        Started s;
        QFile::remove(s.folder.file(QStringLiteral("dar.udu")));
        QVERIFY(QDir(s.folder.path()).mkdir(QStringLiteral("dar.udu"))); // a folder where the file should be
        s.withDialog([&](Form3& d) {
            d.Text2->setText(QStringLiteral("700"));
            s.folder.messages.clear();
            d.Command3_Click();
            QVERIFY(d.isVisible());
            QCOMPARE(d.Text2->text(), QStringLiteral("700"));
            QCOMPARE(s.folder.messages.size(), 1);
            QCOMPARE(s.folder.messages.first().text, prefs::settingsSaveFailedNotice());
        });
        QCOMPARE(s.form.state().prefs.goal, 840);
    }

    // The day being typed is written before the dialog shows, and shown again after it.
    void theDayEntryIsFinishedFirst() {
        Started s;
        testsupport::typeOver(s.memo(), QStringLiteral("区域 3 番"));
        QVERIFY(s.withDialog([&](Form3&) {
            const auto rows = store::selectRows(s.folder.databasePath(),
                                                QStringLiteral("SELECT メモ FROM 奉仕の記録 WHERE 日 = '15'"));
            QCOMPARE(rows.size(), size_t(1));
            QCOMPARE(rows[0][0].toString(), QStringLiteral("区域 3 番"));
        }));
        QCOMPARE(s.memo()->text(), QStringLiteral("区域 3 番"));
        // An empty day is removed while the dialog is open and its row made again after.
        testsupport::typeOver(s.memo(), QStringLiteral(" "));
        s.withDialog([&](Form3&) {
            QCOMPARE(store::selectRows(s.folder.databasePath(), QStringLiteral("SELECT ID FROM 奉仕の記録")).size(),
                     size_t(0));
        });
        QCOMPARE(store::selectRows(s.folder.databasePath(), QStringLiteral("SELECT ID FROM 奉仕の記録")).size(),
                 size_t(1));
    }

    // Another program holding the file's write lock: the error is shown, the dialog does not open, the typing stays.
    void aLockedFileKeepsWhatWasTyped() {
        store::Database::setBusyTimeout(200);
        const auto restore = qScopeGuard([] { store::Database::setBusyTimeout(5000); });
        Started s;
        testsupport::typeOver(s.memo(), QStringLiteral("雨のち晴れ"));
        Probe other(s.folder.databasePath());
        other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        QVERIFY(!s.withDialog([](Form3&) {}));
        QCOMPARE(s.folder.messages.size(), 1);
        QCOMPARE(s.memo()->text(), QStringLiteral("雨のち晴れ"));
        other.exec(QStringLiteral("ROLLBACK"));
        QVERIFY(s.withDialog([&](Form3&) {
            QCOMPARE(store::selectRows(s.folder.databasePath(), QStringLiteral("SELECT メモ FROM 奉仕の記録"))[0][0],
                     QVariant(QStringLiteral("雨のち晴れ")));
        }));
    }

    // A folder name the Shift_JIS settings file cannot hold is refused at "OK", naming its characters: stored,
    // it would come back as another folder. Nothing is written and the dialog stays on the export page.
    void anExportFolderTheSettingsCannotHoldIsRefused_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("wave dash") << QStringLiteral("out/波〜線") << QStringList{QStringLiteral("「〜」(U+301C)")};
        QTest::newRow("accent and emoji")
            << QStringLiteral("Café/😀") << QStringList{QStringLiteral("「é」(U+00E9)"), QStringLiteral("(U+1F600)")};
    }
    void anExportFolderTheSettingsCannotHoldIsRefused() {
        QFETCH(QString, folder);
        QFETCH(QStringList, named);
        Started s;
        const QByteArray before = s.settings();
        QVERIFY(s.withDialog([&](Form3& d) {
            d.Text1->setText(folder);
            d.Command3_Click();
            QVERIFY(d.isVisible());
            QCOMPARE(d.shownPage(), 1);
            QCOMPARE(s.folder.messages.size(), 1);
            QCOMPARE(s.folder.messages[0].title, QStringLiteral("ご確認"));
            for (const QString& character : named)
                QVERIFY2(s.folder.messages[0].text.contains(character), qPrintable(s.folder.messages[0].text));
            // A name the file holds is taken.
            d.Text1->setText(QStringLiteral("out/波～線 ①"));
            d.Command3_Click();
            QVERIFY(!d.isVisible());
        }));
        QVERIFY(s.settings() != before);
        store::Preferences saved;
        QVERIFY(prefs::readSettings(s.folder.file(QStringLiteral("dar.udu")), saved));
        QCOMPARE(saved.exportRecord[1], QStringLiteral("out/波～線 ①"));
    }

    // A memo longer than a workbook cell holds: the result of the export names the cell that was cut.
    void theExportResultNamesCutCells() {
        Started s;
        const QString out = s.folder.file(QStringLiteral("出力"));
        QDir().mkpath(out);
        store::insertRow(s.folder.databasePath(), store::QuoteTable,
                         {{QStringLiteral("主題キー"), QStringLiteral("長い")},
                          {QStringLiteral("名句・名言"), QString(40000, QChar(u'あ'))}});
        s.withDialog([&](Form3& d) {
            d.Text1->setText(out);
            d.Combo4->setCurrentIndex(1);
            d.Command6_Click();
        });
        QCOMPARE(s.folder.messages.size(), 1);
        const QString text = s.folder.messages[0].text;
        QVERIFY2(text.startsWith(out + QStringLiteral(" へエクスポートしました・・・")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("きらきらノート")) && text.contains(QStringLiteral("名句・名言")),
                 qPrintable(text));
    }

    // The export page: browsing keeps the folder exactly as chosen, a cancelled browse empties it, an empty folder is
    // asked for, and a run ends in its message.
    void exportPage() {
        Started s;
        const QString out = s.folder.file(QStringLiteral("Export Here"));
        QDir().mkpath(out);
        s.withDialog([&](Form3& d) {
            d.ShowFontPage(1);
            QString prompt;
            platform::setFolderBrowserResponder([&](const QString& asked) {
                prompt = asked;
                return out;
            });
            QTest::mouseClick(d.Command5, Qt::LeftButton);
            QCOMPARE(prompt, QStringLiteral("データーを出力するフォルダーを選択してください"));
            QCOMPARE(d.Text1->text(), out);
            QCOMPARE(d.exportRecord()[1], out);
            d.Combo4->setCurrentIndex(1);
            QTest::mouseClick(d.Command6, Qt::LeftButton);
            QCOMPARE(s.folder.messages.last().text, out + QStringLiteral(" へエクスポートしました・・・"));
            QVERIFY(QFileInfo(out + QStringLiteral("/VovUdid.xls")).isFile());

            platform::setFolderBrowserResponder([](const QString&) { return QString(); });
            d.Command5_Click();
            QCOMPARE(d.Text1->text(), QString());
            d.Command6_Click();
            QCOMPARE(s.folder.messages.last().text, QStringLiteral("出力先を指定してください。"));

            // A folder that is not there: the table error, then a report that names what was not written.
            s.folder.messages.clear();
            d.Text1->setText(out + QStringLiteral("/なし"));
            d.Combo4->setCurrentIndex(0);
            d.Command6_Click();
            QCOMPARE(s.folder.messages.size(), 2);
            QCOMPARE(s.folder.messages[0].title, QStringLiteral("Export"));
            QVERIFY(s.folder.messages[0].text.startsWith(QStringLiteral("<76>")));
            QVERIFY(!s.folder.messages[1].text.contains(QStringLiteral("へエクスポートしました")));
            QVERIFY(s.folder.messages[1].text.contains(QStringLiteral("再訪問の記録2")));
            d.Text1->setText(out);
            d.Command3_Click();
        });
        store::Preferences saved;
        QVERIFY(prefs::readSettings(s.folder.file(QStringLiteral("dar.udu")), saved));
        QCOMPARE(saved.exportRecord[0], QStringLiteral("CSV形式"));
        QCOMPARE(saved.exportRecord[1], out);
    }
};

RERAVI_TEST_MAIN(Form3Test)
#include "Form3Test.moc"
