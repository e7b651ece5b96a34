#pragma once

#include "reports/company_header.h"
#include "reports/laid_out_document.h"

#include <QStringList>
#include <QVariant>
#include <QVariantHash>

#include <optional>

// Helpers for asserting on what the report engine laid out and on the PDFs it wrote.
namespace reports::probe {

QVariant money(const char* ptbrText);    // "1.234,56" as core::Money
QVariant quantity(const char* ptbrText); // "1,500" as core::Quantity

CompanyHeader sampleCompany(bool withLogo = true);
// A VENDAS row of sale `sale` on 17/05/2024 by JOAO, with no discount or
// surcharge, "Dinheiro" when `cash` is not zero, else "Cartão".
QVariantHash saleItem(int sale, const char* code, const char* name, const char* qty, const char* price,
                      const char* charged, const char* cash, const char* card);

QList<TextItem> textItems(const LaidOutPage& page);
QStringList texts(const LaidOutPage& page);
std::optional<TextItem> findText(const LaidOutPage& page, const QString& text);
// The texts to the right of `caption` on the same line, left to right.
QStringList rightOf(const LaidOutPage& page, const QString& caption);
// The first text to the right of `caption` on the same line (empty when none).
QString valueAfter(const LaidOutPage& page, const QString& caption);
// For every occurrence of `caption` in the document, in order: the texts to
// its right on its line, joined by single spaces.
QStringList linesAfter(const LaidOutDocument& document, const QString& caption);

bool havePopplerTools();
// zbarimg and pdftoppm, to read barcodes back.
bool haveBarcodeScanner();
// The symbols of one kind (zbarimg's name: "code128", "qrcode") on the
// first page of a PDF (rendered at 300 dpi), sorted.
QStringList scannedCodes(const QString& pdfPath, const QString& symbology);
QStringList scannedCode128(const QString& pdfPath);
// pdftotext -layout of every page, ligatures spelled out.
QStringList pdfPages(const QString& pdfPath);
// The page size in points as pdfinfo prints it ("720 x 842").
QString pdfPageSize(const QString& pdfPath);
// The line of a page holding `caption`, with runs of spaces made single.
QString lineWith(const QString& pageText, const QString& caption);

} // namespace reports::probe
