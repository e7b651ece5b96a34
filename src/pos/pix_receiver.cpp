/*
 * Reads the shop's PIX receiver from the first company row, by CODEMP, and its linked bank
 * account, and builds a sale's static PIX code from it. The checks run in order: the company row,
 * the key, the name and city, and then the account. The first one that fails throws a warning
 * telling the operator what to fill in the company registry.
 */
#include "pos/pix_receiver.h"

#include "data/connection.h"
#include "data/statement.h"
#include "platform/operation_error.h"

namespace pos {

namespace {

platform::OperationError notSet(const QString& what)
{
    return {platform::MessageIcon::Warning, QStringLiteral("Atenção"),
            QStringLiteral("O PIX não está configurado: %1\r\nInforme-o no Cadastro do Estabelecimento.").arg(what)};
}

} // namespace

QString PixReceiver::code(core::Money amount, qint32 saleNumber) const
{
    // The text passed with each code is VENDA followed by the sale's number.
    return core::pix::payload(merchant, amount, QStringLiteral("VENDA%1").arg(saleNumber));
}

PixReceiver readPixReceiver(data::Connection& sales)
{
    data::Statement st(
        sales.readTransaction(),
        QStringLiteral("select first 1 e.PIX_TPCHAVE, e.PIX_CHAVE, e.PIX_NOME, e.PIX_CIDADE, e.PIX_ID_CONTA, "
                       "c.NM_BANCO, c.NR_CONTA, c.AGENCIA from EMPRESA e "
                       "left join CB c on c.ID_CONTA = e.PIX_ID_CONTA order by e.CODEMP"));
    st.execute();
    if (!st.next())
        throw notSet(QStringLiteral("a empresa não está cadastrada."));
    // An unknown key type leaves the key empty, so it is refused the same way as a missing key.
    const std::optional<core::pix::KeyType> type = core::pix::keyTypeFromName(st.value(0).toString());
    const QString key = type ? core::pix::normalisedKey(*type, st.value(1).toString()) : QString();
    if (key.isEmpty())
        throw notSet(QStringLiteral("falta a chave PIX."));
    PixReceiver r;
    // Name and city go through plainText with the payload's length limits before they are checked,
    // so text that plainText reduces to nothing counts as missing.
    r.merchant = {key, core::pix::plainText(st.value(2).toString(), core::pix::MaxNameLength),
                  core::pix::plainText(st.value(3).toString(), core::pix::MaxCityLength)};
    if (r.merchant.name.isEmpty() || r.merchant.city.isEmpty())
        throw notSet(QStringLiteral("faltam o nome e a cidade do recebedor."));
    // The left join gives a null bank name when PIX_ID_CONTA matches no CB row, including when it
    // is null.
    if (st.isNull(5))
        throw notSet(QStringLiteral("falta a conta bancária que recebe o PIX."));
    r.account = {st.value(4).toInt(), st.value(5).toString(), st.value(6).toString(), st.value(7).toString()};
    return r;
}

} // namespace pos
