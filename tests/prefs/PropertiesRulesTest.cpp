// The rules of the properties dialog: the attribute list of a font, the goal read from the goal box, and the
// font record written for a chosen font.
#include "prefs/PropertiesRules.h"
#include "TestSupport.h"

#include <QTest>

// Checks the dialog's rules through prefs::fontAttributeLines, prefs::goalFromText and
// prefs::fontRecordOf, each data function feeding rows by name to the test of the same name
// through QFETCH.
class PropertiesRulesTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a face, a size, a bold flag and a colour number, with the seven lines
    // expected back; attributeLines always passes italic, underline and strikeout as false, so
    // those three lines read False in every row.
    void attributeLines_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("color");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("default black") << QStringLiteral("MS Pゴシック") << 10.0 << false << 0
                                       << QStringList{QStringLiteral("フォント名 \tMS Pゴシック"),
                                                      QStringLiteral("サイズ \t\t10"),
                                                      QStringLiteral("太字 \t\tFalse"),
                                                      QStringLiteral("斜体 \t\tFalse"),
                                                      QStringLiteral("下線 \t\tFalse"),
                                                      QStringLiteral("取り消し線 \tFalse"),
                                                      QStringLiteral("カラー値 \t\t#0")};
        // A size of 24.0 prints as "24" with no fraction, bold shows "True", and colour 255 prints
        // in upper-case hexadecimal as "#FF".
        QTest::newRow("bold red") << QStringLiteral("Noto Serif CJK JP") << 24.0 << true << 255
                                  << QStringList{QStringLiteral("フォント名 \tNoto Serif CJK JP"),
                                                 QStringLiteral("サイズ \t\t24"),
                                                 QStringLiteral("太字 \t\tTrue"),
                                                 QStringLiteral("斜体 \t\tFalse"),
                                                 QStringLiteral("下線 \t\tFalse"),
                                                 QStringLiteral("取り消し線 \tFalse"),
                                                 QStringLiteral("カラー値 \t\t#FF")};
    }
    void attributeLines() {
        QFETCH(QString, face);
        QFETCH(double, size);
        QFETCH(bool, bold);
        QFETCH(int, color);
        QFETCH(QStringList, lines);
        QCOMPARE(prefs::fontAttributeLines(face, size, bold, false, false, false, color), lines);
    }

    void colorValue_data() {
        QTest::addColumn<int>("color");
        QTest::addColumn<QString>("line");
        QTest::newRow("blue") << 0xFF0000 << QStringLiteral("カラー値 \t\t#FF0000");
        // 0x008000 prints as "#8000": the colour number is written as plain hexadecimal, not
        // padded to six digits.
        QTest::newRow("dark green, no leading zero") << 0x008000 << QStringLiteral("カラー値 \t\t#8000");
        QTest::newRow("white") << 0xFFFFFF << QStringLiteral("カラー値 \t\t#FFFFFF");
    }
    void colorValue() {
        QFETCH(int, color);
        QFETCH(QString, line);
        // Only the last of the seven lines, the colour line, is compared, so the face, size and
        // style arguments here are fixed fillers.
        QCOMPARE(prefs::fontAttributeLines(QStringLiteral("x"), 9, false, false, false, false, color).last(), line);
    }

    void goal_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("goal"); // -1 for a refused text
        QTest::newRow("digits and a word") << QStringLiteral("900時間") << 900;
        // An empty text, and a text with no digits at all, read as 0 rather than being refused.
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("a word only") << QStringLiteral("時間") << 0;
        // Halves round to the even neighbour: 840.5 gives 840 and 841.5 gives 842.
        QTest::newRow("half to even, down") << QStringLiteral("840.5") << 840;
        QTest::newRow("half to even, up") << QStringLiteral("841.5") << 842;
        QTest::newRow("blanks around") << QStringLiteral("  720 ") << 720;
        QTest::newRow("full-width digits") << QStringLiteral("９００") << 900;
        QTest::newRow("exponent") << QStringLiteral("1e3") << 1000;
        // Only a well-formed exponent counts: in "12eggs" the reading stops at the e and gives 12,
        // while "1e3" gives 1000.
        QTest::newRow("an e that is no exponent") << QStringLiteral("12eggs") << 12;
        QTest::newRow("negative") << QStringLiteral("-5") << -5;
        // Accepted goals span a signed 16-bit number, -32768 to 32767; the rows just past either
        // end are refused.
        QTest::newRow("top of the range") << QStringLiteral("32767") << 32767;
        QTest::newRow("bottom of the range") << QStringLiteral("-32768") << -32768;
        QTest::newRow("past the top") << QStringLiteral("32768") << -1;
        QTest::newRow("past the bottom") << QStringLiteral("-32769") << -1;
        // The range is checked after rounding: 32767.5 rounds to the even 32768 and is therefore
        // refused.
        QTest::newRow("rounded past the top") << QStringLiteral("32767.5") << -1;
        // 1e400 lies beyond any double as well as the 16-bit range and is refused, not clamped.
        QTest::newRow("past every range") << QStringLiteral("1e400") << -1;
    }
    void goal() {
        QFETCH(QString, text);
        QFETCH(int, goal);
        // Because -1 marks a refusal, no row can expect a goal of -1 itself; every other row
        // compares the whole optional, so an empty result fails those rows too.
        const std::optional<int> read = prefs::goalFromText(text);
        if (goal == -1)
            QVERIFY(!read);
        else
            QCOMPARE(read, std::optional<int>(goal));
    }

    // A chosen font becomes seven texts in order: face, size, bold, italic, underline, strikeout
    // and colour number; flags left unset print as False, and red (255, 0, 0) is stored as 255,
    // red in the low byte.
    void fontRecordOfAChosenFont() {
        platform::ChosenFont font;
        font.face = QStringLiteral("Noto Sans CJK JP");
        font.size = 12;
        font.bold = true;
        font.strikeout = true;
        font.color = QColor(255, 0, 0);
        const store::FontRecord record = prefs::fontRecordOf(font);
        QCOMPARE(record.values,
                 (std::array<QString, 7>{QStringLiteral("Noto Sans CJK JP"), QStringLiteral("12"),
                                         QStringLiteral("True"), QStringLiteral("False"), QStringLiteral("False"),
                                         QStringLiteral("True"), QStringLiteral("255")}));
    }
};

RERAVI_TEST_MAIN(PropertiesRulesTest)
#include "PropertiesRulesTest.moc"
