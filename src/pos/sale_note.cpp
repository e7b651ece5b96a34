#include "pos/sale_note.h"

#include "data/connection.h"
#include "data/statement.h"
#include "platform/operation_error.h"
#include "reports/company_reader.h"
#include "reports/layouts/sale_note_report.h"
#include "reports/memory_rows.h"
#include "reports/report_layouter.h"

namespace pos {

namespace {

// When the sale's instalments fall due, per plan (credit first, then card):
// the first due date and, with more than one instalment, the interval.
QStringList instalmentNotes(data::Connection& connection, qint32 saleNumber)
{
    data::Statement st(connection.readTransaction(),
                       QStringLiteral("select DESCRCAR, DTVENC from CAR where TPDOC = 'Nº da Venda' and NRDOC = ? "
                                      "and DESCRCAR in ('VENDA CREDIÁRIO', 'VENDA CARTÃO') and SITCAR <> 'CANCELADA' "
                                      "order by DESCRCAR desc, NRPARC"));
    st.bind(0, QString::number(saleNumber));
    st.execute();
    QList<QPair<QString, QList<QDate>>> plans;
    while (st.next()) {
        const QString plan = st.value(0).toString();
        if (plans.isEmpty() || plans.last().first != plan)
            plans.append({plan, {}});
        plans.last().second.append(st.value(1).toDate());
    }
    QStringList notes;
    for (const auto& [plan, dues] : plans) {
        notes << QStringLiteral("A 1ª parcela vencerá em %1.").arg(dues.first().toString(QStringLiteral("dd/MM/yyyy")));
        if (dues.size() > 1)
            notes << QStringLiteral("As demais parcelas vencerão a cada %1 dia(s).").arg(dues[0].daysTo(dues[1]));
    }
    return notes;
}

} // namespace

reports::LaidOutDocument saleNoteDocument(data::Connection& connection, SaleNoteSource source, qint32 saleNumber)
{
    static const QStringList columns{
        QStringLiteral("NRVENDA"),        QStringLiteral("USUARIO"),   QStringLiteral("TPPGTO"),
        QStringLiteral("DTCAD"),          QStringLiteral("CODBARRAS"), QStringLiteral("NMPROD"),
        QStringLiteral("VLPROD"),         QStringLiteral("QTD"),       QStringLiteral("UNIDMED"),
        QStringLiteral("VLSUBTOTAL"),     QStringLiteral("PCTDESC"),   QStringLiteral("VL_TOT_DESC"),
        QStringLiteral("VLTOTALCOBRADO"),
    };
    reports::MemoryRows rows;
    {
        data::Statement st(connection.readTransaction(),
                           QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                               QStringLiteral(" from VENDAS where NRVENDA = ? order by NRCAD"));
        st.bind(0, saleNumber);
        st.execute();
        while (st.next()) {
            QVariantHash row;
            for (int i = 0; i < columns.size(); ++i)
                row.insert(columns[i], st.value(i));
            rows.append(row);
        }
    }
    if (rows.rowCount() == 0)
        throw platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("Venda Nº %1 não localizada!").arg(saleNumber));
    reports::Report report = reports::layouts::saleNoteReport(instalmentNotes(connection, saleNumber));
    if (source == SaleNoteSource::Terminal)
        report.name = QStringLiteral("pprCFA4Off");
    reports::ReportInputs inputs;
    inputs.company = reports::readCompanyHeader(connection);
    return reports::layOutReport(report, rows, inputs);
}

} // namespace pos
