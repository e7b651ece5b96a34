/*
 * Specialises the generic search screen for cash entries. entrySearch() supplies the search
 * columns, match options, grid columns and export settings, and the constructor adds a register
 * filter above the body. Before each search, prepareStatement() rewrites the statement the base
 * screen built. It validates the register and the typed value, cuts off the existing order clause,
 * adds a register condition to both the select and the count, and appends a new order. Users in
 * the "Usuário" group are locked to the session's register, and a client installation always
 * filters on its own register.
 */
#include "cash/ui/tfloclanccaixa.h"

#include "platform/session.h"
#include "reports/company_reader.h"
#include "reports/dataset_rows.h"
#include "reports/layouts/cash_entries_report.h"
#include "reports/report_layouter.h"
#include "reports/ui/report_view.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace cash {

namespace {

// The same column is shown in the grid and used in the register condition that prepareStatement()
// adds.
const QString RegisterColumn = QStringLiteral("NM_CADCAIXAS");
// The position of the DTCAD entry in searchColumns(). Column 7 is the one searched by entry date,
// and it gets a two-key order.
constexpr int DateColumn = 7;

// The order matters: criteria->column is an index into this list, and the labels carry the same
// numbers.
const QList<data::SearchColumn>& searchColumns()
{
    static const QList<data::SearchColumn> columns = {
        {QStringLiteral("CODLANC"), QStringLiteral("0-Código do Lançamento")},
        {QStringLiteral("TPLANC"), QStringLiteral("1-Tipo de Lançamento")},
        {QStringLiteral("VLLANC"), QStringLiteral("2-Valor do Lançamento")},
        {QStringLiteral("DESCRLANC"), QStringLiteral("3-Histórico")},
        {QStringLiteral("NRDOC"), QStringLiteral("4-Nº do Documento")},
        {QStringLiteral("OBS"), QStringLiteral("5-Obervações")},
        {QStringLiteral("NRAFCAIXA"), QStringLiteral("6-Turno")},
        {QStringLiteral("DTCAD"), QStringLiteral("7-Data do Lançamento")},
    };
    return columns;
}

forms::SearchScreenLayout entrySearch()
{
    using data::MatchOption;
    forms::SearchScreenLayout l;
    l.columns = searchColumns();
    l.options = {{MatchOption::Contains, QStringLiteral("0 - Que Contém")},
                 {MatchOption::StartsWith, QStringLiteral("1 - Que inicie com")},
                 {MatchOption::Equals, QStringLiteral("2 - Igual a")}};
    l.grid = {{QStringLiteral("CODLANC"), QStringLiteral("Código do Lançamento")},
              {RegisterColumn, QStringLiteral("Caixa")},
              {QStringLiteral("DTCAD"), QStringLiteral("Data do Lançamento")},
              {QStringLiteral("TPLANC"), QStringLiteral("Tipo de Lançamento")},
              {QStringLiteral("DESCRLANC"), QStringLiteral("Histórico")},
              {QStringLiteral("TPDOC"), QStringLiteral("Tipo de Documento")},
              {QStringLiteral("NRDOC"), QStringLiteral("Número do Documento")},
              {QStringLiteral("VLLANC"), QStringLiteral("Valor do Lançamento")},
              {QStringLiteral("HRCAD"), QStringLiteral("Hora do Cadastro")},
              {QStringLiteral("USUARIO"), QStringLiteral("Usuário")},
              {QStringLiteral("OBS"), QStringLiteral("OBS")}};
    l.reportTag = QStringLiteral("RelatLancCaixa");
    l.exportable = true;
    l.fixedColumns = true;
    l.exportName = QStringLiteral("LancamentosCaixa");
    return l;
}

// Accepts an optionally padded whole number: " 42 " passes, while "4.2", "abc" and an empty text
// fail.
bool isInteger(const QString& text)
{
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok;
}

// text with one more condition: before " where …" conditions or as the only one.
QString narrowed(const QString& sql, const QString& condition)
{
    // For example, "select * from CAIXA" with "NM_CADCAIXAS = ?" becomes "... where NM_CADCAIXAS =
    // ?". If the text already has a where clause, the condition is joined with " and ". The test
    // matches only lowercase " where " with a space on each side.
    return sql + (sql.contains(QStringLiteral(" where ")) ? QStringLiteral(" and ") : QStringLiteral(" where ")) +
           condition;
}

} // namespace

