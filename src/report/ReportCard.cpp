#include "report/ReportCard.h"

#include "platform/WholeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace report {

namespace {

constexpr double CardWidth = 148; // A5, in millimetres
constexpr double CardHeight = 210;
constexpr int PdfResolution = 600; // dots per inch of the PDF's coordinates

QFont cardFont(double pixelSize, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("VL PGothic")});
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setBold(bold);
    return font;
}

// Rows of labels and values between thin rules; returns the height used, in millimetres.
double paintRows(QPainter& p, QPointF origin, double mm, double top, const std::vector<ReportLine>& lines) {
    constexpr double Left = 22, Right = 126, RowHeight = 11;
    const QPen rule(QColor(0xb0, 0xb0, 0xb0), std::max(1.0, 0.2 * mm));
    p.setFont(cardFont(4.2 * mm, false));
    double y = top;
    for (const ReportLine& line : lines) {
        const QRectF row(origin.x() + Left * mm, origin.y() + y * mm, (Right - Left) * mm, RowHeight * mm);
        p.setPen(Qt::black);
        p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, line.label);
        p.drawText(row, Qt::AlignRight | Qt::AlignVCenter, line.value);
        p.setPen(rule);
        p.drawLine(row.bottomLeft(), row.bottomRight());
        y += RowHeight;
    }
    return y - top;
}

QString folderCause(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.exists() || !info.isDir())
        return QStringLiteral("保存先のフォルダーが見つかりません。");
    return QStringLiteral("このフォルダーには書き込めません（読み取り専用か、書き込む権限がありません）。");
}

QString failure(const QString& path, const QString& cause) {
    return QStringLiteral("奉仕報告のPDFを保存できませんでした。\r\n") + QDir::toNativeSeparators(path) +
           QStringLiteral("\r\n") + cause + QStringLiteral("\r\nファイルは作られていません・・・");
}

// The PDF writer names each glyph in the file's text layer (its ToUnicode map) by the lowest code point the
// font maps to it. The CJK faces draw a Kangxi radical and its ideograph with one glyph, so 月, 日 and 目 read as
// ⽉, ⽇ and ⽬ when the file is searched or copied from. The map is plain text of fixed-width codes: each radical
// code there is replaced by its ideograph's, four hex digits for four, so no offset in the file moves.
QByteArray withIdeographsInTextLayer(QByteArray pdf) {
    qsizetype at = 0;
    while ((at = pdf.indexOf("begincmap", at)) >= 0) {
        const qsizetype end = pdf.indexOf("endcmap", at);
        if (end < 0)
            break;
        for (qsizetype i = at; i + 6 <= end; ++i) {
            if (pdf[i] != '<' || pdf[i + 5] != '>')
                continue;
            bool ok = false;
            const uint code = QByteArray(pdf.constData() + i + 1, 4).toUInt(&ok, 16);
            if (!ok || code < 0x2E80 || code > 0x2FDF)
                continue;
            const QString ideograph = QString(QChar(char16_t(code))).normalized(QString::NormalizationForm_KC);
            if (ideograph.size() != 1 || ideograph[0].unicode() == code)
                continue;
            const QByteArray hex = QByteArray::number(ideograph[0].unicode(), 16).toUpper().rightJustified(4, '0');
            pdf.replace(i + 1, 4, hex);
        }
        at = end;
    }
    return pdf;
}

} // namespace

QSizeF cardSizeMillimetres() {
    return {CardWidth, CardHeight};
}

void paintCard(QPainter& p, QPointF origin, double mm, const MonthFigures& figures) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The card's edge.
    const QRectF edge(origin.x() + 10 * mm, origin.y() + 10 * mm, (CardWidth - 20) * mm, (CardHeight - 20) * mm);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.5 * mm));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(edge, 4 * mm, 4 * mm);

    // The heading and its rule.
    p.setPen(Qt::black);
    p.setFont(cardFont(7 * mm, true));
    const QRectF heading(origin.x() + 18 * mm, origin.y() + 20 * mm, (CardWidth - 36) * mm, 14 * mm);
    p.drawText(heading, Qt::AlignCenter, reportHeading(figures.year, figures.month));
    p.setPen(QPen(Qt::black, 0.4 * mm));
    p.drawLine(QPointF(origin.x() + 22 * mm, origin.y() + 37 * mm),
               QPointF(origin.x() + 126 * mm, origin.y() + 37 * mm));

    double top = 41;
    top += paintRows(p, origin, mm, top, monthLines(figures));

    // The service year so far.
    top += 10;
    p.setPen(Qt::black);
    p.setFont(cardFont(4.2 * mm, true));
    p.drawText(QRectF(origin.x() + 22 * mm, origin.y() + top * mm, 104 * mm, 9 * mm), Qt::AlignLeft | Qt::AlignVCenter,
               serviceYearHeading(figures));
    top += 10;
    paintRows(p, origin, mm, top, serviceYearLines(figures));
    p.restore();
}

std::optional<QString> writeCardPdf(const QString& path, const MonthFigures& figures) {
    // The card is made in memory first (a page of some kilobytes): the PDF writer takes no notice of a write
    // that stops short, as on a full disk, so the bytes are written and counted here.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageSize(QPageSize(QPageSize::A5));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(PdfResolution);
        writer.setTitle(reportHeading(figures.year, figures.month));
        writer.setCreator(QStringLiteral("reravi"));
        QPainter painter;
        if (!painter.begin(&writer))
            return failure(path, QStringLiteral("PDFを作れませんでした。"));
        paintCard(painter, QPointF(0, 0), PdfResolution / 25.4, figures);
        painter.end();
    }
    const QByteArray bytes = withIdeographsInTextLayer(pdf.data());

    switch (platform::writeWholeFile(path, bytes)) {
    case QFileDevice::NoError:
        break;
    case QFileDevice::OpenError:
        return failure(path, folderCause(QFileInfo(path).absolutePath()));
    case QFileDevice::ResourceError:
        return failure(path, QStringLiteral("ディスクの空きが足りません。"));
    default:
        // The temporary file is gone; the name chosen was never touched.
        return failure(path,
                       QStringLiteral("書き込みの途中で失敗しました（ディスクの空きや保存先を確かめてください）。"));
    }
    return std::nullopt;
}

} // namespace report
