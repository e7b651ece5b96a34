#include "pos/sale_note.h"

#include "data/connection.h"
#include "data/statement.h"
#include "platform/operation_error.h"
#include "reports/company_reader.h"
#include "reports/layouts/sale_note_report.h"
#include "reports/memory_rows.h"
#include "reports/report_layouter.h"

namespace pos {

reports::LaidOutDocument saleNoteDocument(data::Connection& connection, SaleNoteSource source, qint32 saleNumber)
{
    static const QStringList columns{
        QStringLiteral("NRVENDA"),     QStringLiteral("USUARIO"), QStringLiteral("TPPGTO"),     QStringLiteral("DTCAD"),
        QStringLiteral("CODBARRAS"),   QStringLiteral("NMPROD"),  QStringLiteral("VLPROD"),     QStringLiteral("QTD"),
        QStringLiteral("UNIDMED"),     QStringLiteral("VLSUBTOTAL"), QStringLiteral("PCTDESC"), QStringLiteral("VL_TOT_DESC"),
        QStringLiteral("VLTOTALCOBRADO"),
    };
    reports::MemoryRows rows;
    {
        data::Statement st(connection.readTransaction(), QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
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
    reports::Report report = reports::layouts::saleNoteReport();
    if (source == SaleNoteSource::Terminal)
        report.name = QStringLiteral("pprCFA4Off");
    reports::ReportInputs inputs;
    inputs.company = reports::readCompanyHeader(connection);
    return reports::layOutReport(report, rows, inputs);
}

} // namespace pos
