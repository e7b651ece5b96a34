/*
 * Supplies the consignment search's column list and situation labels. It narrows a search
 * statement to pending or settled consignments by splicing one STATUS condition into the
 * statement's select, count and source texts.
 */
#include "purchasing/consignment_search.h"
#include "data/column_table.h"

namespace purchasing {

const QList<data::SearchColumn>& consignmentSearchColumns()
{
    // Built once by the lambda; the label prefixes 0 to 20 follow the order of the rows, which is
    // the position the search screen picks by.
    static const QList<data::SearchColumn> columns = [] {
        const char* list[][2] = {
            {"CODCAD", "0-Código da Consignação"},
            {"CODCLI", "1-Código do Consignatário"},
            {"NMCLI", "2-Nome do Consignatário"},
            {"TPCONSIG", "3-Tipo de Consignação"},
            {"TPCLIENTE", "4-Tipo de Cliente"},
            {"ENDERECO", "5-Endereço"},
            {"NUMERO", "6-Número"},
            {"CEP", "7-CEP"},
            {"COMPL", "8-Complemento"},
            {"BAIRRO", "9-Bairro"},
            {"UF", "10-UF"},
            {"CIDADE", "11-Cidade"},
            {"TEL", "12-Telefone"},
            {"CEL", "13-Celular"},
            {"FAX", "14-Fax"},
            {"SITE", "15-Site"},
            {"EMAIL", "16-Email"},
            {"USUARIO", "17-Usuário"},
            {"STATUS", "18-Situação"},
            {"DTCAD", "19-Data do Cadastro"},
            {"VENCIMENTO", "20-Vencimento"},
        };
        QList<data::SearchColumn> c;
        data::appendColumns(c, list);
        return c;
    }();
    return columns;
}

const QStringList& consignmentSituations()
{
    static const QStringList list{QStringLiteral("0-Pendente"), QStringLiteral("1-Finalizado"),
                                  QStringLiteral("2-Ignorar")};
    return list;
}

void narrowToSituation(data::SearchStatement& s, ConsignmentSituation situation)
{
    QString condition;
    switch (situation) {
    case ConsignmentSituation::Pending:
        // "is distinct from" also counts rows with a NULL STATUS as pending, which a plain <>
        // comparison would leave out.
        condition = QStringLiteral("STATUS is distinct from 'Finalizada'");
        break;
    case ConsignmentSituation::Settled:
        condition = QStringLiteral("STATUS = 'Finalizada'");
        break;
    // Any returns before touching the statement.
    case ConsignmentSituation::Any:
        return;
    }
    // The joint is chosen from source alone and applied to all three texts: " and " if source
    // already contains " where " with its spaces, else " where ".
    const QString joint =
        s.source.contains(QStringLiteral(" where ")) ? QStringLiteral(" and ") : QStringLiteral(" where ");
    // In select the condition goes before the last " order by ", so "select * from CONSIG order by
    // CODCAD" with Settled becomes "select * from CONSIG where STATUS = 'Finalizada' order by
    // CODCAD"; count and source get it at the end.
    const qsizetype at = s.select.lastIndexOf(QStringLiteral(" order by "));
    const QString more = joint + condition;
    s.select = at < 0 ? s.select + more : s.select.left(at) + more + s.select.mid(at);
    s.count += more;
    s.source += more;
}

} // namespace purchasing
