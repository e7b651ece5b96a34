/*
 * Customer search built on SearchScreen. searchLayout supplies the 16 search columns, the match
 * options and the 19 grid columns, and the constructor adds a credit footer below the grid. A
 * double click on a row fills the footer from that row's credit columns. It also fills it from
 * openReceivables on the dataset's connection, evaluated at m_today. Printing shows the customer
 * report over the dataset through the outputs' viewer.
 */
#include "catalogue/ui/tfloccliente.h"

#include "catalogue/customer_checks.h"
#include "core/ptbr.h"
#include "data/column_table.h"
#include "data/values.h"
#include "reports/layouts/customer_report.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace catalogue {

namespace {

forms::SearchScreenLayout searchLayout()
{
    using data::MatchOption;
    forms::SearchScreenLayout l;
    const char* columns[][2] = {
        {"CODCLI", "0-Código do Cliente"},
        {"CODBARRAS", "1-Código de Barras"},
        {"NMCLI", "2-Nome do Cliente"},
        {"RG", "3-RG"},
        {"CPF", "4-CPF"},
        {"ENDERECO", "5-Endereço"},
        {"NUMERO", "6-Nº"},
        {"CEP", "7-CEP"},
        {"COMPL", "8-Complemento"},
        {"BAIRRO", "9-Bairro"},
        {"UF", "10-UF"},
        {"CIDADE", "11-Cidade"},
        {"TEL", "12-Telefone"},
        {"CEL", "13-Celular"},
        {"OBS", "14-Observações"},
        {"DTCAD", "15-Data do Cadastro"},
    };
    // Each caption's leading number is the column's index, so preselectedColumn 2 picks "2-Nome do
    // Cliente".
    data::appendColumns(l.columns, columns);
    l.preselectedColumn = 2;
    // The options are listed Contains, StartsWith, Equals, each caption numbered by its place.
    l.options = {{MatchOption::Contains, QStringLiteral("0 - Que Contém")},
                 {MatchOption::StartsWith, QStringLiteral("1 - Que inicie com")},
                 {MatchOption::Equals, QStringLiteral("2 - Igual a")}};
    l.countSuffix = QStringLiteral(" registro(s) localizado(s).");
    // The grid adds the three credit columns, which are not offered among the search columns.
    const char* grid[][2] = {
        {"CODCLI", "Código"},
        {"NMCLI", "Nome do Cliente"},
        {"CODBARRAS", "Cód. Barras"},
        {"RG", "RG"},
        {"CPF", "CPF"},
        {"ENDERECO", "Endereço"},
        {"NUMERO", "Nº"},
        {"CEP", "CEP"},
        {"COMPL", "Complemento"},
        {"BAIRRO", "Bairro"},
        {"UF", "UF"},
        {"CIDADE", "Cidade"},
        {"TEL", "Telefone"},
        {"CEL", "Celular"},
        {"LIMCRED", "Limite"},
        {"CREDUS", "Crédito Usado"},
        {"CREDREST", "Crédito Restante"},
        {"OBS", "Observações"},
        {"DTCAD", "Data do Cadastro"},
    };
    data::appendColumns(l.grid, grid);
    l.reportTag = QStringLiteral("RelatCliente");
    l.exportName = QStringLiteral("Clientes");
    l.exportable = true;
    l.fixedColumns = true;
    return l;
}

// Amounts of the credit footer: "0,00" unless above zero.
QString amount(const QVariant& value)
{
    const core::Money m = data::moneyOf(value);
    // Zero and negative amounts both show "0,00". For instance, -15 becomes "0,00", while 1234.5
    // goes through core::ptbr::money.
    return m > core::Money() ? core::ptbr::money(m) : QStringLiteral("0,00");
}

} // namespace

