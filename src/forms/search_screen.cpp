/*
 * A search dialog over one dataset. It has a filter panel (column, match option, value or date
 * range, and optionally order, period and frozen columns), a grid fed by a DatasetModel, a button
 * row and a status bar. criteria() reads the controls; m_query checks the criteria and builds a
 * statement from them, and runStatement loads that statement into the dataset and counts the rows
 * afterwards. m_shown keeps the statement last shown, which is what Somar sums, and m_chosen keeps
 * the key Selecionar accepted. Each non-spontaneous show clears both and loads either all rows or
 * none.
 */
#include "forms/search_screen.h"

#include "core/ptbr.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/statement.h"
#include "data/values.h"
#include "forms/date_field.h"
#include "forms/frozen_columns.h"
#include "forms/grid_columns.h"
#include "forms/screen_catalog.h"
#include "platform/message_service.h"
#include "reports/spreadsheet_export.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace forms {

using platform::MessageIcon;

namespace {

QString noRowText() { return QStringLiteral("Nenhum registro selecionado!"); }

QString systemSavePath(QWidget* parent, const QString& suggestedName)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Exportar"), QDir::home().filePath(suggestedName),
                                        QStringLiteral("Pasta de trabalho do Excel (*.xlsx)"));
}

} // namespace

// Adds a condition to the select, the count and the source, and puts order at the end. Example:
// with a select of "… from T where A=1 order by B" and a source holding " where ", the select is
// cut at " order by ", " and C=?" is appended and then order. The old order clause is always
// dropped. An empty condition adds nothing and binds no parameter.
void narrowStatement(data::SearchStatement& s, const QString& condition, const QVariant& value, const QString& order)
{
    const qsizetype at = s.select.lastIndexOf(QStringLiteral(" order by "));
    const QString select = at < 0 ? s.select : s.select.left(at);
    // Whether to join with " and " or " where " is decided from the source alone, so the source
    // must hold the statement's where clause if it has one.
    const QString joint =
        s.source.contains(QStringLiteral(" where ")) ? QStringLiteral(" and ") : QStringLiteral(" where ");
    const QString more = condition.isEmpty() ? QString() : joint + condition;
    s.select = select + more + order;
    s.count += more;
    s.source += more;
    if (!condition.isEmpty())
        s.params << value;
}

