#include "forms/register_screen.h"

#include "forms/screen_title.h"

#include "data/connection.h"
#include "data/dataset.h"
#include "data/db_error.h"
#include "data/write_error_message.h"
#include "data/registration_stamp.h"
#include "users/access_rights.h"
#include "forms/text_field.h"
#include "platform/ui/enter_navigation.h"
#include "platform/message_service.h"
#include "platform/session.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace forms {

using platform::MessageIcon;

namespace {

QPushButton* addButton(QHBoxLayout* row, const QString& text, const char* name)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("Localizar")) + 32);
    row->addWidget(button);
    return button;
}

// Width of a grid column: its header or its values, whichever is wider.
int gridColumnWidth(const QFontMetrics& metrics, const QString& caption, const data::ColumnType& type)
{
    int characters = 10;
    switch (type.kind) {
    case data::ColumnType::Kind::Text:
        characters = qBound(4, type.length, 40);
        break;
    case data::ColumnType::Kind::Timestamp:
        characters = 19;
        break;
    default:
        break;
    }
    const int values = metrics.horizontalAdvance(QLatin1Char('M')) * characters * 3 / 4;
    return qMax(values, metrics.horizontalAdvance(caption)) + 16;
}

} // namespace

RegisterScreen::RegisterScreen(const ScreenServices& services, data::Dataset& dataset, QString screenName,
                               QWidget* parent)
    : QDialog(parent)
    , m_services(services)
    , m_dataset(dataset)
    , m_screenName(std::move(screenName))
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 12);
    root->setSpacing(10);

    m_title = makeScreenTitle();
    root->addWidget(m_title);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(12, 0, 12, 0);
    m_body->setSpacing(8);
    root->addLayout(m_body);

    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("pnlCampos"));
    panel->setFrameShape(QFrame::StyledPanel);
    m_fieldPanel = panel;
    m_fieldLayout = new QFormLayout(panel);
    m_fieldLayout->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_fieldLayout->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_fieldLayout->setContentsMargins(16, 12, 16, 12);
    m_body->addWidget(panel);
    m_body->addStretch(0); // takes the height the window is given while no grid shows

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    root->addWidget(line);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 0);
    m_insertButton = addButton(buttons, QStringLiteral("Inserir"), "btInserir");
    m_changeButton = addButton(buttons, QStringLiteral("Alterar"), "btAlterar");
    m_deleteButton = addButton(buttons, QStringLiteral("Excluir"), "btExcluir");
    m_saveButton = addButton(buttons, QStringLiteral("Salvar"), "btSalvar");
    m_cancelButton = addButton(buttons, QStringLiteral("Cancelar"), "btCancelar");
    m_searchButton = addButton(buttons, QStringLiteral("Localizar"), "btLocalizar");
    m_searchButton->setVisible(false);
    root->addLayout(buttons);

    connect(m_insertButton, &QPushButton::clicked, this, &RegisterScreen::insertRow);
    connect(m_changeButton, &QPushButton::clicked, this, &RegisterScreen::changeRow);
    connect(m_deleteButton, &QPushButton::clicked, this, &RegisterScreen::deleteRow);
    connect(m_saveButton, &QPushButton::clicked, this, &RegisterScreen::saveRow);
    connect(m_cancelButton, &QPushButton::clicked, this, &RegisterScreen::cancelEdits);
    connect(m_searchButton, &QPushButton::clicked, this, &RegisterScreen::search);

    connect(&m_dataset, &data::Dataset::stateChanged, this, [this] {
        loadFields();
        updateControls();
    });
    connect(&m_dataset, &data::Dataset::currentRowChanged, this, &RegisterScreen::loadFields);
    connect(&m_dataset, &data::Dataset::rowChanged, this, &RegisterScreen::loadFields);
    connect(&m_dataset, &data::Dataset::rowsReset, this, &RegisterScreen::updateControls);
    connect(&m_dataset, &data::Dataset::rowInserted, this, &RegisterScreen::updateControls);
    connect(&m_dataset, &data::Dataset::rowRemoved, this, &RegisterScreen::updateControls);

    platform::EnterNavigation::install(this);
}

