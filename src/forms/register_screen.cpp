/*
 * Builds a register screen around one dataset. It holds a group box of fields, which may be split
 * into boxes on a grid, a row of standard buttons, and optionally a row grid, record navigator,
 * hint line and extra buttons. The buttons run insert, change, delete, save, cancel and search
 * through run() and attempt(), which catch DbError and show it. Dataset signals drive the screen
 * back: state changes reload the fields and re-enable buttons, and row moves reload the fields and
 * the navigator. Each program-driven show opens or reopens the dataset and builds the tab order
 * from what has been added by then.
 */
#include "forms/register_screen.h"

#include "forms/field_scroll_area.h"
#include "forms/focus_hints.h"
#include "forms/grid_columns.h"
#include "forms/record_navigator.h"

#include "data/connection.h"
#include "data/db_error.h"
#include "data/registration_stamp.h"
#include "data/write_error_message.h"
#include "forms/image_field.h"
#include "forms/lookup_field.h"
#include "forms/text_field.h"
#include "platform/access_rights.h"
#include "platform/message_service.h"
#include "platform/session.h"

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace forms {

using platform::MessageIcon;

namespace {

// The buttons shown until setButtons replaces the list. setSearch also checks it before showing
// Search.
const QList<RegisterScreen::Button> DefaultButtons = {
    RegisterScreen::Button::Insert, RegisterScreen::Button::Change, RegisterScreen::Button::Delete,
    RegisterScreen::Button::Save,   RegisterScreen::Button::Cancel, RegisterScreen::Button::Search,
};

// Grids wider than this give the room of their description to the other
// columns and scroll sideways, so the screen fits the smaller monitor.
constexpr int MaxGridWidth = 960;

} // namespace

RegisterScreen::RegisterScreen(const ScreenServices& services, std::unique_ptr<data::Dataset> dataset,
                               QString screenName, QWidget* parent)
    : ScreenShell(services.messages, parent), m_services(services), m_dataset(std::move(dataset)),
      m_screenName(std::move(screenName)), m_shownButtons(DefaultButtons)
{
    m_fieldPanel = new QGroupBox;
    m_fieldPanel->setObjectName(QStringLiteral("pnlCampos"));
    m_fieldLayout = new QFormLayout(m_fieldPanel);
    // Editors keep their own size hint instead of stretching to the panel's width.
    m_fieldLayout->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_fieldLayout->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_fieldLayout->setContentsMargins(16, 12, 16, 12);
    body()->addWidget(new FieldScrollArea(m_fieldPanel));
    body()->addStretch(0); // takes the height the window is given while no grid shows

    // button() indexes m_standardButtons by the enum's numeric value, so these entries follow that
    // order.
    const std::pair<const char*, const char*> standard[] = {
        {"Inserir", "btInserir"}, {"Alterar", "btAlterar"},   {"Excluir", "btExcluir"},
        {"Salvar", "btSalvar"},   {"Cancelar", "btCancelar"}, {"Localizar", "btLocalizar"},
    };
    for (const auto& [text, name] : standard) {
        QPushButton* b = makeButton(QString::fromUtf8(text), name);
        buttonRow()->addWidget(b);
        m_standardButtons << b;
    }
    // Search stays hidden until setSearch, and even then only with a search service and Search
    // among the shown buttons.
    button(Button::Search)->setVisible(false);

    // Each button calls its member inside run(), the same wrapper attempt() uses.
    auto connectButton = [this](Button which, void (RegisterScreen::*slot)()) {
        connect(button(which), &QPushButton::clicked, this, [this, slot] { run([this, slot] { (this->*slot)(); }); });
    };
    connectButton(Button::Insert, &RegisterScreen::insertRow);
    connectButton(Button::Change, &RegisterScreen::changeRow);
    connectButton(Button::Delete, &RegisterScreen::deleteRow);
    connectButton(Button::Save, &RegisterScreen::saveRow);
    connectButton(Button::Cancel, &RegisterScreen::cancelEdits);
    connectButton(Button::Search, &RegisterScreen::search);

    // Entering or leaving Insert/Edit changes both what the fields show and which buttons are
    // enabled.
    connect(m_dataset.get(), &data::Dataset::stateChanged, this, [this] {
        loadFields();
        updateControls();
    });
    // A move to another row refreshes the fields and navigator but leaves the standard buttons as
    // they are.
    connect(m_dataset.get(), &data::Dataset::currentRowChanged, this, [this] {
        loadFields();
        followCurrentRow();
    });
    connect(m_dataset.get(), &data::Dataset::rowChanged, this, [this] {
        loadFields();
        followCurrentRow();
    });
    // Row count changes can switch Change, Delete and Search between enabled and disabled.
    connect(m_dataset.get(), &data::Dataset::rowsReset, this, &RegisterScreen::updateControls);
    connect(m_dataset.get(), &data::Dataset::rowInserted, this, &RegisterScreen::updateControls);
    connect(m_dataset.get(), &data::Dataset::rowRemoved, this, &RegisterScreen::updateControls);
}

RegisterScreen::~RegisterScreen()
{
    // The controls go while the dataset they show is still there.
    m_dataset->disconnect(this);
    // m_grid and m_model stay null unless setGrid ran; deleting null does nothing. The grid goes
    // before the model it shows.
    delete m_grid;
    delete m_model;
    delete m_fieldPanel;
}

Field* RegisterScreen::fieldOf(const QString& column) const
{
    // Column names match without regard to case, and the first match wins; the result is null when
    // none matches.
    for (const auto& field : m_fields) {
        if (field->column().compare(column, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

QWidget* RegisterScreen::editorOf(const QString& column) const
{
    const Field* field = fieldOf(column);
    return field ? field->editor() : nullptr;
}

QPushButton* RegisterScreen::button(Button which) const { return m_standardButtons[static_cast<int>(which)]; }

TextField& RegisterScreen::addTextField(const QString& column, const QString& label, FieldOptions options)
{
    return addField<TextField>(column, label, options);
}

Field& RegisterScreen::addLookupField(const QString& column, const QString& label, LookupSource source,
                                      FieldOptions options)
{
    return addField<LookupField>(column, label, std::move(source), m_services.searches, m_services.messages, options);
}

Field& RegisterScreen::addImageField(const QString& column, const QString& label, FieldOptions options)
{
    // Picture files are picked through ImageField::choosePictureFile.
    return addField<ImageField>(column, label, ImageField::FileChooser(&ImageField::choosePictureFile),
                                m_services.messages, options);
}

QWidget* RegisterScreen::fieldPanel() const { return m_fieldPanel; }

void RegisterScreen::placeField(std::unique_ptr<Field> field)
{
    // The buddy lets the caption's mnemonic focus the field's focus target.
    auto* caption = new QLabel(field->label() + QLatin1Char(':'));
    caption->setBuddy(field->focusTarget());
    // Once addFieldBox has run, new fields go into the last box added, not the main form.
    if (m_boxes.empty())
        m_fieldLayout->addRow(caption, field->editor());
    else
        m_boxes.back()->place(caption, field->editor());
    // Focus targets gather here in adding order, for the tab chain built in showEvent.
    m_panelControls << field->focusTarget();
    m_fields.push_back(std::move(field));
}

void RegisterScreen::addPanelRow(const QString& label, QWidget* control)
{
    if (m_boxes.empty())
        m_fieldLayout->addRow(label + QLatin1Char(':'), control);
    else
        m_boxes.back()->place(new QLabel(label + QLatin1Char(':')), control);
    m_panelControls << control;
}

void RegisterScreen::setPanelTitle(const QString& title) { m_fieldPanel->setTitle(title); }

// Boxes share one grid sheet, added as a full-width form row on the first call. For each grid
// column, m_boxRowsTaken keeps the first free row, and row < 0 takes that free row of the box's
// first column. For example, with nothing taken, a box at column 0, span 2, row -1 lands on row 0
// and leaves [1,1]. A box at column 1 with row -1 then lands on row 1 and leaves [1,2].
FieldBox& RegisterScreen::addFieldBox(const QString& title, int columns, BoxPlace place)
{
    if (!m_boxLayout) {
        auto* sheet = new QWidget;
        m_boxLayout = new QGridLayout(sheet);
        m_boxLayout->setContentsMargins(0, 0, 0, 0);
        m_fieldLayout->addRow(sheet);
    }
    while (m_boxRowsTaken.size() < place.column + place.columnSpan)
        m_boxRowsTaken << 0;
    if (place.row < 0)
        place.row = m_boxRowsTaken[place.column];
    for (int c = place.column; c < place.column + place.columnSpan; ++c)
        m_boxRowsTaken[c] = qMax(m_boxRowsTaken[c], place.row + place.rowSpan);
    m_boxes.push_back(std::make_unique<FieldBox>(title, columns));
    m_boxLayout->addWidget(m_boxes.back()->box(), place.row, place.column, place.rowSpan, place.columnSpan);
    m_boxStartRows << place.row;
    // Rows where some box starts keep their natural height; every other row gets stretch 1 and
    // takes the spare height.
    for (int row = 0; row < m_boxLayout->rowCount(); ++row)
        m_boxLayout->setRowStretch(row, m_boxStartRows.contains(row) ? 0 : 1);
    return *m_boxes.back();
}

// Puts control to the right of the column's editor. The column has to belong to an added field,
// because fieldOf's result is used without a check. Inside a box, the box does the placing.
void RegisterScreen::addBeside(const QString& column, QWidget* control)
{
    QWidget* editor = fieldOf(column)->editor();
    for (const auto& box : m_boxes) {
        if (box->holds(editor)) {
            box->addBeside(editor, control);
            return;
        }
    }
    int row = -1;
    QFormLayout::ItemRole role = QFormLayout::FieldRole;
    m_fieldLayout->getWidgetPosition(control, &row, &role);
    // Deleting the taken items leaves the control itself alive, since a layout item does not own
    // its widget.
    if (row >= 0) { // a field's control leaves its own row and caption
        const QFormLayout::TakeRowResult taken = m_fieldLayout->takeRow(row);
        if (taken.labelItem)
            delete taken.labelItem->widget();
        delete taken.labelItem;
        delete taken.fieldItem;
    }
    // getWidgetPosition gives -1 when the editor is no direct form item, for example when an
    // earlier lineUp already wrapped it.
    m_fieldLayout->getWidgetPosition(editor, &row, &role);
    if (row < 0) {
        lineUp(editor, control); // already on its line
        return;
    }
    m_fieldLayout->removeWidget(editor);
    m_fieldLayout->setWidget(row, QFormLayout::FieldRole, lineUp(editor, control));
}

void RegisterScreen::setFieldHint(const QString& column, const QString& hint)
{
    // On the first hint, the hint line is created and added below what body() holds. FocusHints
    // writes its texts into it through the callback.
    if (!m_hintLine) {
        m_hintLine = new QLabel;
        m_hintLine->setObjectName(QStringLiteral("stbDica"));
        m_hintLine->setFrameShape(QFrame::StyledPanel);
        m_hintLine->setFrameShadow(QFrame::Sunken);
        m_hintLine->setMinimumHeight(m_hintLine->fontMetrics().height() + 8);
        body()->addWidget(m_hintLine); // the grid, placed before or after, goes above it
        m_hints = new FocusHints([this](const QString& text) { m_hintLine->setText(text); }, this);
    }
    // Hints are keyed by the field's focus target, so the column has to belong to an added field.
    m_hints->add(fieldOf(column)->focusTarget(), hint);
}

void RegisterScreen::addRecordNavigator()
{
    m_navigator = new RecordNavigator(*m_dataset, m_services.messages, this);
    // One stretch, shared with addExtraButton, pushes the navigator and extra buttons to the right
    // of the standard ones.
    if (m_extraButtons.isEmpty())
        buttonRow()->addStretch();
    for (QPushButton* b : m_navigator->buttons()) {
        buttonRow()->addWidget(b);
        m_extraButtons << b;
    }
}

// Call at most once, because a second call would replace m_grid and m_model without removing the
// first grid. addGridAction needs this to have run.
void RegisterScreen::setGrid(QList<data::GridColumn> columns, GridPlacement placement)
{
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("dbgDados"));
    m_model = new data::DatasetModel(*m_dataset, columns, this);
    m_grid->setModel(m_model);
    m_model->linkSelection(m_grid->selectionModel());
    connect(m_model, &data::DatasetModel::fetchFailed, this, &RegisterScreen::showDatabaseError);
    setUpRowGrid(m_grid);
    // Both frame sides are added to the fitted column widths, which stay within MaxGridWidth. With
    // a frame of 1 and columns fitted to 700, this is 702. A field panel 820 wide would then raise
    // the minimum to 820.
    const int width =
        2 * m_grid->frameWidth() +
        fitGridColumns(m_grid, columns, m_dataset->connection().metadata(m_dataset->table()), MaxGridWidth);
    m_grid->setMinimumWidth(qMax(width, m_fieldPanel->sizeHint().width()));
    // Room for nine rows plus the header.
    m_grid->setMinimumHeight(m_grid->verticalHeader()->defaultSectionSize() * 9 +
                             m_grid->horizontalHeader()->sizeHint().height());

    // Above the fields, the grid is always shown and takes the spare height.
    if (placement == GridPlacement::AboveFields) {
        body()->insertWidget(0, m_grid, 1);
        return;
    }
    m_gridBar = new QToolButton;
    m_gridBar->setObjectName(QStringLiteral("btGrade"));
    m_gridBar->setText(QStringLiteral("Grade"));
    m_gridBar->setCheckable(true);
    m_gridBar->setAutoRaise(true);
    m_gridBar->setFocusPolicy(Qt::NoFocus);
    m_gridBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_gridBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Index 1 falls after the field scroll area and before the stretch added in the constructor.
    body()->insertWidget(1, m_gridBar);
    body()->insertWidget(2, m_grid, 1);
    connect(m_gridBar, &QToolButton::toggled, this, &RegisterScreen::setGridExpanded);
    // The grid starts collapsed, and showEvent collapses it again on each opening.
    setGridExpanded(false);
}

void RegisterScreen::addGridSeparator()
{
    // Does nothing until the first addGridAction has created the menu.
    if (m_gridMenu)
        m_gridMenu->addSeparator();
}

QAction* RegisterScreen::addGridAction(const QString& text, const char* objectName, std::function<void()> action)
{
    if (!m_gridMenu) {
        m_gridMenu = new QMenu(this);
        m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
        // A right click on a row first selects it and refreshes the navigator, then opens the
        // menu. A click outside the rows shows nothing.
        connect(m_grid, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
            const QModelIndex index = m_grid->indexAt(at);
            if (!index.isValid())
                return;
            m_grid->selectRow(index.row());
            followCurrentRow();
            m_gridMenu->exec(m_grid->viewport()->mapToGlobal(at));
        });
    }
    QAction* entry = m_gridMenu->addAction(text);
    entry->setObjectName(QString::fromLatin1(objectName));
    // Menu actions run through run(), like the buttons.
    connect(entry, &QAction::triggered, this, [this, action = std::move(action)] { run(action); });
    return entry;
}

void RegisterScreen::setSearch(SearchRequest request)
{
    m_searchRequest = std::move(request);
    // The visibility set here holds whichever of setSearch and setButtons comes first; setButtons
    // only ever hides.
    button(Button::Search)->setVisible(m_services.searches != nullptr && m_shownButtons.contains(Button::Search));
}

void RegisterScreen::setButtons(const QList<Button>& buttons)
{
    // Every standard button leaves the row first. The listed ones come back at the row's start in
    // the given order, ahead of the stretch and extra buttons. Unlisted ones stay hidden, and
    // listed ones keep their current visibility, so Search still waits for setSearch.
    for (QPushButton* b : m_standardButtons)
        buttonRow()->removeWidget(b);
    for (int i = 0; i < m_standardButtons.size(); ++i) {
        const Button which = static_cast<Button>(i);
        if (!buttons.contains(which))
            m_standardButtons[i]->setVisible(false);
    }
    for (int i = 0; i < buttons.size(); ++i)
        buttonRow()->insertWidget(i, button(buttons[i]));
    m_shownButtons = buttons;
}

QPushButton* RegisterScreen::addExtraButton(const QString& text, const char* objectName, std::function<void()> action)
{
    if (m_extraButtons.isEmpty())
        buttonRow()->addStretch();
    QPushButton* b = addButton(text, objectName, std::move(action));
    m_extraButtons << b;
    return b;
}

void RegisterScreen::showEvent(QShowEvent* event)
{
    ScreenShell::showEvent(event);
    // Shows the window system causes, such as restoring from minimised, are skipped.
    if (event->spontaneous())
        return;
    // Once per opening.
    fitToScreen();
    setTabOrderOfControls();
    if (m_gridBar)
        m_gridBar->setChecked(false);
    // A dataset that is already open is read again, so each opening shows current rows. A failure
    // is shown as a plain database error.
    attempt([this] { m_dataset->isOpen() ? m_dataset->reopen() : m_dataset->open(); }, std::nullopt);
    loadFields();
    updateControls();
    button(Button::Insert)->setFocus();
}

void RegisterScreen::setTabOrderOfControls()
{
    // Enter after the last field lands on "Salvar", the first button enabled then.
    QList<QWidget*> order = m_panelControls;
    // Shown buttons follow in the order given to setButtons.
    for (const Button which : m_shownButtons)
        order << button(which);
    for (QPushButton* extra : m_extraButtons)
        order << extra;
    if (m_grid)
        order << m_grid;
    // Each control is chained to the one before it; a list of one or none sets nothing.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Only used with the grid bar; m_gridBar is null for a grid placed above the fields.
void RegisterScreen::setGridExpanded(bool expanded)
{
    m_gridBar->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    m_grid->setVisible(expanded);
    layout()->activate(); // the window's minimum size follows the grid at once
    fitToScreen();
}

bool RegisterScreen::isEditing() const
{
    return m_dataset->state() == data::Dataset::State::Insert || m_dataset->state() == data::Dataset::State::Edit;
}

void RegisterScreen::updateControls()
{
    const bool editing = isEditing();
    // fetchedCount is the fallback answer when the isEmpty query fails, so the buttons still get a
    // state after the error is shown.
    bool hasRows = m_dataset->fetchedCount() > 0;
    try {
        hasRows = m_dataset->isOpen() && !m_dataset->isEmpty();
    } catch (const data::DbError& e) {
        showDatabaseError(data::userText(e));
    }
    button(Button::Insert)->setEnabled(!editing);
    button(Button::Change)->setEnabled(!editing && hasRows);
    button(Button::Delete)->setEnabled(!editing && hasRows);
    button(Button::Search)->setEnabled(!editing && hasRows);
    button(Button::Save)->setEnabled(editing);
    button(Button::Cancel)->setEnabled(editing);
    // While browsing the panel is disabled, so marking every field editable has no effect on
    // input. While editing, isFieldEditable decides per field and dataset state.
    m_fieldPanel->setEnabled(editing);
    for (const auto& field : m_fields)
        field->setEditable(!editing || isFieldEditable(*field, m_dataset->state()));
    if (m_grid)
        m_grid->setEnabled(!editing);
    followCurrentRow();
}

void RegisterScreen::followCurrentRow()
{
    if (m_navigator)
        m_navigator->enableOnRow(!isEditing());
    controlsUpdated();
}

void RegisterScreen::loadFields()
{
    // Without m_rowShownWhileBrowsing, the fields stay blank while browsing and show the row only
    // while editing.
    const bool blank = !m_rowShownWhileBrowsing && !isEditing();
    for (const auto& field : m_fields)
        blank ? field->clear() : field->load();
}

void RegisterScreen::focusFirstField()
{
    for (const auto& field : m_fields) {
        if (field->focusTarget()->isEnabled()) {
            // Disabled focus targets are skipped; with none enabled, focus stays where it was.
            field->focusTarget()->setFocus(Qt::TabFocusReason); // as if tabbed into: the text is selected
            return;
        }
    }
}

void RegisterScreen::insertRow()
{
    if (!platform::checkRight(m_services.rights, m_services.messages, platform::RightKind::Insert, m_screenName))
        return;
    bool mayStart = false;
    // A DbError from mayInsert, or a false result, stops before the dataset changes.
    if (!attempt([this, &mayStart] { mayStart = mayInsert(); }, std::nullopt) || !mayStart)
        return;
    const bool started = attempt(
        [this] {
            m_dataset->insert();
            // Fields are loaded after rowStarted, so any value it puts into the new row shows.
            rowStarted();
            loadFields();
        },
        std::nullopt);
    // Focus moves only when insert and rowStarted succeeded.
    if (started)
        focusFirstField();
}

void RegisterScreen::changeRow()
{
    if (!platform::checkRight(m_services.rights, m_services.messages, platform::RightKind::Change, m_screenName))
        return;
    const bool started = attempt(
        [this] {
            m_dataset->edit();
            rowStarted();
            loadFields();
        },
        std::nullopt);
    if (started)
        focusFirstField();
}

void RegisterScreen::deleteRow()
{
    if (!platform::checkRight(m_services.rights, m_services.messages, platform::RightKind::Delete, m_screenName))
        return;
    // m_deleteConfirmedByDefault picks which answer Enter gives.
    if (!m_services.messages.ask(MessageIcon::Warning, QStringLiteral("Atenção"), m_deleteQuestion,
                                 m_deleteConfirmedByDefault ? platform::DefaultButton::Yes
                                                            : platform::DefaultButton::No))
        return;
    // The Delete operation lets showError pick a delete-specific message.
    attempt([this] { removeRow(); }, data::WriteOperation::Delete);
}

void RegisterScreen::removeRow() { m_dataset->remove(); }

void RegisterScreen::saveRow()
{
    if (!isEditing())
        return;
    auto refuse = [this](const QString& text, QWidget* focus) {
        m_services.messages.show(MessageIcon::Warning, QStringLiteral("Atenção"), text);
        if (focus)
            focus->setFocus();
    };
    // Fields are checked in adding order, and the first failure stops the save and focuses that
    // field. Invalid input is reported before a missing required value.
    for (const auto& field : m_fields) {
        if (!field->hasValidInput())
            return refuse(QStringLiteral("O valor do campo \"%1\" não é válido!").arg(field->label()),
                          field->focusTarget());
        if (field->isRequired() && field->isEmpty())
            return refuse(field->requiredText(), field->focusTarget());
    }
    // validateRow runs only when every field passed; its refusal may carry no focus widget.
    if (const std::optional<Refusal> refusal = validateRow())
        return refuse(refusal->text, refusal->focus);
    // If beforePost throws, writeRow never runs, and afterPost runs only after the post succeeded.
    const bool posted = attempt(
        [this] {
            beforePost();
            writeRow();
            afterPost();
        },
        data::WriteOperation::Post);
    if (!posted)
        return;
    // On failure, showError has already reported the error and the dataset stays in its editing
    // state. On success, focus returns to Insert for the next row.
    button(Button::Insert)->setFocus();
    m_services.messages.show(MessageIcon::Information, QStringLiteral("Informação"), m_savedMessage);
    rowSaved();
}

void RegisterScreen::writeRow()
{
    // Stamps the session's login and the current time before posting, so the stamp goes into the
    // same write.
    stampRegistration(*m_dataset, m_services.session.login(), QDateTime::currentDateTime());
    m_dataset->post();
}

void RegisterScreen::cancelEdits()
{
    m_dataset->cancel();
    button(Button::Insert)->setFocus();
}

void RegisterScreen::discardChanges() { m_dataset->cancel(); }

void RegisterScreen::search()
{
    if (!m_searchRequest || !m_services.searches)
        return;
    const std::optional<QVariant> key = m_services.searches->open(*m_searchRequest, this);
    if (!key)
        return;
    // A DbError while locating is shown as a plain database error.
    attempt([&] { showChosenRow(*key); }, std::nullopt);
}

void RegisterScreen::showChosenRow(const QVariant& key)
{
    const QString keyColumn = m_dataset->keyColumn();
    // When the second locate also fails, the current row stays where locate left it and nothing is
    // reported.
    if (!m_dataset->locate(keyColumn, key)) {
        m_dataset->reopen(); // a row added since the dataset was read
        m_dataset->locate(keyColumn, key);
    }
}

bool RegisterScreen::attempt(const std::function<void()>& operation, std::optional<data::WriteOperation> write)
{
    bool done = false;
    // Only DbError is caught here; anything else is left to run().
    run([&] {
        try {
            operation();
            done = true;
        } catch (const data::DbError& error) {
            showError(error, write);
        }
    });
    // True only when operation ran to its end.
    return done;
}

void RegisterScreen::showError(const data::DbError& error, std::optional<data::WriteOperation> write)
{
    // For writes, writeErrorMessage may turn the error into a specific caption and text from the
    // connection's role and the table. When it gives nothing, the plain database text is shown.
    if (write) {
        const auto message = data::writeErrorMessage(error, *write, m_dataset->connection().role(), m_dataset->table());
        if (message) {
            m_services.messages.show(MessageIcon::Error, message->caption, message->text);
            return;
        }
    }
    showDatabaseError(data::userText(error));
}

void RegisterScreen::showDatabaseError(const QString& databaseText)
{
    m_services.messages.show(MessageIcon::Error, QStringLiteral("Erro"), databaseText);
}

} // namespace forms
