// The workbook plugin: workbook files written with libxlsxwriter, loaded when a workbook is first exported
// (Export.cpp). The library and what it brings (a zip library, OpenSSL's libcrypto) stay out of start-up.
#include "export/WorkbookWriter.h"

#include <cerrno>
#include <xlsxwriter.h>

namespace exporting {

namespace {

WorkbookStatus statusOf(lxw_error error, int savedErrno = 0) {
    if (error == LXW_NO_ERROR)
        return {};
    if (error == LXW_ERROR_MEMORY_MALLOC_FAILED)
        return {WorkbookStatus::OutOfMemory, savedErrno, {}};
    return {WorkbookStatus::Failed, savedErrno, QString::fromUtf8(lxw_strerror(error))};
}

class XlsxFile : public WorkbookFile {
public:
    XlsxFile(const QByteArray& path, const QByteArray& temporaryFolder) : m_temporaryFolder(temporaryFolder) {
        // The cells are kept in memory until the workbook is written, so equal texts (years, months, names) are
        // stored once in the shared strings: less to compress than text kept in each cell, and compressing is
        // most of the time a workbook takes.
        lxw_workbook_options options{};
        options.constant_memory = LXW_FALSE;
        options.tmpdir = m_temporaryFolder.data(); // the library keeps the pointer until the workbook is written
        m_book = workbook_new_opt(path.constData(), &options);
    }
    ~XlsxFile() override {
        if (m_book)
            lxw_workbook_free(m_book);
    }
    bool started() const { return m_book != nullptr; }

    WorkbookStatus addSheet(const QByteArray& utf8Name) override {
        m_sheet = m_book ? workbook_add_worksheet(m_book, utf8Name.constData()) : nullptr;
        return m_sheet ? WorkbookStatus{} : WorkbookStatus{WorkbookStatus::Failed, 0, {}};
    }
    WorkbookStatus writeText(std::uint32_t row, std::uint16_t column, const char* utf8) override {
        if (!m_sheet)
            return statusOf(LXW_ERROR_NULL_PARAMETER_IGNORED);
        return statusOf(worksheet_write_string(m_sheet, row, column, utf8, nullptr));
    }
    WorkbookStatus writeNumber(std::uint32_t row, std::uint16_t column, double value) override {
        if (!m_sheet)
            return statusOf(LXW_ERROR_NULL_PARAMETER_IGNORED);
        return statusOf(worksheet_write_number(m_sheet, row, column, value, nullptr));
    }
    WorkbookStatus close() override {
        if (!m_book)
            return statusOf(LXW_ERROR_NULL_PARAMETER_IGNORED);
        errno = 0;
        const lxw_error error = workbook_close(m_book); // frees the workbook whatever the outcome
        const int closeErrno = errno;
        m_book = nullptr;
        m_sheet = nullptr;
        return statusOf(error, closeErrno);
    }

private:
    QByteArray m_temporaryFolder;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
};

class XlsxWriter : public QObject, public WorkbookWriter {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID RERAVI_WORKBOOK_WRITER_IID)
    Q_INTERFACES(exporting::WorkbookWriter)
public:
    std::unique_ptr<WorkbookFile> create(const QByteArray& path, const QByteArray& temporaryFolder) override {
        auto file = std::make_unique<XlsxFile>(path, temporaryFolder);
        if (!file->started())
            return nullptr;
        return file;
    }
};

} // namespace

} // namespace exporting

#include "XlsxWriter.moc"