RegisterScreen::~RegisterScreen()
{
    // The dataset is shared: it must not stay in edit after the screen is gone.
    if (isEditing())
        m_dataset.cancel();
}

QWidget* RegisterScreen::editorOf(const QString& column) const
{
    for (const auto& field : m_fields) {
        if (field->column().compare(column, Qt::CaseInsensitive) == 0)
            return field->editor();
    }
    return nullptr;
}

void RegisterScreen::setTitle(const QString& title)
{
    setWindowTitle(title);
    m_title->setText(title);
}

TextField& RegisterScreen::addTextField(const QString& column, const QString& label, FieldOptions options)
{
    auto field = std::make_unique<TextField>(m_dataset, column, label, options, m_fieldPanel);
    TextField& added = *field;
    auto* caption = new QLabel(label + QLatin1Char(':'));
    caption->setBuddy(field->editor());
    m_fieldLayout->addRow(caption, field->editor());
    m_fields.push_back(std::move(field));
    return added;
}

void RegisterScreen::setGrid(QList<data::GridColumn> columns)
{
    m_gridBar = new QToolButton;
    m_gridBar->setObjectName(QStringLiteral("btGrade"));
    m_gridBar->setText(QStringLiteral("Grade"));
    m_gridBar->setCheckable(true);
    m_gridBar->setAutoRaise(true);
    m_gridBar->setFocusPolicy(Qt::NoFocus);
    m_gridBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_gridBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("dbgDados"));
    m_model = new data::DatasetModel(m_dataset, columns, this);
    m_grid->setModel(m_model);
    m_model->linkSelection(m_grid->selectionModel());
    connect(m_model, &data::DatasetModel::fetchFailed, this, &RegisterScreen::showDatabaseError);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    const data::TableMetadata& meta = m_dataset.connection().metadata(m_dataset.table());
    int width = 2 * m_grid->frameWidth();
    for (int c = 0; c < columns.size(); ++c) {
        const int w = gridColumnWidth(m_grid->fontMetrics(), columns[c].caption, meta.typeOf(columns[c].column));
        m_grid->setColumnWidth(c, w);
        width += w;
    }
    m_grid->setMinimumWidth(qMax(width, m_fieldPanel->sizeHint().width()));
    m_grid->setMinimumHeight(m_grid->verticalHeader()->defaultSectionSize() * 9
                             + m_grid->horizontalHeader()->sizeHint().height());

    m_body->insertWidget(1, m_gridBar);
    m_body->insertWidget(2, m_grid, 1);
    connect(m_gridBar, &QToolButton::toggled, this, &RegisterScreen::setGridExpanded);
    setGridExpanded(false);
}

void RegisterScreen::setSearch(SearchRequest request)
{
    m_searchRequest = std::move(request);
    m_searchButton->setVisible(m_services.searches != nullptr);
}

void RegisterScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Once per opening.
    setTabOrderOfControls();
    if (m_gridBar)
        m_gridBar->setChecked(false);
    loadFields();
    updateControls();
    m_insertButton->setFocus();
}