SearchScreen::SearchScreen(const ScreenServices& services, std::unique_ptr<data::Dataset> dataset,
                           SearchScreenLayout screenLayout, SavePathQuestion askExportPath, QWidget* parent)
    : ScreenShell(services.messages, parent), m_services(services), m_dataset(std::move(dataset)),
      m_layout(std::move(screenLayout)), m_query(m_dataset->connection().metadata(m_dataset->table()), m_layout.columns,
                                                 m_layout.standingCondition, m_layout.periodColumn),
      m_askExportPath(askExportPath ? std::move(askExportPath) : SavePathQuestion(&systemSavePath))
{
    // The constructor builds the panel row by row. Row 0 holds the column and the option, row 1
    // the value, and the optional period, order and frozen columns follow from row 2.
    auto* filters = new QGroupBox;
    filters->setObjectName(QStringLiteral("pnlFiltro"));
    auto* grid = new QGridLayout(filters);
    // Column 5 stretches, which keeps the filter controls packed to the left.
    grid->setColumnStretch(5, 1);

    m_column = new QComboBox;
    m_column->setObjectName(QStringLiteral("cbLocalizarPor"));
    for (const data::SearchColumn& c : m_layout.columns)
        m_column->addItem(c.caption);
    m_column->setCurrentIndex(m_layout.preselectedColumn);
    m_column->setMaxVisibleItems(25);
    grid->addWidget(new QLabel(QStringLiteral("Localizar por:")), 0, 0, Qt::AlignRight);
    grid->addWidget(m_column, 0, 1);

    m_option = new QComboBox;
    m_option->setObjectName(QStringLiteral("cbOpcaoFiltro"));
    for (const auto& option : m_layout.options)
        m_option->addItem(option.second);
    m_option->setCurrentIndex(0);
    auto* optionLabel = new QLabel(QStringLiteral("Opção de Filtro:"));
    grid->addWidget(optionLabel, 0, 2, Qt::AlignRight);
    grid->addWidget(m_option, 0, 3);
    // With no match options in the layout, the option combo and its label are hidden. criteria()
    // then falls back to Contains.
    optionLabel->setVisible(!m_layout.options.isEmpty());
    m_option->setVisible(!m_layout.options.isEmpty());

    m_valueLabel = new QLabel(QStringLiteral("Valor de Pesquisa:"));
    m_value = new QLineEdit;
    m_value->setObjectName(QStringLiteral("edValor"));
    m_value->setMaxLength(100);
    m_value->setMinimumWidth(m_value->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
    grid->addWidget(m_valueLabel, 1, 0, Qt::AlignRight);
    grid->addWidget(m_value, 1, 1, 1, 3);

    m_fromLabel = new QLabel(QStringLiteral("Data Inicial:"));
    m_from = periodDateEdit("edDataInicial");
    m_toLabel = new QLabel(QStringLiteral("Data Final:"));
    m_to = periodDateEdit("edDataFinal");
    auto* dates = new QHBoxLayout;
    dates->addWidget(m_fromLabel);
    dates->addWidget(m_from);
    dates->addSpacing(12);
    dates->addWidget(m_toLabel);
    dates->addWidget(m_to);
    dates->addStretch();
    int row = 2;
    if (m_layout.periodColumn.isEmpty()) {
        // Without a period column, the date range shares the value's cell, and columnChosen shows
        // one or the other.
        grid->addLayout(dates, 1, 1, 1, 3); // in the value's place: one or the other shows
    } else {
        m_period = new QCheckBox(QStringLiteral("Período:"));
        m_period->setObjectName(QStringLiteral("chkPeriodo"));
        grid->addWidget(m_period, row, 0, Qt::AlignRight);
        grid->addLayout(dates, row, 1, 1, 3);
        // The period checkbox alone enables the dates. columnChosen also sets it when a date
        // column is picked.
        connect(m_period, &QCheckBox::toggled, this, [this](bool on) {
            m_from->setEnabled(on);
            m_to->setEnabled(on);
        });
        ++row;
    }
    if (m_layout.orderChoice) {
        m_order = new QComboBox;
        m_order->setObjectName(QStringLiteral("cbOrdenarPor"));
        for (const data::SearchColumn& c : m_layout.columns)
            m_order->addItem(c.caption);
        m_order->setCurrentIndex(0);
        m_order->setMaxVisibleItems(25);
        grid->addWidget(new QLabel(QStringLiteral("Ordenar por:")), row, 0, Qt::AlignRight);
        grid->addWidget(m_order, row, 1);
    }
    if (m_layout.fixedColumns) {
        m_fixed = new QSpinBox;
        m_fixed->setObjectName(QStringLiteral("ceColunasFixas"));
        // The range leaves at least the last grid column unfrozen. Example: with 6 grid columns, 0
        // to 5 may be frozen.
        m_fixed->setRange(0, static_cast<int>(m_layout.grid.size()) - 1);
        grid->addWidget(new QLabel(QStringLiteral("Colunas Fixas:")), row, 2, Qt::AlignRight);
        grid->addWidget(m_fixed, row, 3, Qt::AlignLeft);
    }
    body()->addWidget(filters);

    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("dbgDados"));
    m_model = new data::DatasetModel(*m_dataset, m_layout.grid, this);
    m_grid->setModel(m_model);
    m_model->linkSelection(m_grid->selectionModel());
    connect(m_model, &data::DatasetModel::fetchFailed, this,
            [this](const QString& text) { messages().show(MessageIcon::Error, QStringLiteral("Erro"), text); });
    setUpRowGrid(m_grid);
    // The grid is at least 760 px wide and tall enough for 14 rows.
    m_grid->setMinimumSize(760, m_grid->verticalHeader()->defaultSectionSize() * 14);
    fitGridColumns(m_grid, m_layout.grid, m_dataset->connection().metadata(m_dataset->table()));
    body()->addWidget(m_grid, 1);
    if (m_fixed) {
        // FrozenColumns attaches to the grid and follows the spin box's value.
        m_frozen = std::make_unique<FrozenColumns>(m_grid);
        connect(m_fixed, &QSpinBox::valueChanged, this, [this](int n) { m_frozen->setCount(n); });
    }
    // A double-click goes through run so that failures become messages; it selects only while
    // Selecionar is visible.
    connect(m_grid, &QTableView::doubleClicked, this, [this] { run([this] { rowDoubleClicked(); }); });

    m_search = addButton(m_layout.searchCaption, "btLocalizar", [this] { search(); });
    m_all = addButton(QStringLiteral("Todos"), "btTodos", [this] { showAll(); });
    m_select = addButton(QStringLiteral("Selecionar"), "btSelecionar", [this] { select(); });
    m_print = addButton(QStringLiteral("Imprimir"), "btImprimir", [this] { print(); });
    // The report combo is built only when there are choices; setCaller decides whether it is
    // shown.
    if (!m_layout.reportChoices.isEmpty()) {
        m_reportLabel = new QLabel(QStringLiteral("Relatório:"));
        m_report = new QComboBox;
        m_report->setObjectName(QStringLiteral("cbRelatorio"));
        m_report->addItems(m_layout.reportChoices);
        buttonRow()->addWidget(m_reportLabel);
        buttonRow()->addWidget(m_report);
    }
    if (!m_layout.sumColumn.isEmpty()) {
        QPushButton* sumButton = addButton(QStringLiteral("Somar"), "btSomar", [this] { sum(); });
        sumButton->setToolTip(m_layout.sumHint);
    }
    if (m_layout.exportable) {
        m_export = addButton(QStringLiteral("Exportar"), "btExportar", [this] { exportRows(); });
        m_export->setToolTip(QStringLiteral("Exportar para Excel"));
    }
    // The stretch pushes the navigator buttons to the right end of the row.
    buttonRow()->addStretch();
    if (m_layout.navigator)
        addRecordNavigator(*m_dataset);

    m_status = new QStatusBar;
    m_status->setObjectName(QStringLiteral("stbStatus"));
    m_status->setSizeGripEnabled(false);
    m_countPanel = new QLabel;
    m_countPanel->setObjectName(QStringLiteral("lblRegistros"));
    m_exportPanel = new QLabel;
    m_exportPanel->setObjectName(QStringLiteral("lblExportacao"));
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("pbExportacao"));
    m_progress->setMaximumWidth(220);
    m_progress->hide();
    m_status->addWidget(m_countPanel, 1);
    m_status->addWidget(m_exportPanel, 1);
    m_status->addPermanentWidget(m_progress);
    layout()->addWidget(m_status);

    connect(m_column, &QComboBox::currentIndexChanged, this, &SearchScreen::columnChosen);
    // These controls are filtered for Enter (in the value, with quick search) and for the Down
    // arrow, which moves the focus to the grid.
    for (QWidget* w : {static_cast<QWidget*>(m_value), static_cast<QWidget*>(m_search), static_cast<QWidget*>(m_all),
                       static_cast<QWidget*>(m_select), static_cast<QWidget*>(m_print)})
        w->installEventFilter(this);
    // The value and date controls are fitted to the preselected column. Until a caller is set,
    // Selecionar shows and Imprimir is hidden.
    columnChosen(m_column->currentIndex());
    setCaller({}, {}, true, false);
}