TFLocLancCaixa::TFLocLancCaixa(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> entries,
                               const QStringList& cashRegisters, forms::SavePathQuestion askExportPath,
                               reports::ReportViewer showReport, QWidget* parent)
    : SearchScreen(services, std::move(entries), entrySearch(), std::move(askExportPath), parent),
      m_showReport(std::move(showReport))
{
    setObjectName(QStringLiteral("FLocLancCaixa"));
    setTitle(QStringLiteral("LOCALIZAR LANÇAMENTOS DO CAIXA"));

    m_scope = new QComboBox;
    m_scope->setObjectName(QStringLiteral("cbCaixa"));
    m_scope->addItems({QStringLiteral("0 - Procurar em todos os caixas"), QStringLiteral("1 - Procurar no caixa...")});
    m_name = new QComboBox;
    m_name->setObjectName(QStringLiteral("cbNmCaixa"));
    m_name->addItems(cashRegisters);
    // No register is preselected, so the one-register scope needs an explicit choice.
    m_name->setCurrentIndex(-1);
    m_name->setEnabled(false);
    connect(m_scope, &QComboBox::currentIndexChanged, this, [this](int index) { m_name->setEnabled(index == 1); });
    auto* form = new QFormLayout;
    auto* row = new QHBoxLayout;
    row->addWidget(m_scope);
    row->addWidget(m_name, 1);
    form->addRow(QStringLiteral("Caixa:"), row);
    body()->insertLayout(1, form);

    // In this group, the scope is forced to the session's register. setCurrentText only selects an
    // existing item, so a name not in the list is appended first and then selected. Both pickers
    // are then disabled.
    if (services.session.userGroup() == QStringLiteral("Usuário")) {
        m_scope->setCurrentIndex(1);
        m_name->setCurrentText(services.session.cashRegisterName());
        if (m_name->currentText() != services.session.cashRegisterName()) {
            m_name->addItem(services.session.cashRegisterName());
            m_name->setCurrentText(services.session.cashRegisterName());
        }
        m_scope->setEnabled(false);
        m_name->setEnabled(false);
    }
}

bool TFLocLancCaixa::prepareStatement(const data::SearchCriteria* criteria, data::SearchStatement& statement)
{
    // A one-register search with no register picked is refused. The wording depends on whether a
    // criterion was given.
    const bool oneRegister = m_scope->currentIndex() == 1;
    if (oneRegister && m_name->currentText().isEmpty()) {
        messages().show(platform::MessageIcon::Warning, QStringLiteral("Atenção"),
                        criteria ? QStringLiteral("Selecione o caixa!") : QStringLiteral("Informe o caixa!"));
        m_name->setFocus();
        return false;
    }
    QString order = QStringLiteral(" order by CODLANC");
    if (criteria) {
        // Searching the entry code or the shift number requires a whole number; other columns take
        // any text.
        const QString column = searchColumns().at(criteria->column).column;
        if ((column == QLatin1String("CODLANC") || column == QLatin1String("NRAFCAIXA")) &&
            !isInteger(criteria->value)) {
            messages().show(platform::MessageIcon::Error, QStringLiteral("Erro"),
                            QStringLiteral("O valor de pesquisa digitado é incompatível com o campo de pesquisa "
                                           "selecionado!"));
            return false;
        }
        // A date search orders by date, then by code. Any other criterion orders by its own
        // column, e.g. VLLANC gives " order by VLLANC". No criterion keeps the order by code.
        order = criteria->column == DateColumn ? QStringLiteral(" order by DTCAD, CODLANC")
                                               : QStringLiteral(" order by ") + column;
    }
    // Cuts the select at its last " order by ". When there is none, lastIndexOf gives -1 and
    // left(-1) returns the whole text.
    QString select = statement.select.left(statement.select.lastIndexOf(QStringLiteral(" order by ")));
    // On a client installation, the session's register overrides the pickers, whatever scope is
    // chosen.
    const QString ownRegister = services().session.installationMode() == platform::InstallationMode::Client
                                    ? services().session.cashRegisterName()
                                    : QString();
    const QString restriction = !ownRegister.isEmpty() ? ownRegister : oneRegister ? m_name->currentText() : QString();
    if (!restriction.isEmpty()) {
        const QString condition = RegisterColumn + QStringLiteral(" = ?");
        select = narrowed(select, condition);
        // The count query gets the same condition so the count matches the rows selected. One
        // parameter value is appended for it.
        statement.count = narrowed(statement.count, condition);
        statement.params << restriction;
    }
    statement.select = select + order;
    return true;
}

// The choice is ignored: the cash-entries report always covers the dataset's current rows.
void TFLocLancCaixa::printReport(int)
{
    reports::ReportInputs inputs;
    inputs.company = reports::readCompanyHeader(dataset().connection());
    const reports::LaidOutDocument document =
        reports::layOutReport(reports::layouts::cashEntriesReport(), reports::DatasetRows(dataset()), inputs);
    reports::showReport(document, m_showReport, this);
}

} // namespace cash
