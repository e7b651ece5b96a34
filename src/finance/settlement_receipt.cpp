/*
 * Builds the settlement receipt as a list of fixed-width text lines. It starts with a centred
 * heading, then for each receivable code reads that CAR row fresh in a read transaction and prints
 * its figures, then prints the three running sums and the print time. A code with no row is
 * skipped and adds nothing. A customer header is written whenever the customer code differs from
 * the previous printed row's, so adjacent receivables of one customer share a header, and
 * interleaved customers repeat theirs.
 */
#include "finance/settlement_receipt.h"

#include "core/money.h"
#include "core/ptbr.h"
#include "core/text_lines.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/values.h"

namespace finance {

namespace {

using core::Money;
using core::text::DocumentWidth;

// "CAPTION" on the left, the value on the right of a 42-column line.
QString line(const QString& caption, const QString& value)
{
    // The value is right-aligned in the width left after the caption, so the pair fills the line;
    // e.g. the 15-character "CÓDIGO DA CONTA" on a 42-column line leaves 27 columns for the code.
    return caption + core::text::rightAlign(value, DocumentWidth - int(caption.size()));
}

// Only the printed figure is rounded to two decimals; the sums below add the unrounded values.
QString amount(Money m) { return core::ptbr::money(m.roundedTo2()); }

} // namespace

QStringList settlementReceipt(data::Connection& server, const QList<qint64>& receivables, const QDateTime& printedAt)
{
    QStringList lines{core::text::centre(QStringLiteral("COMPROVANTE DE QUITAÇÃO")),
                      core::text::centre(QStringLiteral("TOTAL/PARCIAL DE DÉBITOS")), core::text::rule()};
    // Running totals over every receivable found, printed at the foot of the receipt.
    Money charged;
    Money paid;
    Money due;
    // Empty until the first row is found, so the first printed row always gets a customer header.
    std::optional<QVariant> customer;
    for (const qint64 code : receivables) {
        data::Statement st(
            server.readTransaction(),
            QStringLiteral("select CODCLI, NMCLI, DESCRCAR, TPDOC, NRDOC, NRPARC, QTDPARC, VLCOBRADO, VLPG, "
                           "SLDDEV, SITCAR, DTVENC, DTPGTO, CODLANCCAIXA from CAR where CODCAR = ?"));
        st.bindAll({code});
        st.execute();
        if (!st.next())
            continue;
        // Compared as QVariant with the previous row's CODCLI; the header repeats only when the
        // customer code changes.
        if (!customer || *customer != st.value(0)) {
            customer = st.value(0);
            lines << line(QStringLiteral("CÓDIGO DO CLIENTE:"), st.value(0).toString())
                  << QStringLiteral("NOME DO CLIENTE: ") + st.value(1).toString().trimmed() << core::text::rule();
        }
        const Money rowCharged = data::moneyOf(st.value(7));
        const Money rowPaid = data::moneyOf(st.value(8));
        const Money rowDue = data::moneyOf(st.value(9));
        charged += rowCharged;
        paid += rowPaid;
        due += rowDue;
        lines << line(QStringLiteral("CÓDIGO DA CONTA"), QString::number(code))
              << line(QStringLiteral("HISTÓRICO"), st.value(2).toString().trimmed().left(30))
              << line(QStringLiteral("DOCUMENTO"),
                      (st.value(3).toString().trimmed() + QStringLiteral("  ") + st.value(4).toString().trimmed())
                          .left(30))
              << line(QStringLiteral("PARCELA"),
                      st.value(5).toString() + QStringLiteral(" / ") + st.value(6).toString())
              << line(QStringLiteral("VALOR COBRADO"), amount(rowCharged))
              << line(QStringLiteral("TOTAL PAGO"), amount(rowPaid))
              << line(QStringLiteral("SALDO DEVEDOR"), amount(rowDue))
              << line(QStringLiteral("SITUAÇÃO DA CONTA"), st.value(10).toString().trimmed())
              << line(QStringLiteral("VENCIMENTO"), core::ptbr::date(st.value(11).toDate()))
              << line(QStringLiteral("PAGO EM"), st.isNull(12) ? QString() : core::ptbr::date(st.value(12).toDate()));
        // The settlement trail may be long: it wraps under its caption.
        const QString trail = st.value(13).toString().trimmed();
        lines << QStringLiteral("LCTO DO CAIXA");
        // Cut into DocumentWidth-column slices, each right-aligned; e.g. a 90-character trail
        // gives lines of 42, 42 and 6 characters, the last pushed to the right edge. An empty
        // trail leaves only the caption line.
        for (int at = 0; at < trail.size(); at += DocumentWidth)
            lines << core::text::rightAlign(trail.mid(at, DocumentWidth), DocumentWidth);
        lines << core::text::rule();
    }
    // The sums cover only the receivables actually found, since missing codes were skipped before
    // adding.
    lines << line(QStringLiteral("SOMA DOS VALORES COBRADOS"), amount(charged))
          << line(QStringLiteral("SOMA DOS VALORES PAGOS"), amount(paid))
          << line(QStringLiteral("SOMA DOS SALDOS DEVEDORES"), amount(due)) << core::text::rule()
          << core::text::centre(core::ptbr::dateTime(printedAt));
    return lines;
}

} // namespace finance
