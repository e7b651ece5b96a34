/*
 * Builds input values for the report tests and probes what the report engine produced. The
 * in-memory probes reduce a laid-out page to its text items, find texts by exact match, and gather
 * the texts on an anchor's line by comparing vertical centres and left edges. The PDF probes run
 * the poppler tools and zbarimg as child processes and parse their standard output. The test files
 * call havePopplerTools before reading a PDF back.
 */
#include "report_probe.h"

#include "core/ptbr.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace reports::probe {

// Parses pt-BR text through core::ptbr and unwraps the parse result before wrapping it in a
// QVariant.
QVariant money(const char* ptbrText)
{
    return QVariant::fromValue(core::ptbr::parseMoney(QString::fromUtf8(ptbrText)).value());
}

QVariant quantity(const char* ptbrText)
{
    return QVariant::fromValue(core::ptbr::parseQuantity(QString::fromUtf8(ptbrText)).value());
}

// Every text field is fixed; with withLogo a 120×96 solid-colour image is PNG-encoded through a
// QBuffer straight into c.logo, otherwise logo keeps its default.
CompanyHeader sampleCompany(bool withLogo)
{
    CompanyHeader c;
    c.nmfant = QStringLiteral("Mercadinho Boa Vista");
    c.rzsoc = QStringLiteral("Boa Vista Comércio de Alimentos Ltda");
    c.cnpj = QStringLiteral("12345678000195");
    c.ie = QStringLiteral("123.456.789.110");
    c.endereco = QStringLiteral("Rua das Flores");
    c.numero = QStringLiteral("123");
    c.cidade = QStringLiteral("Campinas");
    c.uf = QStringLiteral("SP");
    c.cep = QStringLiteral("13010-000");
    c.tel = QStringLiteral("(19) 3232-1234");
    c.fax = QStringLiteral("(19) 3232-1235");
    if (withLogo) {
        QImage logo(120, 96, QImage::Format_RGB32);
        logo.fill(QColor(30, 90, 160));
        QBuffer buffer(&c.logo);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "PNG");
    }
    return c;
}

// Only the first character of cash picks the payment kind, so "0" or "0,00" gives Cartão and
// "12,00" gives Dinheiro; charged fills both subtotal and total because surcharge and discount are
// zero.
QVariantHash saleItem(int sale, const char* code, const char* name, const char* qty, const char* price,
                      const char* charged, const char* cash, const char* card)
{
    return {{QStringLiteral("NRVENDA"), sale},
            {QStringLiteral("DTCAD"), QDate(2024, 5, 17)},
            {QStringLiteral("HRCAD"), QTime(10, 15, 0)},
            {QStringLiteral("TPPGTO"), QString::fromUtf8(cash[0] != '0' ? "Dinheiro" : "Cartão")},
            {QStringLiteral("USUARIO"), QStringLiteral("JOAO")},
            {QStringLiteral("CODBARRAS"), QString::fromLatin1(code)},
            {QStringLiteral("NMPROD"), QString::fromUtf8(name)},
            {QStringLiteral("QTD"), quantity(qty)},
            {QStringLiteral("UNIDMED"), QStringLiteral("UN")},
            {QStringLiteral("VLPROD"), money(price)},
            {QStringLiteral("VLSUBTOTAL"), money(charged)},
            {QStringLiteral("PCT_ACRES"), money("0")},
            {QStringLiteral("VL_TOT_ACRES"), money("0")},
            {QStringLiteral("PCTDESC"), money("0")},
            {QStringLiteral("VL_TOT_DESC"), money("0")},
            {QStringLiteral("VLTOTALCOBRADO"), money(charged)},
            {QStringLiteral("VLPGDIN"), money(cash)},
            {QStringLiteral("VLPGCREDIARIO"), money("0")},
            {QStringLiteral("VLPGCARTAO"), money(card)}};
}

// Keeps page order; get_if yields null for items holding any other alternative, so those are
// skipped.
QList<TextItem> textItems(const LaidOutPage& page)
{
    QList<TextItem> out;
    for (const PageItem& item : page.items) {
        if (const auto* t = std::get_if<TextItem>(&item))
            out.append(*t);
    }
    return out;
}