TFLocCliente::TFLocCliente(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> customers,
                           forms::SearchOutputs outputs, Source source, Today today, QWidget* parent)
    : SearchScreen(services, std::move(customers), searchLayout(), outputs.askExportPath, parent),
      m_outputs(std::move(outputs)), m_today(today ? std::move(today) : Today([] { return QDate::currentDate(); }))
{
    setObjectName(QStringLiteral("FLocCliente"));
    setTitle(QStringLiteral("LOCALIZAR CLIENTE"));

    auto* footer = new QGroupBox;
    auto* grid = new QGridLayout(footer);
    auto* hint =
        new QLabel(QStringLiteral("Obs.: Dê um duplo clique no cliente para carregar as informações de crédito!"));
    grid->addWidget(hint, 0, 0, 1, 4);
    // Each value label is wide enough for "000.000.000,00" and sits to the right of its
    // right-aligned caption. The helper returns the label for the caller to keep.
    auto value = [&](const char* caption, const char* objectName, int row, int column) {
        auto* v = new QLabel;
        v->setObjectName(QString::fromLatin1(objectName));
        v->setMinimumWidth(v->fontMetrics().horizontalAdvance(QStringLiteral("000.000.000,00")));
        grid->addWidget(new QLabel(QString::fromUtf8(caption)), row, column, Qt::AlignRight);
        grid->addWidget(v, row, column + 1);
        return v;
    };
    m_customer = value("Cliente:", "lbCliente", 1, 0);
    // Adding the customer label again moves it to span columns 1 to 3, instead of the single
    // column that value placed it in.
    grid->addWidget(m_customer, 1, 1, 1, 3);
    m_limit = value("Limite de Crédito:", "lbLimite", 2, 0);
    m_used = value("Crédito Usado:", "lbCredUsado", 3, 0);
    m_remaining = value("Crédito Restante:", "lbCredRestante", 4, 0);
    m_purchases = value("Total em Compras:", "lbTotalCompras", 5, 0);
    m_openTotal = value("Total Contas Abertas:", "lbTotalAbertas", 6, 0);
    grid->addWidget(new QLabel(QStringLiteral("Contas a Receber Atrasadas:")), 2, 2, 1, 2);
    m_overdue = new QListWidget;
    m_overdue->setObjectName(QStringLiteral("lbxAtrasadas"));
    // The list is limited to the height of six text lines.
    m_overdue->setMaximumHeight(m_overdue->fontMetrics().height() * 6);
    grid->addWidget(m_overdue, 3, 2, 4, 2);
    grid->setColumnStretch(3, 1);
    body()->addWidget(footer);
}

void TFLocCliente::printReport(int)
{
    reports::showReportOver(reports::layouts::customerReport(), dataset(), m_outputs.showReport, this);
}

void TFLocCliente::rowDoubleClicked()
{
    // A negative row means there is no current record, so the footer is left as it was.
    if (dataset().currentRow() < 0)
        return;
    showCredit();
}

void TFLocCliente::showCredit()
{
    const data::Dataset& d = dataset();
    const qint64 code = d.value(QStringLiteral("CODCLI")).toLongLong();
    // The caption joins code and name with a hyphen; code 12 with name X gives "12-X".
    m_customer->setText(QString::number(code) + QStringLiteral("-") + d.value(QStringLiteral("NMCLI")).toString());
    m_limit->setText(amount(d.value(QStringLiteral("LIMCRED"))));
    m_used->setText(amount(d.value(QStringLiteral("CREDUS"))));
    m_remaining->setText(amount(d.value(QStringLiteral("CREDREST"))));
    m_purchases->setText(amount(d.value(QStringLiteral("VL_PG_EM_COMPRAS"))));

    // Receivables are read through the dataset's own connection, the same database the search runs
    // on.
    const OpenReceivables open = openReceivables(dataset().connection(), code, m_today());
    m_openTotal->setText(amount(QVariant::fromValue(open.total)));
    // The list is cleared before filling, so a customer with nothing overdue shows an empty list
    // rather than the previous customer's. The header row is added only when there is at least one
    // item.
    m_overdue->clear();
    if (open.overdue.isEmpty())
        return;
    m_overdue->addItem(QStringLiteral("CÓDIGO | DATA VENC | VALOR"));
    for (const OverdueReceivable& r : open.overdue)
        m_overdue->addItem(QStringLiteral("%1 | %2 | %3")
                               .arg(QString::number(r.code), core::ptbr::date(r.due), core::ptbr::money(r.balance)));
}

} // namespace catalogue
