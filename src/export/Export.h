#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>

// The export of the five tables of the database file: as five CSV text files in a folder VovUdid, or as one
// workbook VovUdid.xls (Office Open XML, the name the program has always used) with a sheet per table. The rows
// are read through a read-only connection of their own while the main window keeps the file open. Every file is
// written whole under a temporary name and renamed into place: a failed export leaves the old file.
namespace exporting {

class WorkbookFile;

enum class Format { Csv, Workbook };
// "Excel形式" exactly chooses the workbook; any other text CSV.
Format formatFromCaption(const QString& caption);

// The five tables in export order, each with the name of its text file; sheets are named after the tables.
struct ExportedTable {
    QString table;
    QString fileName;
};
const std::array<ExportedTable, 5>& exportedTables();

inline const QString CsvFolderName = QStringLiteral("VovUdid");
inline const QString WorkbookFileName = QStringLiteral("VovUdid.xls");

// The output folder as the user gave it: used as typed, except that a leading "~" stands for the home folder.
QString outputFolderPath(const QString& typed);

// A failure of one step of the export: a number and words, shown as "<number>words".
class ExportError : public std::runtime_error {
public:
    ExportError(int number, const QString& text)
        : std::runtime_error(text.toStdString()), m_number(number), m_text(text) {}
    int number() const { return m_number; }
    const QString& text() const { return m_text; }
    QString display() const { return QStringLiteral("<%1>%2").arg(m_number).arg(m_text); }

private:
    int m_number;
    QString m_text;
};

// One table of the database at sourcePath as a CSV file fileName in csvFolder, replacing an old one only once
// the new one is complete. Throws ExportError.
void ExportTable(const QString& csvFolder, const QString& fileName, const QString& sourceTable,
                 const QString& sourcePath);

// A workbook written beside its place under a temporary name: sheets are added table by table, and save()
// renames it over the old workbook. One that is never saved leaves no trace and the old workbook as it was. The
// workbook plugin (libreravi_xlsxwriter.so) writes the file; it is loaded by the first workbook.
class Workbook {
public:
    // Throws ExportError, before anything is written, when the workbook plugin cannot be loaded; and when nothing
    // can be written in the workbook's folder, or the old workbook is read-only.
    explicit Workbook(const QString& path);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // One table as a sheet named sheetName: a first row of field names, then the rows, numbers as numbers and
    // text as text (line breaks as the LF a cell holds; at most 32,767 characters a cell). The table is read whole
    // before its sheet is added, so a table that fails adds no sheet. Throws ExportError.
    void ExportTable(const QString& sheetName, const QString& sourceTable, const QString& sourcePath);
    int sheetCount() const { return m_sheets; }
    // The cells of the added sheets whose text was cut to what a cell holds, as cutCells of ExportResult names them.
    const QStringList& cutCells() const { return m_cutCells; }
    // Writes the workbook, syncs it to the disk and puts it in place. Throws ExportError; the old workbook stays
    // then, and so does one the user made read-only.
    void save();

private:
    void abandon();

    QString m_path;
    QString m_temporary;
    std::unique_ptr<WorkbookFile> m_book;
    int m_sheets = 0;
    QStringList m_cutCells;
};

// What a whole export did not write: the tables whose file or sheet is missing from it, and the workbook's
// cells whose text was longer than a cell holds and was cut (each named by sheet, cell, row ID and field).
struct ExportResult {
    QStringList notWritten;
    QStringList cutCells;
};

// The words the result of an export adds about its cut cells; empty when none was cut.
QString cutCellsNotice(const ExportResult& result);

// The whole export into outputFolder (which must exist): every table is tried in order; each failure is told
// through onError, and the rest go on. For CSV the folder VovUdid is created when missing, and once the tables
// are written every other file in it is removed (the file of a table that failed keeps its old content). For the
// workbook the old VovUdid.xls is replaced only by a complete new one.
ExportResult exportAll(Format format, const QString& outputFolder, const QString& sourcePath,
                       const std::function<void(const ExportError&)>& onError);

} // namespace exporting
