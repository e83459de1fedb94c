// Whether a database file still matches its newest backup, compared a block at a time: a difference anywhere
// counts, also in the last bytes of a file of several blocks; the header fields a copy sets by itself do not.
#include "TestSupport.h"

#include "store/Backup.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// A file of size bytes that looks like a database: a header, then pages of varied bytes.
QByteArray pages(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 4096) & 0xff);
    return bytes;
}
} // namespace

class DatabaseCompareTest : public QObject {
    Q_OBJECT
private slots:
    void comparesEveryPage_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("changedAt"); // -1: nothing changed
        QTest::addColumn<bool>("same");
        QTest::newRow("the same, one page") << 4096 << -1 << true;
        QTest::newRow("the same, many blocks") << 1000 * 1024 << -1 << true;
        QTest::newRow("the last byte") << 1000 * 1024 << 1000 * 1024 - 1 << false;
        QTest::newRow("the first byte of a later block") << 1000 * 1024 << 256 * 1024 << false;
        QTest::newRow("a page byte after the header") << 4096 << 100 << false;
        QTest::newRow("the change counter of the header") << 4096 << 24 << true;
        QTest::newRow("the page size in the header") << 4096 << 16 << false;
    }
    void comparesEveryPage() {
        QFETCH(int, size);
        QFETCH(int, changedAt);
        QFETCH(bool, same);
        QTemporaryDir dir;
        const QByteArray original = pages(size);
        QByteArray copy = original;
        if (changedAt >= 0)
            copy[changedAt] = char(copy[changedAt] ^ 0x5a);
        QCOMPARE(store::sameDatabasePages(write(dir, "a.mdb", original), write(dir, "b.mdb", copy)), same);
    }

    void filesOfOtherSizesOrMissingDiffer() {
        QTemporaryDir dir;
        const QString a = write(dir, "a.mdb", pages(8192));
        QVERIFY(!store::sameDatabasePages(a, write(dir, "b.mdb", pages(8192 + 4096))));
        QVERIFY(!store::sameDatabasePages(a, write(dir, "c.mdb", pages(8192).left(8191))));
        QVERIFY(!store::sameDatabasePages(a, dir.filePath("missing.mdb")));
        QVERIFY(!store::sameDatabasePages(write(dir, "d.mdb", "SQLite"), write(dir, "e.mdb", "SQLite")));
    }
};

RERAVI_TEST_MAIN(DatabaseCompareTest)
#include "DatabaseCompareTest.moc"
