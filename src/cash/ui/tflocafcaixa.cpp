/*
 * Lists closed cash-register shifts and lets the user search them by shift number or by opening or
 * closing date, across all registers or in one picked register. A search goes through validation
 * in search() or showAll(), then into list(). list() calls showShifts, which runs the query on the
 * owned dataset and returns the row count shown in the status bar. print() and exportRows() both
 * work on whatever rows the last list() left in that dataset, and both refuse when it is closed or
 * empty. The export reuses the grid's column list and reports its progress in the status bar while
 * it writes.
 */
#include "cash/ui/tflocafcaixa.h"

#include "cash/ui/shift_list.h"
#include "core/ptbr.h"
#include "data/dataset.h"
#include "forms/date_field.h"
#include "reports/company_reader.h"
#include "reports/dataset_rows.h"
#include "reports/layouts/shift_report.h"
#include "reports/report_layouter.h"
#include "reports/spreadsheet_export.h"
#include "reports/ui/report_view.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace cash {

using platform::MessageIcon;
using shift_history::DateColumn;

namespace {

// The values match the item indexes of m_field, so currentIndex() can be compared with them
// directly.
enum Field { Shift, OpeningDate, ClosingDate };

// Default export-path question, used when the constructor receives no askExportPath. It opens in
// the home directory with the suggested file name filled in. QFileDialog returns an empty string
// when the dialog is cancelled.
QString systemSavePath(QWidget* parent, const QString& suggestedName)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Salvar"), QDir::home().filePath(suggestedName),
                                        QStringLiteral("Pasta de trabalho do Excel (*.xlsx)"));
}

QString noRowText() { return QStringLiteral("Nenhum registro selecionado!"); }

} // namespace

