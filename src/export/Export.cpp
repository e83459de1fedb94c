#include "export/Export.h"

#include "export/Csv.h"
#include "export/WorkbookWriter.h"
#include "platform/Plugins.h"
#include "platform/ProgramFolder.h"
#include "store/Schema.h"
#include "store/StoreError.h"
#include "store/TableStream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace exporting {

namespace {

// The numbers the classic runtime gives file troubles, and a library that cannot be loaded.
enum FileErrorNumber {
    LibraryNotLoaded = 48,
    DiskFull = 61,
    PermissionDenied = 70,
    FileAccess = 75,
    PathNotFound = 76
};

// What stopped a write, in the terms the user can act on.
enum class Trouble {
    Unknown,
    DiskFull,
    TooLarge,
    ReadOnlyFile,
    FileNotPermitted,
    ReadOnlyDisk,
    NotPermitted,
    FolderMissing
};

Trouble troubleOfErrno(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return Trouble::DiskFull;
    case EFBIG:
        return Trouble::TooLarge;
    case EROFS:
        return Trouble::ReadOnlyDisk;
    case EACCES:
    case EPERM:
        return Trouble::NotPermitted;
    case ENOENT:
    case ENOTDIR:
        return Trouble::FolderMissing;
    default:
        return Trouble::Unknown;
    }
}

// A disk with less room than this after a failed write is taken as full.
constexpr unsigned long long NearlyFullBytes = 1 << 20;

// What a failed write in folder ran into: the error number when it names a cause, otherwise what the folder and
// its disk show now. The number can be lost on the way through a library (the zip writer, Qt's file classes), so
// call this while the half-written file still holds its room.
Trouble troubleIn(const QString& folder, int error) {
    const bool folderThere = QFileInfo(folder).isDir();
    const Trouble named = troubleOfErrno(error);
    if (named == Trouble::FolderMissing)
        return folderThere ? Trouble::Unknown : named;
    if (named != Trouble::Unknown)
        return named;
    if (!folderThere)
        return Trouble::FolderMissing;
    const QByteArray native = QFile::encodeName(folder);
    struct statvfs disk {};
    if (::statvfs(native.constData(), &disk) == 0) {
        if (disk.f_flag & ST_RDONLY)
            return Trouble::ReadOnlyDisk;
        if (static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < NearlyFullBytes ||
            (disk.f_files > 0 && disk.f_favail == 0))
            return Trouble::DiskFull;
    }
    if (::access(native.constData(), W_OK) != 0)
        return errno == EROFS ? Trouble::ReadOnlyDisk : Trouble::NotPermitted;
    return Trouble::Unknown;
}

// What keeps an old file from being replaced: the user made it read-only (no write permission for anyone; root,
// whom permissions do not stop, respects that all the same), it is not ours to write, or its disk is read-only.
// Unknown when nothing does.
Trouble protectionOf(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists() || file.isDir())
        return Trouble::Unknown;
    if (!(file.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)))
        return Trouble::ReadOnlyFile;
    if (::access(QFile::encodeName(path).constData(), W_OK) == 0)
        return Trouble::Unknown;
    return errno == EROFS ? Trouble::ReadOnlyDisk : errno == EACCES ? Trouble::FileNotPermitted : Trouble::Unknown;
}

// The message for a trouble writing file (in folder), in words the user can act on. Only a trouble without a
// known cause adds the system's detail, inside the sentence.
ExportError troubleError(Trouble trouble, const QString& file, const QString& folder, const QString& detail) {
    const QString f = QDir::toNativeSeparators(file);
    const QString d = QDir::toNativeSeparators(folder);
    switch (trouble) {
    case Trouble::DiskFull:
        return ExportError(DiskFull, QStringLiteral("ディスクの空き容量が足りないため、'%1' を書き出せません。"
                                                    "空きを作ってから、もう一度出力してください。")
                                         .arg(f));
    case Trouble::TooLarge:
        return ExportError(
            DiskFull, QStringLiteral("'%1' は出力先のディスクに置ける大きさを超えるため、書き出せません。").arg(f));
    case Trouble::ReadOnlyFile:
        return ExportError(PermissionDenied, QStringLiteral("ファイル '%1' は読み取り専用のため、置き換えられません。"
                                                            "元のファイルはそのまま残っています。")
                                                 .arg(f));
    case Trouble::FileNotPermitted:
        return ExportError(PermissionDenied, QStringLiteral("ファイル '%1' に書き込む権限がありません。").arg(f));
    case Trouble::ReadOnlyDisk:
        return ExportError(
            PermissionDenied,
            QStringLiteral("フォルダー '%1' は読み取り専用のディスクにあるため、書き込めません。").arg(d));
    case Trouble::NotPermitted:
        return ExportError(PermissionDenied, QStringLiteral("フォルダー '%1' に書き込む権限がありません。").arg(d));
    case Trouble::FolderMissing:
        return ExportError(PathNotFound, QStringLiteral("フォルダー '%1' が見つかりません。").arg(d));
    case Trouble::Unknown:
        break;
    }
    if (detail.isEmpty() || detail == QLatin1String("Unknown error"))
        return ExportError(FileAccess, QStringLiteral("'%1' に書き込めません。").arg(f));
    return ExportError(FileAccess, QStringLiteral("'%1' に書き込めません（%2）。").arg(f, detail));
}

