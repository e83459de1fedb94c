#pragma once

#include <QByteArray>
#include <QString>
#include <QtPlugin>
#include <cstdint>
#include <memory>

namespace exporting {

// What a step of writing a workbook file came to: done, out of memory, or another failure in the library's
// words, with errno as the failing call left it.
struct WorkbookStatus {
    enum Kind { Done, OutOfMemory, Failed };
    Kind kind = Done;
    int savedErrno = 0;
    QString detail;
    bool done() const { return kind == Done; }
};

// One workbook file written by the workbook plugin. Sheets and cells are kept in memory and written by close();
// one destroyed without close() writes nothing more.
class WorkbookFile {
public:
    virtual ~WorkbookFile() = default;
    // A sheet after the others; the cells written next go to it.
    virtual WorkbookStatus addSheet(const QByteArray& utf8Name) = 0;
    // A cell of the last sheet added; row and column from 0. The text is copied.
    virtual WorkbookStatus writeText(std::uint32_t row, std::uint16_t column, const char* utf8) = 0;
    virtual WorkbookStatus writeNumber(std::uint32_t row, std::uint16_t column, double value) = 0;
    // Writes the whole file. Called once.
    virtual WorkbookStatus close() = 0;
};

// What the workbook plugin gives the export: a writer of workbook files. The plugin (libxlsxwriter, which brings a
// zip library and OpenSSL's libcrypto) is loaded when a workbook is first exported.
class WorkbookWriter {
public:
    virtual ~WorkbookWriter() = default;
    // A workbook to be written at path, with the parts the library writes before it zips them in
    // temporaryFolder; nullptr when the library cannot start one.
    virtual std::unique_ptr<WorkbookFile> create(const QByteArray& path, const QByteArray& temporaryFolder) = 0;
};

} // namespace exporting

#define RERAVI_WORKBOOK_WRITER_IID "reravi.WorkbookWriter/1"
Q_DECLARE_INTERFACE(exporting::WorkbookWriter, RERAVI_WORKBOOK_WRITER_IID)