TFLocAfCaixa::TFLocAfCaixa(platform::MessageService& messages, std::unique_ptr<data::Dataset> shifts,
                           const QStringList& cashRegisters, forms::SavePathQuestion askExportPath,
                           reports::ReportViewer showReport, QWidget* parent)
    : ScreenShell(messages, parent), m_shifts(std::move(shifts)),
      m_askExportPath(askExportPath ? std::move(askExportPath) : forms::SavePathQuestion(&systemSavePath)),
      m_showReport(std::move(showReport))
{
    setObjectName(QStringLiteral("FLocAfCaixa"));
    setTitle(QStringLiteral("RELATÓRIO DE ABERTURA/FECHAMENTO DO CAIXA"));

    auto* filters = new QGroupBox;
    auto* grid = new QGridLayout(filters);
    m_scope = new QComboBox;
    m_scope->setObjectName(QStringLiteral("cbCaixa"));
    // Index 1 is the only scope that restricts by register; chosenRegister() and showAll() test
    // for exactly that index.
    m_scope->addItems({QStringLiteral("0 - Procurar em todos os caixas"), QStringLiteral("1 - Procurar no caixa...")});
    m_name = cashRegisterPicker(cashRegisters);
    // The name picker stays disabled until scope index 1 is chosen; see the currentIndexChanged
    // handler below.
    m_name->setEnabled(false);
    grid->addWidget(new QLabel(QStringLiteral("Caixa:")), 0, 0, Qt::AlignRight);
    grid->addWidget(m_scope, 0, 1);
    grid->addWidget(m_name, 0, 2);

    m_field = new QComboBox;
    m_field->setObjectName(QStringLiteral("cbCampo"));
    m_field->addItems({QStringLiteral("0 - Turno"), QStringLiteral("1 - Data da Abertura"),
                       QStringLiteral("2 - Data do Fechamento")});
    grid->addWidget(new QLabel(QStringLiteral("Campo de pesquisa:")), 1, 0, Qt::AlignRight);
    grid->addWidget(m_field, 1, 1);

    m_value = new QLineEdit;
    m_value->setObjectName(QStringLiteral("edValor"));
    m_value->setMaxLength(10);
    // This one date field serves both date searches; fieldChosen() shows either it or the
    // shift-number field, never both.
    m_date = forms::periodDateEdit("edData");
    auto* value = new QHBoxLayout;
    value->addWidget(m_value);
    value->addWidget(m_date);
    value->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("Valor de Pesquisa:")), 2, 0, Qt::AlignRight);
    grid->addLayout(value, 2, 1, 1, 2);
    grid->setColumnStretch(3, 1);
    body()->addWidget(filters);

    // The screen opens already listing every shift, unlike a screen that starts from an empty
    // query.
    m_shifts->setQuery(shift_history::all().select);
    // The columns are kept in a member because exportRows() writes the same columns the grid
    // shows.
    m_columns = shiftColumns({QStringLiteral("Caixa"), QStringLiteral("Turno"), QStringLiteral("Data da Abertura"),
                              QStringLiteral("Hora da Abertura"), QStringLiteral("Saldo Inicial do Caixa"),
                              QStringLiteral("Data do Fechamento"), QStringLiteral("Hora do Fechamento"),
                              QStringLiteral("Saldo Final do Caixa")});
    m_grid = shiftGrid(*m_shifts, m_columns, this);
    body()->addWidget(m_grid, 1);

    addButton(QStringLiteral("Localizar"), "btLocalizar", [this] { search(); });
    m_all = addButton(QStringLiteral("Todos"), "btTodos", [this] { showAll(); });
    m_all->setToolTip(QStringLiteral("Mostra todos os registros"));
    addButton(QStringLiteral("Imprimir"), "btImprimir", [this] { print(); });
    addButton(QStringLiteral("Exportar"), "btExportar", [this] {
        exportRows();
    })->setToolTip(QStringLiteral("Exportar para Excel"));
    buttonRow()->addStretch();
    addRecordNavigator(*m_shifts);

    auto* status = new QStatusBar;
    status->setSizeGripEnabled(false);
    m_countPanel = new QLabel;
    m_countPanel->setObjectName(QStringLiteral("lblRegistros"));
    m_exportPanel = new QLabel;
    m_exportPanel->setObjectName(QStringLiteral("lblExportacao"));
    m_progress = new QProgressBar;
    m_progress->setMaximumWidth(220);
    m_progress->hide();
    status->addWidget(m_countPanel, 1);
    status->addWidget(m_exportPanel, 1);
    status->addPermanentWidget(m_progress);
    layout()->addWidget(status);

    connect(m_scope, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_name->setEnabled(index == 1);
        if (index != 1)
            m_name->setCurrentIndex(-1);
    });
    connect(m_name, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        m_all->setToolTip(name.isEmpty() ? QStringLiteral("Mostra todos os registros")
                                         : QStringLiteral("Mostra todos os registros do caixa ") + name);
    });
    connect(m_field, &QComboBox::currentIndexChanged, this, &TFLocAfCaixa::fieldChosen);
    // After addItems the index is already 0, so setCurrentIndex(Shift) emits no change signal.
    // fieldChosen is therefore called directly to set the initial visibility.
    m_field->setCurrentIndex(Shift);
    fieldChosen(Shift);
    fitToScreen();
}

TFLocAfCaixa::~TFLocAfCaixa()
{
    // QWidget deletes its children in the base destructor, which runs after m_shifts has been
    // destroyed. Deleting the grid here keeps the grid from outliving its dataset.
    delete m_grid; // before the dataset it shows
}

void TFLocAfCaixa::fieldChosen(int field)
{
    m_value->setVisible(field == Shift);
    m_date->setVisible(field != Shift);
}

QString TFLocAfCaixa::chosenRegister() const
{
    // Returns an empty name whenever the scope is "all registers", even if a name is still shown
    // in the picker.
    return m_scope->currentIndex() == 1 ? m_name->currentText() : QString();
}

void TFLocAfCaixa::refuse(const QString& text, QWidget* focus)
{
    messages().show(MessageIcon::Warning, QStringLiteral("Atenção"), text);
    focus->setFocus();
}

// Clears any leftover export text before listing. With 3 matching rows the panel reads "3
// registro(s) localizado(s).".
void TFLocAfCaixa::list(const ShiftQuery& query)
{
    m_exportPanel->clear();
    m_countPanel->setText(QString::number(showShifts(*m_shifts, query)) +
                          QStringLiteral(" registro(s) localizado(s)."));
}