SearchScreen::~SearchScreen()
{
    // The views go while the dataset they show is still there.
    m_dataset->disconnect(this);
    // The frozen columns are attached to the grid, so they are removed before it; the grid is
    // deleted before the model it displays.
    m_frozen.reset();
    delete m_grid;
    delete m_model;
}

void SearchScreen::setCaller(const ScreenRequest& request)
{
    // A caller tag starting with "Relat" means printing: Imprimir shows and Selecionar is hidden.
    // Any other tag gives the reverse.
    const bool printing = request.callerTag.startsWith(QStringLiteral("Relat"));
    setCaller(request.callerTag, request.title, !printing, printing);
}

void SearchScreen::setCaller(const QString& callerTag, const QString& title, bool selectShown, bool printShown)
{
    m_callerTag = callerTag;
    if (!title.isEmpty())
        setTitle(title);
    m_select->setVisible(selectShown);
    m_print->setVisible(printShown);
    if (m_report) {
        // The report choice shows only while printing for the caller whose tag is the layout's
        // report tag.
        const bool choice = printShown && callerTag == m_layout.reportTag;
        m_reportLabel->setVisible(choice);
        m_report->setVisible(choice);
    }
}

void SearchScreen::showEvent(QShowEvent* event)
{
    ScreenShell::showEvent(event);
    // A spontaneous show, one coming from the window system (restoring from minimised, say), keeps
    // the rows and the choice. Only the screen's own show resets and reloads.
    if (event->spontaneous())
        return;
    m_chosen.reset();
    m_shown.reset();
    // Every row in the order shown, read as the grid scrolls; or none.
    run([this] {
        // The order index is 0 when there is no order combo.
        const data::SearchStatement all = m_query.all(m_order ? m_order->currentIndex() : 0);
        if (!m_layout.opensEmpty) {
            m_dataset->setQuery(all.select);
            m_shown = all;
        } else {
            // When the screen opens empty, m_shown stays unset, so Somar shows 0 rows and a zero
            // total until a search runs.
            m_dataset->setQuery(m_query.none().select);
        }
    });
    if (m_layout.quickSearch)
        m_value->setFocus();
    else
        m_column->setFocus();
}