void RegisterScreen::setTabOrderOfControls()
{
    // Enter after the last field lands on "Salvar", the first button enabled then.
    QList<QWidget*> order;
    for (const auto& field : m_fields)
        order << field->editor();
    order << m_insertButton << m_changeButton << m_deleteButton << m_saveButton << m_cancelButton << m_searchButton;
    if (m_grid)
        order << m_grid;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void RegisterScreen::setGridExpanded(bool expanded)
{
    m_gridBar->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    m_grid->setVisible(expanded);
    layout()->activate(); // the window's minimum size follows the grid at once
    adjustSize();
}

bool RegisterScreen::isEditing() const
{
    return m_dataset.state() == data::Dataset::State::Insert || m_dataset.state() == data::Dataset::State::Edit;
}

void RegisterScreen::updateControls()
{
    const bool editing = isEditing();
    bool hasRows = m_dataset.fetchedCount() > 0;
    try {
        hasRows = !m_dataset.isEmpty();
    } catch (const data::DbError& e) {
        showDatabaseError(e.text());
    }
    m_insertButton->setEnabled(!editing);
    m_changeButton->setEnabled(!editing && hasRows);
    m_deleteButton->setEnabled(!editing && hasRows);
    m_searchButton->setEnabled(!editing && hasRows);
    m_saveButton->setEnabled(editing);
    m_cancelButton->setEnabled(editing);
    m_fieldPanel->setEnabled(editing);
    if (m_grid)
        m_grid->setEnabled(!editing);
}

void RegisterScreen::loadFields()
{
    for (const auto& field : m_fields)
        field->load();
}

void RegisterScreen::focusFirstField()
{
    for (const auto& field : m_fields) {
        if (!field->isReadOnly()) {
            field->editor()->setFocus(Qt::TabFocusReason); // as if tabbed into: the text is selected
            return;
        }
    }
}

void RegisterScreen::insertRow()
{
    if (!users::checkRight(m_services.rights, m_services.messages, users::RightKind::Insert, m_screenName))
        return;
    if (attempt([this] { m_dataset.insert(); }, std::nullopt))
        focusFirstField();
}

void RegisterScreen::changeRow()
{
    if (!users::checkRight(m_services.rights, m_services.messages, users::RightKind::Change, m_screenName))
        return;
    if (attempt([this] { m_dataset.edit(); }, std::nullopt))
        focusFirstField();
}

void RegisterScreen::deleteRow()
{
    if (!users::checkRight(m_services.rights, m_services.messages, users::RightKind::Delete, m_screenName))
        return;
    if (!m_services.messages.ask(MessageIcon::Warning, QStringLiteral("Atenção"), QStringLiteral("Confirma exclusão?"),
                                 platform::DefaultButton::No))
        return;
    attempt([this] { m_dataset.remove(); }, data::WriteOperation::Delete);
}

void RegisterScreen::saveRow()
{
    for (const auto& field : m_fields) {
        if (field->isRequired() && field->isEmpty()) {
            m_services.messages.show(MessageIcon::Warning, QStringLiteral("Atenção"),
                                     QStringLiteral("O campo \"%1\" é obrigatório!").arg(field->label()));
            field->editor()->setFocus();
            return;
        }
    }
    const bool posted = attempt(
        [this] {
            stampRegistration(m_dataset, m_services.session.login(), QDateTime::currentDateTime());
            m_dataset.post();
        },
        data::WriteOperation::Post);
    if (!posted)
        return;
    m_insertButton->setFocus();
    m_services.messages.show(MessageIcon::Information, QStringLiteral("Informação"),
                             QStringLiteral("Cadastro efetuado com sucesso!"));
}

void RegisterScreen::cancelEdits()
{
    m_dataset.cancel();
    m_insertButton->setFocus();
}

void RegisterScreen::search()
{
    if (m_searchRequest && m_services.searches)
        m_services.searches->open(*m_searchRequest, this);
}

void RegisterScreen::reject()
{
    if (isEditing()) {
        if (!m_services.messages.ask(MessageIcon::Warning, QStringLiteral("Atenção"),
                                     QStringLiteral("Deseja sair sem salvar as alterações?"),
                                     platform::DefaultButton::Yes))
            return;
        m_dataset.cancel();
    }
    QDialog::reject();
}

bool RegisterScreen::attempt(const std::function<void()>& operation, std::optional<data::WriteOperation> write)
{
    try {
        operation();
        return true;
    } catch (const data::DbError& error) {
        showError(error, write);
        return false;
    }
}

void RegisterScreen::showError(const data::DbError& error, std::optional<data::WriteOperation> write)
{
    if (write) {
        const auto message = data::writeErrorMessage(error, *write, m_dataset.connection().role(), m_dataset.table());
        if (message) {
            m_services.messages.show(MessageIcon::Error, message->caption, message->text);
            return;
        }
    }
    showDatabaseError(error.text());
}

void RegisterScreen::showDatabaseError(const QString& databaseText)
{
    m_services.messages.show(MessageIcon::Error, QStringLiteral("Erro"), databaseText);
}

} // namespace forms