QString errnoText(int error) {
    return error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

// A failed write of file in folder, told by its cause; error is the errno the failing call left.
ExportError writeError(const QString& file, const QString& folder, int error, const QString& detail = QString()) {
    Trouble trouble = troubleIn(folder, error);
    if (trouble == Trouble::NotPermitted) {
        const Trouble protection = protectionOf(file);
        if (protection != Trouble::Unknown)
            trouble = protection;
    }
    return troubleError(trouble, file, folder, detail.isEmpty() ? errnoText(error) : detail);
}

// Writes what the kernel holds of an open file to the disk, so that the rename that follows puts a whole file
// in place even after a power cut. False (errno set) when the disk refuses it.
bool syncToDisk(int fd) {
    return ::fsync(fd) == 0;
}

// The temporary workbooks of exports that were killed before they renamed theirs: "." and the workbook's name,
// ".", and the six letters or digits QTemporaryFile puts in place of XXXXXX.
void sweepLeftoverWorkbooks(const QString& folder) {
    const QString prefix = QStringLiteral(".%1.").arg(WorkbookFileName);
    const QFileInfoList found =
        QDir(folder).entryInfoList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& file : found) {
        const QString name = file.fileName();
        bool ours = name.size() == prefix.size() + 6 && name.startsWith(prefix);
        for (qsizetype i = prefix.size(); ours && i < name.size(); ++i)
            ours = name[i].unicode() < 128 && name[i].isLetterOrNumber();
        if (ours)
            QFile::remove(file.filePath());
    }
}

// The name of a sheet's cell: column letters and row number ("E3"); row and column from 0.
QString cellName(size_t row, int column) {
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

const store::TableDef& tableOf(const QString& name) {
    const store::TableDef* table = store::findTable(name);
    if (!table)
        throw ExportError(store::ErrNoSuchTable,
                          QStringLiteral("入力テーブルまたはクエリ '%1' が見つかりません。").arg(name));
    return *table;
}

// A table that could not be read from the database, told by its cause; the engine's words only inside the
// sentence, where no cause is known.
ExportError readError(const store::StoreError& error, const QString& table, const QString& sourcePath) {
    const QString database = QFileInfo(sourcePath).fileName();
    switch (error.trouble()) {
    case store::FileTrouble::Locked:
        return ExportError(error.number(),
                           QStringLiteral("%1 は他のプログラムが使用中のため、表 '%2' を読み出せません。"
                                          "そのプログラムを閉じてから、もう一度出力してください。")
                               .arg(database, table));
    case store::FileTrouble::Damaged:
        return ExportError(
            error.number(),
            QStringLiteral("%1 の中に壊れている部分があるため、表 '%2' を読み出せません。").arg(database, table));
    default:
        return ExportError(
            error.number(),
            QStringLiteral("%1 から表 '%2' を読み出せません（%3）。").arg(database, table, error.text()));
    }
}

// A cell holds at most 32,767 characters.
constexpr size_t MaxCellCharacters = 32767;

// Appends a cell's text, ended by the NUL the library needs. Its line breaks become the LF a cell holds (a CR
// would be kept as the escape "_x000D_", which readers show as it stands); a text longer than a cell holds is cut
// there, on a character's boundary. True when it was cut.
bool appendCellText(QByteArray& texts, std::string_view utf8) {
    const qsizetype start = texts.size();
    for (size_t from = 0; from < utf8.size();) {
        const void* found = std::memchr(utf8.data() + from, '\r', utf8.size() - from);
        const size_t cr = found ? size_t(static_cast<const char*>(found) - utf8.data()) : utf8.size();
        texts.append(utf8.data() + from, qsizetype(cr - from));
        if (cr == utf8.size())
            break;
        if (cr + 1 >= utf8.size() || utf8[cr + 1] != '\n')
            texts.append('\n');
        from = cr + 1;
    }
    bool cut = false;
    if (size_t(texts.size() - start) > MaxCellCharacters) {
        size_t characters = 0;
        for (qsizetype i = start; i < texts.size(); ++i) {
            if ((uchar(texts[i]) & 0xC0) != 0x80 && ++characters > MaxCellCharacters) {
                texts.truncate(i);
                cut = true;
                break;
            }
        }
    }
    texts.append('\0');
    return cut;
}

// A failure of the workbook library, told by its cause: the errno of the failing call when the library left one,
// otherwise the state of the folder; the library's own words only when neither names a cause.
ExportError workbookError(const WorkbookStatus& status, const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (status.kind == WorkbookStatus::OutOfMemory)
        return ExportError(7, QStringLiteral("メモリーが足りないため、ワークブック '%1' を書き出せません。")
                                  .arg(QDir::toNativeSeparators(path)));
    return writeError(path, folder, status.savedErrno, status.detail);
}

// The workbook plugin, loaded the first time a workbook is written. Throws ExportError, naming the cause, when
// it cannot be loaded.
WorkbookWriter& workbookWriter() {
    QString trouble;
    if (auto* writer = platform::loadPluginAs<WorkbookWriter>(QStringLiteral("reravi_xlsxwriter"), &trouble))
        return *writer;
    throw ExportError(LibraryNotLoaded, QStringLiteral("ワークブックを書き出す%1ため、ワークブックを出力できません。"
                                                       "プログラムを入れ直してください。")
                                            .arg(trouble));
}

} // namespace

