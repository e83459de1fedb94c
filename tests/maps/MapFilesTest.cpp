// The map files as the return-visit notebook finds them: the picture of a territory number.
#include "StoreFixture.h"

#include "maps/MapFiles.h"

#include <QFile>
#include <QTest>

class MapFilesTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a number to look up and the picture name expected back. The rows put in by
    // the test below are 7 with a blank file, 8 twice (minami.jpg first, then other.jpg) and "A"
    // with a-machi.jpg. So "7" falls back to "7.jpg", "8" takes the file of its first row, and "a"
    // finds the "A" row. "9" has no row and also gets its own "9.jpg". The apostrophe in "9'" is
    // kept in the name, and a blank number gives an empty name.
    void aTerritoryNumberNamesThePictureOfItsFirstRow_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("picture");
        // clang-format off
        QTest::newRow("a row without a file") << "7" << "7.jpg";
        QTest::newRow("the first of two rows, with a file") << "8" << "minami.jpg";
        QTest::newRow("letters compared as the store compares them") << "a" << "a-machi.jpg";
        QTest::newRow("no such row: the number's own picture") << "9" << "9.jpg";
        QTest::newRow("a number with an apostrophe") << "9'" << "9'.jpg";
        QTest::newRow("nothing chosen") << " " << "";
        // clang-format on
    }
    void aTerritoryNumberNamesThePictureOfItsFirstRow() {
        QFETCH(QString, number);
        QFETCH(QString, picture);
        StoreFixture f;
        // The rows go in in this order, and "first row" means the first of them: that is why "8"
        // must give minami.jpg and not other.jpg.
        for (const auto& [n, file] : std::vector<std::pair<QString, QString>>{
                 {"7", " "}, {"8", "minami.jpg"}, {"8", "other.jpg"}, {"A", "a-machi.jpg"}})
            store::insertRow(f.path, store::TerritoryTable,
                             {{QStringLiteral("番号1"), n}, {QStringLiteral("ファイル"), file}});
        QCOMPARE(maps::territoryPictureName(f.path, number), picture);
    }

    // Two failures must both end in the number's own picture: a database whose 区域 table is gone,
    // and a database file that does not exist.
    void rowsThatCannotBeReadFallBackToTheNumbersPicture() {
        StoreFixture f;
        store::insertRow(f.path, store::TerritoryTable,
                         {{QStringLiteral("番号1"), QStringLiteral("8")},
                          {QStringLiteral("ファイル"), QStringLiteral("minami.jpg")}});
        // The row was put in first, so the fallback here comes from the dropped table and not from
        // a missing row.
        Probe(f.path).exec(QStringLiteral("DROP TABLE 区域"));
        QCOMPARE(maps::territoryPictureName(f.path, QStringLiteral("8")), QStringLiteral("8.jpg"));
        QCOMPARE(maps::territoryPictureName(f.folder.file(QStringLiteral("missing.mdb")), QStringLiteral("8")),
                 QStringLiteral("8.jpg"));
        // Looking up a name in a database that does not exist must not create that file.
        QVERIFY(!QFile::exists(f.folder.file(QStringLiteral("missing.mdb"))));
    }
};

RERAVI_TEST_MAIN(MapFilesTest)
#include "MapFilesTest.moc"