bool SearchScreen::eventFilter(QObject* watched, QEvent* event)
{
    // With quick search, Enter in the value runs the search. The event is consumed, so it does
    // nothing else.
    if (m_layout.quickSearch && watched == m_value && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            run([this] { search(); });
            return true;
        }
    }
    // The Down arrow without modifiers, from any filtered control, moves the focus to the grid and
    // is consumed.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        m_grid->setFocus();
        return true;
    }
    return ScreenShell::eventFilter(watched, event);
}

void SearchScreen::columnChosen(int position)
{
    const bool dates = m_query.isDateColumn(position);
    const bool plain = m_layout.plainColumns.contains(position);
    // Without a period checkbox, a date column swaps the value for the date range. The option is
    // disabled for date columns and for the layout's plain columns.
    if (!m_period) {
        m_valueLabel->setVisible(!dates);
        m_value->setVisible(!dates);
        for (QWidget* w : {static_cast<QWidget*>(m_fromLabel), static_cast<QWidget*>(m_from),
                           static_cast<QWidget*>(m_toLabel), static_cast<QWidget*>(m_to)})
            w->setVisible(dates);
        m_option->setEnabled(!dates && !plain);
        return;
    }
    // With a period the value and the dates are always there, each enabled
    // as the column allows.
    m_value->setEnabled(!dates && position >= 0);
    // Position -1 (no column chosen) disables both the value and the period checkbox.
    m_option->setEnabled(!dates && !plain);
    m_period->setChecked(dates);
    m_period->setEnabled(!plain && position >= 0);
    m_from->setEnabled(dates);
    m_to->setEnabled(dates);
}

std::optional<QDate> SearchScreen::dateOf(const QLineEdit* edit) const { return core::ptbr::parseDate(edit->text()); }

