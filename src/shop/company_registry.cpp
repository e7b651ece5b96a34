/*
 * Reads and saves the company record in EMPRESA, taking the row with the lowest CODEMP, and lists
 * the bank accounts in CB that its PIX can be paid into. The select list, the values bound on
 * insert and update, and the order in which a row is read back all follow companyTextColumns, then
 * IMAGEM, then the five PIX columns, so these must stay in step. Saving needs an administrative
 * group. It checks and normalises the record in place, then inserts a new row or updates the
 * existing one.
 */
#include "shop/company_registry.h"

#include "core/cnpj.h"
#include "core/pix_payload.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "users/user_groups.h"

namespace shop {

namespace {

// The text columns, then the picture.
QString columnList()
{
    QStringList names;
    for (const CompanyTextColumn& c : companyTextColumns())
        names << QString::fromLatin1(c.column);
    // The insert binds 23 values: CODEMP and DTCAD, the 15 text columns, the picture and the five
    // PIX columns.
    return names.join(QStringLiteral(", ")) +
           QStringLiteral(", IMAGEM, PIX_TPCHAVE, PIX_CHAVE, PIX_NOME, PIX_CIDADE, PIX_ID_CONTA");
}

QVariant textOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Text that is empty after trimming is stored as a typed null, not an empty string.
    return trimmed.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(trimmed);
}

QVariantList values(const CompanyRecord& r)
{
    QVariantList list;
    for (const CompanyTextColumn& c : companyTextColumns())
        list << textOrNull(r.*c.member);
    // An empty picture becomes a null blob, and an account of zero or less becomes a null integer.
    list << (r.picture.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(r.picture));
    list << textOrNull(r.pixKeyType) << textOrNull(r.pixKey) << textOrNull(r.pixName) << textOrNull(r.pixCity)
         << (r.pixAccount > 0 ? QVariant(r.pixAccount) : QVariant(QMetaType(QMetaType::Int)));
    return list;
}

platform::OperationError pixWarning(const QString& text)
{
    return {platform::MessageIcon::Warning, QStringLiteral("Atenção"), text};
}

// Without a key the shop takes no PIX and the other PIX fields are dropped.
void checkPix(data::Connection& server, CompanyRecord& r)
{
    if (r.pixKey.trimmed().isEmpty()) {
        r.pixKeyType.clear();
        r.pixKey.clear();
        r.pixName.clear();
        r.pixCity.clear();
        r.pixAccount = 0;
        return;
    }
    // The type must name a known key type before the key is checked against it and normalised;
    // name and city are cut to their limits and must still be non-empty afterwards.
    const std::optional<core::pix::KeyType> type = core::pix::keyTypeFromName(r.pixKeyType);
    if (!type)
        throw pixWarning(QStringLiteral("Informe o tipo da chave PIX."));
    const QString error = core::pix::keyError(*type, r.pixKey);
    if (!error.isEmpty())
        throw pixWarning(error);
    r.pixKey = core::pix::normalisedKey(*type, r.pixKey);
    r.pixName = core::pix::plainText(r.pixName, core::pix::MaxNameLength);
    r.pixCity = core::pix::plainText(r.pixCity, core::pix::MaxCityLength);
    if (r.pixName.isEmpty() || r.pixCity.isEmpty())
        throw pixWarning(QStringLiteral("Informe o nome e a cidade do recebedor do PIX."));
    // The account must be positive and must still have a row in CB.
    if (r.pixAccount <= 0 ||
        !server.queryValue(QStringLiteral("select 1 from CB where ID_CONTA = ?"), {r.pixAccount}).isValid())
        throw pixWarning(QStringLiteral("Informe a conta bancária que recebe o PIX."));
}

} // namespace

const std::vector<CompanyTextColumn>& companyTextColumns()
{
    // The order of these entries sets the column order for the select, the insert and the bound
    // values; the update statement repeats these names by hand in the same order.
    static const std::vector<CompanyTextColumn> columns{
        {"NMFANT", &CompanyRecord::tradeName}, {"RZSOC", &CompanyRecord::legalName},
        {"CNPJ", &CompanyRecord::cnpj},        {"IE", &CompanyRecord::stateRegistration},
        {"ENDERECO", &CompanyRecord::street},  {"NUMERO", &CompanyRecord::number},
        {"CEP", &CompanyRecord::postalCode},   {"COMPL", &CompanyRecord::complement},
        {"BAIRRO", &CompanyRecord::district},  {"UF", &CompanyRecord::state},
        {"CIDADE", &CompanyRecord::city},      {"TEL", &CompanyRecord::phone},
        {"FAX", &CompanyRecord::fax},          {"SITE", &CompanyRecord::site},
        {"EMAIL", &CompanyRecord::email},
    };
    return columns;
}

