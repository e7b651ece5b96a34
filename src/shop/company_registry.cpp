#include "shop/company_registry.h"

#include "core/cnpj.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/operation_error.h"

namespace shop {

namespace {

const QString Columns = QStringLiteral(
    "NMFANT, RZSOC, CNPJ, IE, ENDERECO, NUMERO, CEP, COMPL, BAIRRO, UF, CIDADE, TEL, FAX, SITE, EMAIL, IMAGEM");

QVariant textOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(trimmed);
}

QVariantList values(const CompanyRecord& r)
{
    QVariantList list;
    for (const QString* text : {&r.tradeName, &r.legalName, &r.cnpj, &r.stateRegistration, &r.street, &r.number,
                                &r.postalCode, &r.complement, &r.district, &r.state, &r.city, &r.phone, &r.fax,
                                &r.site, &r.email})
        list << textOrNull(*text);
    list << (r.picture.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(r.picture));
    return list;
}

} // namespace

CompanyRegistry::CompanyRegistry(data::Connection& server)
    : m_server(server)
{
}

std::optional<CompanyRecord> CompanyRegistry::read()
{
    data::Statement row(m_server.readTransaction(),
                        QStringLiteral("select first 1 CODEMP, DTCAD, %1 from EMPRESA order by CODEMP").arg(Columns));
    row.execute();
    if (!row.next())
        return std::nullopt;
    CompanyRecord r;
    r.code = row.value(0).toLongLong();
    r.registered = row.value(1).toDateTime();
    int i = 2;
    for (QString* text : {&r.tradeName, &r.legalName, &r.cnpj, &r.stateRegistration, &r.street, &r.number,
                          &r.postalCode, &r.complement, &r.district, &r.state, &r.city, &r.phone, &r.fax, &r.site,
                          &r.email})
        *text = row.value(i++).toString();
    r.picture = row.value(i).toByteArray();
    // Rows written before the number was kept as digits only.
    r.cnpj = core::cnpj::digitsOf(r.cnpj);
    return r;
}

CompanySave CompanyRegistry::save(CompanyRecord& record, const QDateTime& now)
{
    using platform::MessageIcon;
    if (record.tradeName.trimmed().isEmpty())
        throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                                       QStringLiteral("Informe o nome fantasia!"));
    record.cnpj = core::cnpj::digitsOf(record.cnpj);
    if (!record.cnpj.isEmpty() && !core::cnpj::isValid(record.cnpj))
        throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Atenção"), QStringLiteral("CNPJ inválido!"));
    record.site = record.site.toLower();
    record.email = record.email.toLower();

    if (!record.code) {
        const qint64 code = m_server.nextKey(QStringLiteral("EMPRESA"));
        const QDateTime registered = record.registered.isValid() ? record.registered : now;
        m_server.execute(QStringLiteral("insert into EMPRESA (CODEMP, DTCAD, %1) "
                                        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                             .arg(Columns),
                         QVariantList{code, registered} + values(record));
        record.code = code;
        record.registered = registered;
        return CompanySave::Registered;
    }
    const qint64 changed = m_server.execute(
        QStringLiteral("update EMPRESA set NMFANT = ?, RZSOC = ?, CNPJ = ?, IE = ?, ENDERECO = ?, NUMERO = ?, CEP = ?, "
                       "COMPL = ?, BAIRRO = ?, UF = ?, CIDADE = ?, TEL = ?, FAX = ?, SITE = ?, EMAIL = ?, IMAGEM = ?, "
                       "DTCAD = coalesce(DTCAD, ?) where CODEMP = ?"),
        values(record) + QVariantList{now, *record.code});
    if (changed != 1)
        throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("O cadastro da empresa foi excluído por outro terminal."));
    return CompanySave::Changed;
}

bool CompanyRegistry::cashRegistersExist()
{
    return m_server.queryValue(QStringLiteral("select first 1 1 from CADCAIXAS")).isValid();
}

} // namespace shop