data::SearchCriteria SearchScreen::criteria() const
{
    data::SearchCriteria c;
    c.column = m_column->currentIndex();
    const int option = m_option->currentIndex();
    // An empty option combo gives index -1, and the match then falls back to Contains.
    c.option = option >= 0 ? m_layout.options[option].first : data::MatchOption::Contains;
    c.value = m_value->text();
    // Text that does not parse as a date gives an empty optional, which leaves the check to the
    // query.
    c.from = dateOf(m_from);
    c.to = dateOf(m_to);
    c.order = m_order ? m_order->currentIndex() : 0;
    // The period counts only when the checkbox exists and is checked.
    c.period = m_period && m_period->isChecked();
    return c;
}

void SearchScreen::refuse(const QString& text, bool isError, QWidget* focus)
{
    messages().show(isError ? MessageIcon::Error : MessageIcon::Warning,
                    isError ? QStringLiteral("Erro") : QStringLiteral("Atenção"), text);
    // focus must not be null; every caller passes one of the filter controls.
    focus->setFocus();
}

void SearchScreen::search()
{
    const data::SearchCriteria c = criteria();
    if (const std::optional<data::SearchProblem> problem = checkCriteria(c)) {
        using Input = data::SearchProblem::Input;
        // Each problem input is mapped to the control that gets the focus; any input other than
        // column, value or start date goes to the end date.
        QWidget* focus = problem->input == Input::Column      ? static_cast<QWidget*>(m_column)
                         : problem->input == Input::Value     ? static_cast<QWidget*>(m_value)
                         : problem->input == Input::StartDate ? static_cast<QWidget*>(m_from)
                                                              : static_cast<QWidget*>(m_to);
        // Column problems show the layout's own text instead of the one the query returned.
        refuse(problem->input == Input::Column ? m_layout.noColumnText : problem->text, problem->isError, focus);
        return;
    }
    data::SearchStatement statement = m_query.build(c, m_dataset->connection());
    // prepareStatement may change the statement or stop the search by returning false; showAll
    // passes no criteria.
    if (prepareStatement(&c, statement))
        runStatement(statement);
}

std::optional<data::SearchProblem> SearchScreen::checkCriteria(const data::SearchCriteria& criteria) const
{
    return m_query.check(criteria);
}

void SearchScreen::showAll()
{
    data::SearchStatement statement = m_query.all(m_order ? m_order->currentIndex() : 0);
    if (prepareStatement(nullptr, statement))
        runStatement(statement, true);
}

void SearchScreen::runStatement(const data::SearchStatement& statement, bool all)
{
    // With all set and a prefix, the text is the prefix then the count, e.g. "Total: 42";
    // otherwise it is the count then the suffix, e.g. "42 itens".
    const auto countText = [this, all](qlonglong count) {
        return all && !m_layout.allCountPrefix.isEmpty() ? m_layout.allCountPrefix + QString::number(count)
                                                         : QString::number(count) + m_layout.countSuffix;
    };
    m_countPanel->clear();
    m_exportPanel->clear();
    m_shown = statement;
    // Each search takes a new number; the delayed count below checks it, so that only the latest
    // search writes the count.
    const int current = ++m_searches;
    m_dataset->setQuery(statement.select, statement.params);
    // When every row is already read, the fetched count is exact and no count query is needed.
    if (!m_dataset->canFetchMore()) {
        m_countPanel->setText(countText(m_dataset->fetchedCount()));
        return;
    }
    // The grid reads only the rows it shows; the database counts the rest
    // once the first rows are on screen (a count may scan the whole table).
    QTimer::singleShot(0, this, [this, current, statement, countText] {
        // The timer fires after control returns to the event loop, so the grid shows its first
        // rows before the count query runs. The statement is captured by value and outlives this
        // call.
        if (current != m_searches)
            return; // a newer search replaced this one
        // The count runs through run, so a failed count is shown as a message instead of escaping
        // the timer.
        run([&] {
            const qlonglong count = m_dataset->connection().queryValue(statement.count, statement.params).toLongLong();
            m_countPanel->setText(countText(count));
        });
    });
}

