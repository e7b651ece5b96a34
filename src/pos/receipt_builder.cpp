/*
 * Builds the lines of the non-fiscal text receipt from plain values: the shop from the first
 * EMPRESA row, the header, each item's block, the totals blocks, the message and a recorded sale's
 * reprint. The functions only join text, laying it out with fixed captions and the alignment
 * helpers. reprint and recordedBody share recordedPayments, so the recorded forms use one totals
 * and payments layout.
 */
#include "pos/receipt_builder.h"

#include "core/cnpj.h"
#include "core/ptbr.h"
#include "core/text_lines.h"
#include "data/connection.h"
#include "data/statement.h"
#include "pos/recorded_sale.h"

namespace pos {

using core::text::padRight;
using core::text::rightAlign;
using core::text::rule;

// Takes the row with the lowest CODEMP; with no row every field is empty and the header still
// builds, with blank values.
ReceiptCompany readReceiptCompany(data::Connection& connection)
{
    data::Statement st(
        connection.readTransaction(),
        QStringLiteral("select first 1 NMFANT, ENDERECO, NUMERO, BAIRRO, CNPJ, IE, TEL from EMPRESA order by CODEMP"));
    st.execute();
    if (!st.next())
        return {};
    return {st.value(0).toString(), st.value(1).toString(), st.value(2).toString(), st.value(3).toString(),
            st.value(4).toString(), st.value(5).toString(), st.value(6).toString()};
}

namespace receipt {

namespace {

// plain prints money without digit grouping, for the item columns; grouped is used in the totals
// blocks.
QString plain(core::Money m) { return core::ptbr::money(m, core::ptbr::Grouping::None); }
QString grouped(core::Money m) { return core::ptbr::money(m); }

// Aligned only when the text's length lies in the range the layout allows.
QString alignWithin(const QString& s, int width, int minLength, int maxLength)
{
    // Outside the range the text is left unpadded, e.g. a 10-character subtotal with the range 4
    // to 9 widens the line.
    return s.size() >= minLength && s.size() <= maxLength ? rightAlign(s, width) : s;
}

// The CNPJ as the A4 reports print it; its line is shortened to fit the roll
// (the longest stored CNPJ and I.E. fit the short form).
QString taxLine(const ReceiptCompany& c)
{
    const QString number = core::cnpj::formatted(core::cnpj::digitsOf(c.cnpj));
    const QString line = QStringLiteral("CNPJ: ") + number + QStringLiteral("  I.E: ") + c.stateRegistration;
    // The spaced form is kept when it fits the document width; otherwise the captions are
    // compacted.
    if (line.size() <= core::text::DocumentWidth)
        return line;
    return QStringLiteral("CNPJ:") + number + QStringLiteral(" IE:") + c.stateRegistration;
}

QStringList companyLines(const ReceiptCompany& c)
{
    // Five lines: name, address, tax line, phone and the title centred in 29 columns.
    return {c.fantasyName, c.address + QStringLiteral(", ") + c.number + QStringLiteral("-") + c.district, taxLine(c),
            QStringLiteral("Tel.: ") + c.phone, core::text::centre(QStringLiteral("CUPOM NÃO FISCAL"), 29)};
}

QString copyMark() { return core::text::centre(QStringLiteral("2a Via"), 41); }

} // namespace

QStringList header(const ReceiptCompany& c, const QString& saleNumber, const QString& started, const QString& customer,
                   bool copy)
{
    // Five company lines, the optional copy mark, then six sale lines.
    return companyLines(c) + (copy ? QStringList{copyMark()} : QStringList{}) +
           QStringList{QStringLiteral("VENDA Nº: ") + saleNumber + QLatin1Char(' ') + started,
                       QStringLiteral("CLIENTE: ") + customer,
                       rule(),
                       QStringLiteral("ITEM  CÓDIGO       DESCRIÇÃO"),
                       QStringLiteral("       QTD.UN.VL UNI(R$) DESC VL ITEM(R$)"),
                       rule()};
}

QStringList itemBlock(int itemNumber, const SaleItem& item, bool withDiscount)
{
    QStringList lines;
    // A number below 1 leaves out the number line. The number is zero-padded to three digits, a
    // missing barcode leaves only the spaces, and the name is cut to 23 characters.
    if (itemNumber >= 1)
        lines << QStringLiteral("%1").arg(itemNumber, 3, 10, QLatin1Char('0')) + QStringLiteral("   ") +
                     (item.barcode.isEmpty() ? QString() : padRight(item.barcode, 13)) + QLatin1Char(' ') +
                     item.name.left(23);
    const QString qty = core::ptbr::quantity(item.quantity, core::ptbr::Grouping::None);
    const QString price = plain(item.unitPrice);
    const QString sub = plain(item.subtotal);
    // Each value is aligned only when its length fits its column, e.g. a price "12,50" is padded
    // to 14 columns; an oversized value is printed as is and shifts the rest of the line.
    lines << alignWithin(qty, 12, 1, 8) + QStringLiteral(" x ") +
                 (price.size() >= 4 && price.size() <= 8 ? padRight(price, 14) : price) + QStringLiteral("I1") +
                 alignWithin(sub, 9, 4, 9);
    // A zero or negative discount prints no discount line, even with withDiscount.
    if (withDiscount && item.totalDiscount.units() > 0) {
        const QString discount = plain(item.totalDiscount);
        const QString total = plain(item.total);
        lines << QStringLiteral("desconto") +
                     (discount.size() >= 4 && discount.size() <= 8 ? rightAlign(QLatin1Char('-') + discount, 15)
                                                                   : discount) +
                     alignWithin(total, 17, 4, 10);
    }
    return lines;
}

QStringList items(const QList<SaleItem>& all)
{
    QStringList lines;
    for (int i = 0; i < all.size(); ++i)
        lines << itemBlock(i + 1, all.at(i));
    return lines;
}

QStringList itemsWithoutDiscount(const QList<SaleItem>& all)
{
    QStringList lines;
    for (int i = 0; i < all.size(); ++i)
        lines << itemBlock(i + 1, all.at(i), false);
    return lines;
}

// The discount is always 0,00, and the subtotal and total are the same amount.
QStringList provisionalTotals(core::Money total)
{
    return {rule(), QStringLiteral("Sub Total.................:") + rightAlign(grouped(total), 15),
            QStringLiteral("Desconto..................:") + rightAlign(QStringLiteral("0,00"), 15),
            QStringLiteral("Total.....................:") + rightAlign(grouped(total), 15)};
}

QStringList totals(core::Money subtotal, core::Money discount, core::Money total)
{
    return {rule(), QStringLiteral("Sub Total.................:") + rightAlign(grouped(subtotal), 15),
            QStringLiteral("Desconto..................:") + rightAlign(grouped(discount), 15),
            QString(27, QLatin1Char(' ')) + rule(15),
            QStringLiteral("Total.....................:") + rightAlign(grouped(total), 15)};
}

QStringList message(const QString& text)
{
    QString normalised = text;
    // CRLF becomes LF before lone CRs are converted, so a CRLF ending splits once instead of
    // adding an empty line.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return QStringList{rule()} + normalised.split(QLatin1Char('\n'));
}

QStringList reprint(const ReceiptCompany& company, const RecordedSale& sale)
{
    // The header is built here instead of by header(): number, date and time come from the
    // recorded sale, the customer is code-name only when identified, and the column headings are
    // spaced differently.
    QStringList lines = companyLines(company);
    lines << copyMark()
          << QStringLiteral("VENDA Nº: ") + QString::number(sale.number) + QLatin1Char(' ') +
                 core::ptbr::date(sale.date) + QLatin1Char(' ') + core::ptbr::time(sale.time)
          << QStringLiteral("CLIENTE: ") + (sale.customer.identified() ? QString::number(sale.customer.code) +
                                                                             QLatin1Char('-') + sale.customer.name
                                                                       : QString())
          << rule() << QStringLiteral("ITEM  CÓDIGO           DESCRIÇÃO")
          << QStringLiteral("      QTD.UN.VL UNI(R$) DESC VL ITEM(R$)") << rule();
    return lines + recordedBody(sale);
}

QStringList recordedBody(const RecordedSale& sale) { return items(sale.items) + recordedPayments(sale); }

QStringList recordedPayments(const RecordedSale& sale)
{
    QStringList lines;
    // The captions are two dots shorter than in totals(), and the short rule is indented to match.
    lines << rule() << QStringLiteral("Sub Total...............:") + rightAlign(grouped(sale.subtotal), 15)
          << QStringLiteral("Desconto................:") + rightAlign(grouped(sale.discount), 15)
          << QString(25, QLatin1Char(' ')) + rule(15)
          << QStringLiteral("Total...................:") + rightAlign(grouped(sale.total), 15) << rule()
          << QStringLiteral("            FORMA DE PAGAMENTO            ") << rule();
    // Fixed order: cash, credit, credit card, debit card, PIX; the cards come from the sale
    // itself, the rest from its split.
    const QList<std::pair<QString, core::Money>> payments{
        {QStringLiteral("Dinheiro................:"), sale.split.cash},
        {QStringLiteral("A Prazo.................:"), sale.split.credit},
        {QStringLiteral("Cartao de Credito.......:"), sale.creditCard},
        {QStringLiteral("Cartao de Debito........:"), sale.debitCard},
        {QStringLiteral("PIX.....................:"), sale.split.pix},
    };
    // Only positive amounts print a line.
    for (const auto& [caption, amount] : payments)
        if (amount.units() > 0)
            lines << caption + rightAlign(grouped(amount), 15);
    return lines;
}

} // namespace receipt
} // namespace pos