QStringList texts(const LaidOutPage& page)
{
    QStringList out;
    for (const TextItem& t : textItems(page))
        out.append(t.text);
    return out;
}

// Only the first exact match in page order is returned.
std::optional<TextItem> findText(const LaidOutPage& page, const QString& text)
{
    for (const TextItem& t : textItems(page)) {
        if (t.text == text)
            return t;
    }
    return std::nullopt;
}

namespace {

// Texts share a line when their vertical centres differ by less than 1.0. A text must start
// strictly right of the anchor's left edge, which also leaves out the anchor, and empty texts are
// dropped. Matching is by coordinates, so anchor may point at a copy.
QStringList rightOfItem(const LaidOutPage& page, const TextItem* anchor)
{
    QList<TextItem> line;
    for (const TextItem& t : textItems(page)) {
        if (std::abs(t.rect.center().y() - anchor->rect.center().y()) < 1.0 && t.rect.left() > anchor->rect.left() &&
            !t.text.isEmpty())
            line.append(t);
    }
    std::sort(line.begin(), line.end(),
              [](const TextItem& a, const TextItem& b) { return a.rect.left() < b.rect.left(); });
    QStringList out;
    for (const TextItem& t : line)
        out.append(t.text);
    return out;
}

} // namespace

// Only the first occurrence of caption anchors; an absent caption gives an empty list.
QStringList rightOf(const LaidOutPage& page, const QString& caption)
{
    const auto anchor = findText(page, caption);
    return anchor ? rightOfItem(page, &*anchor) : QStringList();
}

// Every occurrence on every page anchors a line, in order; one with nothing to its right adds an
// empty string.
QStringList linesAfter(const LaidOutDocument& document, const QString& caption)
{
    QStringList out;
    for (const LaidOutPage& page : document.pages) {
        for (const TextItem& t : textItems(page)) {
            if (t.text == caption)
                out.append(rightOfItem(page, &t).join(QLatin1Char(' ')));
        }
    }
    return out;
}

QString valueAfter(const LaidOutPage& page, const QString& caption)
{
    const QStringList line = rightOf(page, caption);
    return line.isEmpty() ? QString() : line.first();
}

bool havePopplerTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

namespace {

// Waits up to 60 s, then returns whatever standard output was buffered, possibly nothing; standard
// error and the exit code are ignored.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

bool haveBarcodeScanner()
{
    return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

// The PNG is written next to the PDF; with -singlefile pdftoppm adds ".png" to the given root.
// zbarimg disables every symbology before enabling the requested one, and --raw prints one payload
// per line. Sorting removes any dependence on scan order.
QStringList scannedCodes(const QString& pdfPath, const QString& symbology)
{
    const QString png = pdfPath + QStringLiteral(".page1");
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-f"), QStringLiteral("1"),
         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdfPath, png});
    QStringList codes =
        run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                                        QStringLiteral("-S%1.enable").arg(symbology), png + QStringLiteral(".png")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    codes.sort();
    return codes;
}

QStringList scannedCode128(const QString& pdfPath) { return scannedCodes(pdfPath, QStringLiteral("code128")); }

// With "-" pdftotext writes to standard output and ends each page with a form feed, so the split
// leaves a blank last piece, which is removed.
QStringList pdfPages(const QString& pdfPath)
{
    QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    text.replace(QChar(0xFB01), QStringLiteral("fi")).replace(QChar(0xFB02), QStringLiteral("fl"));
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Sizes are printed as decimals and rounded, so "595.28 x 841.89 pts" becomes "595 x 842"; no
// match gives an empty string.
QString pdfPageSize(const QString& pdfPath)
{
    const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const auto m = size.match(run(QStringLiteral("pdfinfo"), {pdfPath}));
    if (!m.hasMatch())
        return {};
    return QStringLiteral("%1 x %2").arg(qRound(m.captured(1).toDouble())).arg(qRound(m.captured(2).toDouble()));
}

// The first line containing caption anywhere wins; no match gives an empty string.
QString lineWith(const QString& pageText, const QString& caption)
{
    for (const QString& line : pageText.split(QLatin1Char('\n'))) {
        if (line.contains(caption))
            return line.simplified();
    }
    return {};
}

} // namespace reports::probe
