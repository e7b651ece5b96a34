/*
 * Keeps the receipt draft's customer, totals choice and line lists in the sale's INI file, and
 * reads them back into a draft. Each line list is joined with line breaks, encoded as UTF-8 and
 * then percent-encoded into a single value, so reading gives back the same lines. When a key is
 * missing, reading leaves the customer and totals as they were. The lists are always replaced by
 * what is read, and an empty value gives an empty list.
 */
#include "pos/kept_receipt_draft.h"

#include "platform/ini_file.h"
#include "platform/install_root.h"
#include "platform/operation_error.h"

namespace pos {

namespace {

const QString SaleSection = QStringLiteral("VENDA");
const QString ReceiptSection = QStringLiteral("CUPOM");

// INI values lose their outer spaces and line breaks: the lines are kept
// percent-encoded, one value per list.
QString encoded(const QStringList& lines)
{
    // Percent-encoding turns line breaks, spaces and non-ASCII bytes into escapes, so the value is
    // plain Latin-1 and survives the INI file. An empty list gives an empty value.
    return QString::fromLatin1(lines.join(QLatin1Char('\n')).toUtf8().toPercentEncoding());
}

QStringList decoded(const QString& value)
{
    // Without this check, an empty value would split into one empty line instead of no lines.
    if (value.isEmpty())
        return {};
    return QString::fromUtf8(QByteArray::fromPercentEncoding(value.toLatin1())).split(QLatin1Char('\n'));
}

} // namespace

void keepReceiptDraft(const platform::InstallRoot& root, const ReceiptDraft& draft)
{
    platform::IniFile ini(root.nrVendaIni());
    ini.writeString(SaleSection, QStringLiteral("CLIENTE"), draft.customer);
    ini.writeInt(ReceiptSection, QStringLiteral("TOTAIS"), int(draft.totals));
    ini.writeString(ReceiptSection, QStringLiteral("PAGAMENTO"), encoded(draft.payments));
    ini.writeString(ReceiptSection, QStringLiteral("PARCELAS"), encoded(draft.plans));
    ini.writeString(ReceiptSection, QStringLiteral("MENSAGEM"), encoded(draft.message));
    QString why;
    if (!ini.save(&why))
        throw platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("Não foi possível gravar %1:\r\n%2").arg(root.nrVendaIni(), why));
}

void readKeptReceiptDraft(const platform::InstallRoot& root, ReceiptDraft& draft)
{
    const platform::IniFile ini(root.nrVendaIni());
    draft.customer = ini.readString(SaleSection, QStringLiteral("CLIENTE"), draft.customer);
    const int totals = ini.readInt(ReceiptSection, QStringLiteral("TOTAIS"), int(draft.totals));
    // A stored number outside None..SaleDiscount is ignored, and the draft keeps its current
    // totals choice.
    if (totals >= int(ReceiptDraft::Totals::None) && totals <= int(ReceiptDraft::Totals::SaleDiscount))
        draft.totals = ReceiptDraft::Totals(totals);
    draft.payments = decoded(ini.readString(ReceiptSection, QStringLiteral("PAGAMENTO")));
    draft.plans = decoded(ini.readString(ReceiptSection, QStringLiteral("PARCELAS")));
    draft.message = decoded(ini.readString(ReceiptSection, QStringLiteral("MENSAGEM")));
}

} // namespace pos
