#include "export/Export.h"

#include "export/Csv.h"
#include "platform/ProgramFolder.h"
#include "store/Schema.h"
#include "store/StoreError.h"
#include "store/TableStream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cstdio>
#include <vector>
#include <xlsxwriter.h>

namespace exporting {

namespace {

// The numbers the classic runtime gives file troubles.
enum FileErrorNumber { DiskFull = 61, PermissionDenied = 70, FileAccess = 75, PathNotFound = 76 };

ExportError fileError(const QFileDevice& file, const QString& path) {
    int number = FileAccess;
    if (file.error() == QFileDevice::ResourceError)
        number = DiskFull;
    else if (file.error() == QFileDevice::PermissionsError)
        number = PermissionDenied;
    return ExportError(
        number,
        QStringLiteral("ファイル '%1' に書き込めません。(%2)").arg(QDir::toNativeSeparators(path), file.errorString()));
}

const store::TableDef& tableOf(const QString& name) {
    const store::TableDef* table = store::findTable(name);
    if (!table)
        throw ExportError(store::ErrNoSuchTable,
                          QStringLiteral("入力テーブルまたはクエリ '%1' が見つかりません。").arg(name));
    return *table;
}

// A cell holds at most 32,767 characters: a longer text is cut there, on a character's boundary.
size_t cellTextBytes(std::string_view utf8) {
    constexpr size_t MaxCharacters = 32767;
    if (utf8.size() <= MaxCharacters)
        return utf8.size();
    size_t characters = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if ((uchar(utf8[i]) & 0xC0) != 0x80 && ++characters > MaxCharacters)
            return i;
    }
    return utf8.size();
}

// A cell's text ends in NUL for the library. Its line breaks are LF, as a cell holds them: a CR would be kept
// as the escape "_x000D_", which readers show as it stands.
void appendCellText(QByteArray& texts, std::string_view utf8) {
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '\r') {
            texts.append(utf8[i]);
        } else if (i + 1 >= utf8.size() || utf8[i + 1] != '\n') {
            texts.append('\n');
        }
    }
    texts.append('\0');
}

ExportError workbookError(lxw_error error, const QString& path) {
    return ExportError(int(error), QStringLiteral("ワークブック '%1' を書き出せません。(%2)")
                                       .arg(QDir::toNativeSeparators(path), QString::fromUtf8(lxw_strerror(error))));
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw fileError(file, path);

    constexpr qsizetype Chunk = 1 << 20;
    QByteArray buffer;
    buffer.reserve(Chunk + 4096);
    buffer.append(Utf8Bom.data(), qsizetype(Utf8Bom.size()));
    appendCsvHeader(buffer, table);
    const auto flush = [&] {
        if (file.write(buffer) != buffer.size())
            throw fileError(file, path);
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
        throw ExportError(e.number(), e.text());
    }
    flush();
    if (!file.commit())
        throw fileError(file, path);
}

Workbook::Workbook(const QString& path) : m_path(path) {
    const QString folder = QFileInfo(path).absolutePath();
    QTemporaryFile reserved(platform::joinPath(folder, QStringLiteral(".%1.XXXXXX").arg(QFileInfo(path).fileName())));
    reserved.setAutoRemove(false);
    if (!reserved.open())
        throw ExportError(FileAccess, QStringLiteral("フォルダー '%1' に書き込めません。(%2)")
                                          .arg(QDir::toNativeSeparators(folder), reserved.errorString()));
    m_temporary = reserved.fileName();
    reserved.close();
    // The temporary name is private to us; the workbook itself is as readable as any file the user saves.
    QFile::setPermissions(m_temporary, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ReadOther);
    // The cells are kept in memory until the workbook is written, so equal texts (years, months, names) are
    // stored once in the shared strings: less to compress than text kept in each cell, and compressing is most
    // of the time a workbook takes.
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    m_book = workbook_new_opt(QFile::encodeName(m_temporary).constData(), &options);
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
    if (m_book) {
        lxw_workbook_free(m_book);
        m_book = nullptr;
    }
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
                    appendCellText(texts, v.text.substr(0, cellTextBytes(v.text)));
                }
                cells.push_back(cell);
            }
        });
    } catch (const store::StoreError& e) {
        throw ExportError(e.number(), e.text());
    }

    lxw_worksheet* sheet = workbook_add_worksheet(m_book, sheetName.toUtf8().constData());
    if (!sheet)
        throw ExportError(FileAccess, QStringLiteral("シート '%1' を追加できません。").arg(sheetName));
    ++m_sheets;
    const auto check = [this](lxw_error error) {
        if (error != LXW_NO_ERROR)
            throw workbookError(error, m_path);
    };
    for (int column = 0; column < count; ++column)
        check(worksheet_write_string(sheet, 0, lxw_col_t(column),
                                     table.fields[size_t(column)].name.toUtf8().constData(), nullptr));
    const size_t rows = count == 0 ? 0 : cells.size() / size_t(count);
    for (size_t row = 0; row < rows; ++row) {
        for (int column = 0; column < count; ++column) {
            const Cell& cell = cells[row * size_t(count) + size_t(column)];
            const lxw_row_t at = lxw_row_t(row + 1);
            if (cell.kind == store::StreamedValue::Text)
                check(worksheet_write_string(sheet, at, lxw_col_t(column), texts.constData() + cell.offset, nullptr));
            else if (cell.kind != store::StreamedValue::Null)
                check(worksheet_write_number(sheet, at, lxw_col_t(column), cell.number, nullptr));
        }
    }
}

void Workbook::save() {
    if (!m_book)
        throw ExportError(FileAccess, QStringLiteral("ワークブックは閉じられています。"));
    const lxw_error error = workbook_close(m_book); // frees the workbook whatever the outcome
    m_book = nullptr;
    if (error != LXW_NO_ERROR) {
        abandon();
        throw workbookError(error, m_path);
    }
    // rename() puts the new file in the old one's place in one step.
    if (std::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_path).constData()) != 0) {
        abandon();
        throw ExportError(
            FileAccess,
            QStringLiteral("ワークブック '%1' を置き換えられません。").arg(QDir::toNativeSeparators(m_path)));
    }
    m_temporary.clear();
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
        return nothingWritten(ExportError(
            PathNotFound, QStringLiteral("フォルダー '%1' が見つかりません。").arg(QDir::toNativeSeparators(folder))));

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
            if (book.sheetCount() > 0)
                book.save();
        } catch (const ExportError& e) {
            return nothingWritten(e);
        }
        return result;
    }

    const QString csvFolder = platform::joinPath(folder, CsvFolderName);
    if (!QFileInfo(csvFolder).isDir() && !QDir(folder).mkdir(CsvFolderName))
        return nothingWritten(ExportError(
            FileAccess, QStringLiteral("フォルダー '%1' を作成できません。").arg(QDir::toNativeSeparators(csvFolder))));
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