CompanyRegistry::CompanyRegistry(data::Connection& server, const platform::Session& session)
    : m_server(server), m_session(session)
{
}

void CompanyRegistry::requireAdministration() const { users::requireAdministrativeGroup(m_session.userGroup()); }

std::optional<CompanyRecord> CompanyRegistry::read()
{
    // Returns nothing when EMPRESA has no rows.
    data::Statement row(
        m_server.readTransaction(),
        QStringLiteral("select first 1 CODEMP, DTCAD, %1 from EMPRESA order by CODEMP").arg(columnList()));
    row.execute();
    if (!row.next())
        return std::nullopt;
    CompanyRecord r;
    r.code = row.value(0).toLongLong();
    r.registered = row.value(1).toDateTime();
    // Values are read from index 2, after CODEMP and DTCAD, in the same order columnList builds.
    int i = 2;
    for (const CompanyTextColumn& c : companyTextColumns())
        r.*c.member = row.value(i++).toString();
    r.picture = row.value(i++).toByteArray();
    r.pixKeyType = row.value(i++).toString();
    r.pixKey = row.value(i++).toString();
    r.pixName = row.value(i++).toString();
    r.pixCity = row.value(i++).toString();
    // A null account reads as 0.
    r.pixAccount = row.value(i).toInt();
    // Rows written before the number was kept as digits only.
    r.cnpj = core::cnpj::digitsOf(r.cnpj);
    return r;
}

CompanySave CompanyRegistry::save(CompanyRecord& record, const QDateTime& now)
{
    using platform::MessageIcon;
    // Checks the group before any validation. The record is changed in place (CNPJ reduced to
    // digits, PIX fields normalised, site and email lowercased) even when a later step throws.
    requireAdministration();
    if (record.tradeName.trimmed().isEmpty())
        throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                                       QStringLiteral("Informe o nome fantasia!"));
    record.cnpj = core::cnpj::digitsOf(record.cnpj);
    if (!record.cnpj.isEmpty() && !core::cnpj::isValid(record.cnpj))
        throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                                       QStringLiteral("CNPJ inválido!"));
    checkPix(m_server, record);
    record.site = record.site.toLower();
    record.email = record.email.toLower();

    // A record with no code is new: it gets a key from nextKey, keeps its own registration date
    // when valid and otherwise uses now, and takes both back only after the insert succeeds.
    if (!record.code) {
        const qint64 code = m_server.nextKey(QStringLiteral("EMPRESA"));
        const QDateTime registered = record.registered.isValid() ? record.registered : now;
        m_server.execute(QStringLiteral("insert into EMPRESA (CODEMP, DTCAD, %1) "
                                        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                             .arg(columnList()),
                         QVariantList{code, registered} + values(record));
        record.code = code;
        record.registered = registered;
        return CompanySave::Registered;
    }
    // Binds the SET values in companyTextColumns order, then now, which fills DTCAD only when it
    // is null, then the code.
    const qint64 changed = m_server.execute(
        QStringLiteral("update EMPRESA set NMFANT = ?, RZSOC = ?, CNPJ = ?, IE = ?, ENDERECO = ?, NUMERO = ?, CEP = ?, "
                       "COMPL = ?, BAIRRO = ?, UF = ?, CIDADE = ?, TEL = ?, FAX = ?, SITE = ?, EMAIL = ?, IMAGEM = ?, "
                       "PIX_TPCHAVE = ?, PIX_CHAVE = ?, PIX_NOME = ?, PIX_CIDADE = ?, PIX_ID_CONTA = ?, "
                       "DTCAD = coalesce(DTCAD, ?) where CODEMP = ?"),
        values(record) + QVariantList{now, *record.code});
    // No row changed means the row with this code is gone.
    if (changed != 1)
        throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("O cadastro da empresa foi excluído por outro terminal."));
    return CompanySave::Changed;
}

std::vector<CompanyBankAccount> CompanyRegistry::bankAccounts()
{
    std::vector<CompanyBankAccount> accounts;
    data::Statement st(
        m_server.readTransaction(),
        QStringLiteral("select ID_CONTA, NM_BANCO, AGENCIA, NR_CONTA from CB order by NM_BANCO, NR_CONTA"));
    st.execute();
    while (st.next())
        accounts.push_back(
            {st.value(0).toInt(), QStringLiteral("%1 - Ag. %2 - C/C %3")
                                      .arg(st.value(1).toString().trimmed(), st.value(2).toString().trimmed(),
                                           st.value(3).toString().trimmed())});
    return accounts;
}

bool CompanyRegistry::cashRegistersExist()
{
    // True when at least one cash register row exists.
    return m_server.queryValue(QStringLiteral("select first 1 1 from CADCAIXAS")).isValid();
}

} // namespace shop