void TFLocAfCaixa::search()
{
    // The checks run in a fixed order: field chosen, then a non-blank shift value or a parsable
    // date. Each failure focuses the widget to correct and stops the search.
    const int field = m_field->currentIndex();
    if (field < 0)
        return refuse(QStringLiteral("Informe um campo de pesquisa!"), m_field);
    if (field == Shift) {
        if (m_value->text().trimmed().isEmpty())
            return refuse(QStringLiteral("Informe um valor de pesquisa!"), m_value);
        // byShift returns no query when the typed text does not fit the shift field. That case is
        // shown as an Error, not the Warning that refuse() uses.
        const std::optional<ShiftQuery> query = shift_history::byShift(m_value->text());
        if (!query) {
            messages().show(MessageIcon::Error, QStringLiteral("Erro"),
                            QStringLiteral("O valor de pesquisa digitado é incompatível com o campo de pesquisa "
                                           "selecionado!"));
            m_value->setFocus();
            return;
        }
        return list(*query);
    }
    // Empty or malformed text in the pt-BR date format yields no date, and the message names the
    // date column that was chosen.
    const std::optional<QDate> date = core::ptbr::parseDate(m_date->text());
    if (!date)
        return refuse(field == OpeningDate ? QStringLiteral("Informe a data da abertura!")
                                           : QStringLiteral("Informe a data do fechamento!"),
                      m_date);
    list(shift_history::onDate(field == OpeningDate ? DateColumn::Opening : DateColumn::Closing, *date,
                               chosenRegister()));
}

void TFLocAfCaixa::showAll()
{
    // With the one-register scope picked but no name selected, nothing is listed; otherwise an
    // empty chosenRegister() goes to all().
    if (m_scope->currentIndex() == 1 && m_name->currentText().isEmpty())
        return refuse(QStringLiteral("Informe o caixa!"), m_name);
    list(shift_history::all(chosenRegister()));
}

// A dataset that was never opened counts as having no rows, the same as an empty one.
bool TFLocAfCaixa::hasRows() const { return m_shifts->isOpen() && !m_shifts->isEmpty(); }

void TFLocAfCaixa::print()
{
    if (!hasRows()) {
        messages().show(MessageIcon::Error, QStringLiteral("Erro"), noRowText());
        return;
    }
    reports::ReportInputs inputs;
    // The company header is read through the same connection as the shifts dataset.
    inputs.company = reports::readCompanyHeader(m_shifts->connection());
    const reports::LaidOutDocument document =
        reports::layOutReport(reports::layouts::shiftReport(), reports::DatasetRows(*m_shifts), inputs);
    reports::showReport(document, m_showReport, this);
}

void TFLocAfCaixa::exportRows()
{
    if (!hasRows()) {
        messages().show(MessageIcon::Error, QStringLiteral("Erro"), noRowText());
        return;
    }
    // An empty path means the user cancelled, and nothing is written.
    QString path = m_askExportPath(this, QStringLiteral("AberturaFechamentoCaixa.xlsx"));
    if (path.isEmpty())
        return;
    // The extension check ignores case. For example, "turnos" becomes "turnos.xlsx", while
    // "Turnos.XLSX" is left as it is.
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    m_progress->setValue(0);
    m_progress->show();
    const auto progress = [this](int written, int total) {
        // qMax keeps the maximum at 1 or more. With total 0 the bar gets maximum 1 and value 0,
        // and does not switch to its busy indicator.
        m_progress->setMaximum(qMax(total, 1));
        m_progress->setValue(written);
        m_exportPanel->setText(QStringLiteral("Exportando %1 de %2...").arg(written).arg(total));
        // Pending paint events are processed so the bar and text update during the export. User
        // input is excluded, so clicks are not handled while the export is running.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The guard hides the bar and clears the export text on every way out of this function,
    // including an exception thrown by exportToXlsx.
    const auto hide = qScopeGuard([this] {
        m_progress->hide();
        m_exportPanel->clear();
    });
    // An empty string means success; any other text is shown to the user as the error.
    const QString failure = reports::exportToXlsx(*m_shifts, m_columns, path, progress);
    if (!failure.isEmpty())
        messages().show(MessageIcon::Error, QStringLiteral("Erro"), failure);
}

} // namespace cash