Format formatFromCaption(const QString& caption) {
    return caption == QStringLiteral("Excel形式") ? Format::Workbook : Format::Csv;
}

const std::array<ExportedTable, 5>& exportedTables() {
    static const std::array<ExportedTable, 5> tables{{
        {store::ServiceTable, store::ServiceTable + QStringLiteral(".txt")},
        {store::VisitTable, store::VisitTable + QStringLiteral(".txt")},
        {store::PersonTable, store::PersonTable + QStringLiteral(".txt")},
        {store::QuoteTable, store::QuoteTable + QStringLiteral(".txt")},
        {store::TerritoryTable, store::TerritoryTable + QStringLiteral(".txt")},
    }};
    return tables;
}

QString outputFolderPath(const QString& typed) {
    if (typed == QStringLiteral("~"))
        return QDir::homePath();
    if (typed.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + typed.mid(1);
    return typed;
}

void ExportTable(const QString& csvFolder, const QString& fileName, const QString& sourceTable,
                 const QString& sourcePath) {
    const store::TableDef& table = tableOf(sourceTable);
    const QString path = platform::joinPath(csvFolder, fileName);
    if (const Trouble protection = protectionOf(path); protection != Trouble::Unknown)
        throw troubleError(protection, path, csvFolder, QString());
    // Unbuffered: a write the disk refuses fails at once with its cause. A buffered QSaveFile meets a full disk
    // only in the flush of commit(), and then puts the short file in place and reports success.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw writeError(path, csvFolder, errno, file.errorString());

    constexpr qsizetype Chunk = 1 << 20;
    QByteArray buffer;
    buffer.reserve(Chunk + 4096);
    buffer.append(Utf8Bom.data(), qsizetype(Utf8Bom.size()));
    appendCsvHeader(buffer, table);
    const auto flush = [&] {
        errno = 0;
        if (file.write(buffer) != buffer.size())
            throw writeError(path, csvFolder, errno, file.errorString());
        buffer.clear();
    };
    const int count = int(table.fields.size());
    try {
        store::TableStream stream(sourcePath);
        stream.read(table, [&](const store::StreamedValue* values) {
            appendCsvRow(buffer, values, count);
            if (buffer.size() >= Chunk)
                flush();
        });
    } catch (const store::StoreError& e) {
        throw readError(e, sourceTable, sourcePath);
    }
    flush();
    // commit() syncs the file to the disk before its rename.
    errno = 0;
    if (!file.commit())
        throw writeError(path, csvFolder, errno, file.errorString());
}

Workbook::Workbook(const QString& path) : m_path(path) {
    WorkbookWriter& writer = workbookWriter();
    const QString folder = QFileInfo(path).absolutePath();
    if (const Trouble protection = protectionOf(path); protection != Trouble::Unknown)
        throw troubleError(protection, path, folder, QString());
    QTemporaryFile reserved(platform::joinPath(folder, QStringLiteral(".%1.XXXXXX").arg(QFileInfo(path).fileName())));
    reserved.setAutoRemove(false);
    errno = 0;
    if (!reserved.open())
        throw writeError(path, folder, errno, reserved.errorString());
    m_temporary = reserved.fileName();
    reserved.close();
    // The temporary name is private to us; the workbook itself is as readable as any file the user saves.
    QFile::setPermissions(m_temporary, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ReadOther);
    // The library writes each part to a temporary file before it zips it, and does not look whether those
    // writes succeed: a full temporary folder would give a damaged workbook without a word. Beside the workbook,
    // every byte goes to the disk the user chose, where a full disk also stops the zip, which is checked.
    m_book = writer.create(QFile::encodeName(m_temporary), QFile::encodeName(folder));
    if (!m_book) {
        QFile::remove(m_temporary);
        throw ExportError(FileAccess,
                          QStringLiteral("ワークブック '%1' を作成できません。").arg(QDir::toNativeSeparators(path)));
    }
}

Workbook::~Workbook() {
    abandon();
}

void Workbook::abandon() {
    m_book.reset();
    if (!m_temporary.isEmpty()) {
        QFile::remove(m_temporary);
        m_temporary.clear();
    }
}

void Workbook::ExportTable(const QString& sheetName, const QString& sourceTable, const QString& sourcePath) {
    const store::TableDef& table = tableOf(sourceTable);
    if (!m_book)
        throw ExportError(FileAccess, QStringLiteral("ワークブックは閉じられています。"));

    // The whole table first: a read that fails half-way adds no half sheet.
    struct Cell {
        store::StreamedValue::Kind kind;
        double number;
        qsizetype offset;
    };
    std::vector<Cell> cells;
    QByteArray texts;
    QStringList cut;
    const int count = int(table.fields.size());
    try {
        store::TableStream stream(sourcePath);
        stream.read(table, [&](const store::StreamedValue* values) {
            for (int i = 0; i < count; ++i) {
                const store::StreamedValue& v = values[i];
                Cell cell{v.kind, 0, 0};
                if (v.kind == store::StreamedValue::Integer) {
                    cell.number = double(v.integer);
                } else if (v.kind == store::StreamedValue::Real) {
                    cell.number = v.real;
                } else if (v.kind == store::StreamedValue::Text) {
                    cell.offset = texts.size();
                    if (appendCellText(texts, v.text)) {
                        const size_t row = cells.size() / size_t(count) + 1; // below the names
                        const QString id = values[0].kind == store::StreamedValue::Integer
                                               ? QString::number(values[0].integer)
                                               : QStringLiteral("?");
                        cut << QStringLiteral("%1 のセル %2（ID %3 の「%4」）")
                                   .arg(sheetName, cellName(row, i), id, table.fields[size_t(i)].name);
                    }
                }
                cells.push_back(cell);
            }
        });
    } catch (const store::StoreError& e) {
        throw readError(e, sourceTable, sourcePath);
    }

    if (!m_book->addSheet(sheetName.toUtf8()).done())
        throw ExportError(FileAccess, QStringLiteral("シート '%1' を追加できません。").arg(sheetName));
    ++m_sheets;
    m_cutCells += cut;
    const auto check = [&](const WorkbookStatus& status) {
        if (!status.done())
            throw ExportError(FileAccess,
                              QStringLiteral("シート '%1' に書き込めません（%2）。").arg(sheetName, status.detail));
    };
    for (int column = 0; column < count; ++column)
        check(m_book->writeText(0, std::uint16_t(column), table.fields[size_t(column)].name.toUtf8().constData()));
    const size_t rows = count == 0 ? 0 : cells.size() / size_t(count);
    for (size_t row = 0; row < rows; ++row) {
        for (int column = 0; column < count; ++column) {
            const Cell& cell = cells[row * size_t(count) + size_t(column)];
            const auto at = std::uint32_t(row + 1);
            if (cell.kind == store::StreamedValue::Text)
                check(m_book->writeText(at, std::uint16_t(column), texts.constData() + cell.offset));
            else if (cell.kind != store::StreamedValue::Null)
                check(m_book->writeNumber(at, std::uint16_t(column), cell.number));
        }
    }
}

void Workbook::save() {
    if (!m_book)
        throw ExportError(FileAccess, QStringLiteral("ワークブックは閉じられています。"));
    const QString folder = QFileInfo(m_path).absolutePath();
    const WorkbookStatus closed = m_book->close();
    m_book.reset();
    if (!closed.done()) {
        // Told while the half-written file still holds its room, so a full disk still shows full.
        const ExportError told = workbookError(closed, m_path);
        abandon();
        throw told;
    }
    // On the disk before it takes the old one's place: a power cut after the rename never leaves an empty file.
    const int fd = ::open(QFile::encodeName(m_temporary).constData(), O_RDONLY | O_CLOEXEC);
    errno = 0;
    if (fd < 0 || !syncToDisk(fd)) {
        const ExportError told = writeError(m_path, folder, errno);
        if (fd >= 0)
            ::close(fd);
        abandon();
        throw told;
    }
    ::close(fd);
    // A read-only workbook that appeared while this one was written is kept all the same.
    if (const Trouble protection = protectionOf(m_path); protection != Trouble::Unknown) {
        abandon();
        throw troubleError(protection, m_path, folder, QString());
    }
    // rename() puts the new file in the old one's place in one step.
    errno = 0;
    if (std::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_path).constData()) != 0) {
        const ExportError told = writeError(m_path, folder, errno);
        abandon();
        throw told;
    }
    m_temporary.clear();
}