void SearchScreen::sum()
{
    qlonglong rows = 0;
    core::Money total;
    // Without a shown statement, the sum stays at zero rows and a zero total.
    if (m_shown) {
        const data::SearchStatement statement = data::SearchQuery::sumOf(*m_shown, m_layout.sumColumn);
        data::Statement st(m_dataset->connection().readTransaction(), statement.select);
        st.bindAll(statement.params);
        st.execute();
        st.next();
        // The sum statement returns the row count in its first column and the total in its second.
        rows = st.value(0).toLongLong();
        total = data::moneyOf(st.value(1));
    }
    // The text is the caption, then the rows and the total rounded to cents, joined by a slash.
    m_exportPanel->setText(m_layout.sumCaption + QString::number(rows) + QLatin1Char('/') +
                           core::ptbr::money(total.roundedTo2()));
}

// A row exists only when the dataset is open, not empty and standing on a row.
bool SearchScreen::hasRow() { return m_dataset->isOpen() && !m_dataset->isEmpty() && m_dataset->currentRow() >= 0; }

void SearchScreen::rowDoubleClicked()
{
    if (m_select->isVisible())
        select();
}

void SearchScreen::select()
{
    if (!hasRow()) {
        messages().show(MessageIcon::Error, QStringLiteral("Erro"), m_layout.noRowText);
        return;
    }
    // The chosen key is the current row's key column; accept() closes the dialog as accepted, for
    // the caller to read.
    m_chosen = m_dataset->value(m_dataset->keyColumn());
    accept();
}

void SearchScreen::print()
{
    if (!hasRow()) {
        messages().show(MessageIcon::Error, QStringLiteral("Erro"), m_layout.noRowText);
        return;
    }
    // Imprimir does nothing unless the caller's tag is the layout's report tag.
    if (m_callerTag.isEmpty() || m_callerTag != m_layout.reportTag)
        return;
    // No combo, or no entry picked (index -1), both give report 0.
    printReport(m_report ? qMax(0, m_report->currentIndex()) : 0);
}

void SearchScreen::exportRows()
{
    if (!hasRow()) {
        messages().show(MessageIcon::Error, QStringLiteral("Erro"), noRowText());
        return;
    }
    // The suggested name is the layout's export name with ".xlsx"; an empty answer means the user
    // cancelled.
    QString path = m_askExportPath(this, m_layout.exportName + QStringLiteral(".xlsx"));
    if (path.isEmpty())
        return;
    // The extension is checked case-insensitively and added when missing.
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");

    m_exportPanel->setText(QStringLiteral("Exportando..."));
    m_progress->setValue(0);
    m_progress->show();
    // The screen is disabled during the export. processEvents skips user input, so the progress
    // bar repaints but no clicks get through.
    setEnabled(false);
    const auto progress = [this](int written, int total) {
        // The maximum is at least 1, so a total of 0 still gives the bar a range.
        m_progress->setMaximum(qMax(total, 1));
        m_progress->setValue(written);
        m_exportPanel->setText(QStringLiteral("Exportando %1 de %2...").arg(written).arg(total));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    QString failure;
    // On an exception the controls are restored, and the exception is rethrown for run to show.
    try {
        failure = reports::exportToXlsx(*m_dataset, m_layout.grid, path, progress);
    } catch (...) {
        setEnabled(true);
        m_progress->hide();
        m_exportPanel->clear();
        throw;
    }
    setEnabled(true);
    m_progress->hide();
    // A non-empty failure is the export's own error text.
    if (!failure.isEmpty()) {
        m_exportPanel->clear();
        messages().show(MessageIcon::Error, QStringLiteral("Erro"), failure);
        return;
    }
    // The count reported is the number of rows read into the dataset.
    m_exportPanel->setText(QStringLiteral("%1 registro(s) exportado(s).").arg(m_dataset->fetchedCount()));
}

} // namespace forms
