#pragma once

#include "report/MonthFigures.h"

#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

// The report as a card: drawn the same on paper and in a PDF file.
namespace report {

// The card's size: an A5 page.
QSizeF cardSizeMillimetres();

// Draws the card with its top left corner at origin, dotsPerMillimetre device pixels to the millimetre.
void paintCard(QPainter& painter, QPointF origin, double dotsPerMillimetre, const MonthFigures& figures);

// Writes the card as a one-page A5 PDF with its Japanese fonts embedded. The file is written under a
// temporary name beside it and renamed into place when complete, so a failure leaves no file behind (and an
// existing file as it was). Nothing on success; otherwise the message for the user, in Japanese, naming the
// cause (a folder that cannot be written, a full disk).
std::optional<QString> writeCardPdf(const QString& path, const MonthFigures& figures);

} // namespace report