QString cutCellsNotice(const ExportResult& result) {
    if (result.cutCells.isEmpty())
        return {};
    constexpr qsizetype Shown = 10;
    QString text = QStringLiteral("ワークブックのセルには 32,767 文字までしか入らないため、次のセルの文字はそこまでで"
                                  "切れています（CSV形式では全文を出力します）・・・");
    for (qsizetype i = 0; i < std::min(Shown, result.cutCells.size()); ++i)
        text += QStringLiteral("\r\n") + result.cutCells[i];
    if (result.cutCells.size() > Shown)
        text += QStringLiteral("\r\nほかに %1 個のセル").arg(result.cutCells.size() - Shown);
    return text;
}

ExportResult exportAll(Format format, const QString& outputFolder, const QString& sourcePath,
                       const std::function<void(const ExportError&)>& onError) {
    ExportResult result;
    const auto nothingWritten = [&](const ExportError& error) {
        onError(error);
        result.notWritten.clear();
        for (const ExportedTable& t : exportedTables())
            result.notWritten << t.table;
        return result;
    };
    const QString folder = outputFolderPath(outputFolder);
    if (!QFileInfo(folder).isDir())
        return nothingWritten(troubleError(Trouble::FolderMissing, folder, folder, QString()));
    sweepLeftoverWorkbooks(folder);

    if (format == Format::Workbook) {
        const QString path = platform::joinPath(folder, WorkbookFileName);
        if (QFileInfo(path).isDir())
            return nothingWritten(
                ExportError(FileAccess, QStringLiteral("'%1' はフォルダーです。").arg(QDir::toNativeSeparators(path))));
        try {
            Workbook book(path);
            for (const ExportedTable& t : exportedTables()) {
                try {
                    book.ExportTable(t.table, t.table, sourcePath);
                } catch (const ExportError& e) {
                    onError(e);
                    result.notWritten << t.table;
                }
            }
            // Not one table could be read: the old workbook is better than an empty one.
            if (book.sheetCount() > 0) {
                book.save();
                result.cutCells = book.cutCells();
            }
        } catch (const ExportError& e) {
            return nothingWritten(e);
        }
        return result;
    }

    const QString csvFolder = platform::joinPath(folder, CsvFolderName);
    errno = 0;
    if (!QFileInfo(csvFolder).isDir() && ::mkdir(QFile::encodeName(csvFolder).constData(), 0777) != 0 &&
        errno != EEXIST) {
        const int error = errno;
        const Trouble trouble = troubleIn(folder, error);
        if (trouble != Trouble::Unknown)
            return nothingWritten(troubleError(trouble, csvFolder, folder, QString()));
        return nothingWritten(ExportError(FileAccess, QStringLiteral("フォルダー '%1' を作成できません（%2）。")
                                                          .arg(QDir::toNativeSeparators(csvFolder), errnoText(error))));
    }
    QStringList names;
    for (const ExportedTable& t : exportedTables()) {
        names << t.fileName;
        try {
            ExportTable(csvFolder, t.fileName, t.table, sourcePath);
        } catch (const ExportError& e) {
            onError(e);
            result.notWritten << t.table;
        }
    }
    // The folder holds this export alone. A file that cannot be removed is left; the export itself is complete.
    const QFileInfoList present = QDir(csvFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : present)
        if (!names.contains(file.fileName()))
            QFile::remove(file.filePath());
    return result;
}

} // namespace exporting
