/*
 * Binds this computer to a terminal number picked from a grid over the terminals dataset. Each
 * explicit show reads the computer's name and reopens the dataset. bind() requires a selected row
 * and runs the TerminalSettings and TerminalRegistry checks before reading anything. If the
 * terminal is bound to another computer, it asks before taking it over. It then stores the binding
 * in the registry and in the local terminal settings, and reloads the grid on the same row. The
 * other buttons open the terminal-registration and help screens through the screen catalog.
 */
#include "cash/ui/tfvincnrmaq.h"

#include "cash/terminal_registry.h"
#include "cash/terminal_settings.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/db_error.h"
#include "forms/screen_catalog.h"
#include "platform/message_service.h"
#include "platform/operation_error.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace cash {

using platform::MessageIcon;

namespace {

// Code identifies a row, and reload() relocates to it; Number is the terminal number shown and
// quoted to the user.
const QString Code = QStringLiteral("NRCAD");
const QString Number = QStringLiteral("NRMAQ");

} // namespace

TFVincNrMAQ::TFVincNrMAQ(platform::MessageService& messages, std::unique_ptr<data::Dataset> terminals,
                         TerminalRegistry& registry, TerminalSettings& terminal, const forms::ScreenCatalog& screens,
                         QString helpFile, NameReader readName, QWidget* parent)
    : ScreenShell(messages, parent), m_terminals(std::move(terminals)), m_registry(registry), m_terminal(terminal),
      m_screens(screens), m_helpFile(std::move(helpFile)), m_readName(std::move(readName))
{
    setTitle(QStringLiteral("VINCULAÇÃO DE TERMINAIS"));
    auto* form = new QFormLayout;
    m_computer = new QLineEdit;
    m_computer->setObjectName(QStringLiteral("edNomeComputador"));
    m_computer->setReadOnly(true);
    form->addRow(QStringLiteral("Nome do Computador:"), m_computer);
    body()->addLayout(form);

    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("dbgTerminais"));
    m_model = new data::DatasetModel(
        *m_terminals, {{Number, QStringLiteral("Terminal")}, {QStringLiteral("NMMAQ"), QStringLiteral("Computador")}},
        this);
    m_grid->setModel(m_model);
    // Ties the grid's selection to the model, so picking a grid row positions the dataset that
    // bind() reads.
    m_model->linkSelection(m_grid->selectionModel());
    connect(m_model, &data::DatasetModel::fetchFailed, this,
            [this](const QString& text) { this->messages().show(MessageIcon::Error, QStringLiteral("Erro"), text); });
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The first column is as wide as its header text plus 40 pixels.
    m_grid->setColumnWidth(0, m_grid->fontMetrics().horizontalAdvance(QStringLiteral("Terminal")) + 40);
    m_grid->setMinimumSize(360, 200);
    body()->addWidget(m_grid, 1);

    addButton(QStringLiteral("Vincular Máquina"), "btVincular", [this] { bind(); });
    addButton(QStringLiteral("Cadastrar Terminais"), "btCadastrar", [this] { registerTerminals(); });
    buttonRow()->addStretch();
    addButton(QStringLiteral("Ajuda"), "btAjuda", [this] { showHelp(); });
}

TFVincNrMAQ::~TFVincNrMAQ()
{
    // The grid goes while the dataset it shows is still there.
    m_terminals->disconnect(this);
    delete m_grid;
    delete m_model;
}

void TFVincNrMAQ::showEvent(QShowEvent* event)
{
    ScreenShell::showEvent(event);
    // Spontaneous show events from the window system skip the reload; only explicit shows re-read
    // the name and the rows.
    if (event->spontaneous())
        return;
    const platform::ComputerName name = m_readName();
    m_computer->setText(name.name);
    // A failed name lookup leaves the field empty and reports the error code, but the rows still
    // load.
    if (name.name.isEmpty())
        messages().show(MessageIcon::Error, QStringLiteral("Erro"),
                        QStringLiteral("Ocorreu o erro %1 ao procurar o nome do computador.").arg(name.error));
    // Reopens the dataset if it is already open, so rows changed elsewhere appear; otherwise it
    // opens it for the first time.
    run([this] { m_terminals->isOpen() ? m_terminals->reopen() : m_terminals->open(); });
    m_grid->setFocus();
}

void TFVincNrMAQ::bind()
{
    // With no selectable row, bind() stops by throwing an OperationError rather than showing a
    // message itself.
    if (!m_terminals->isOpen() || m_terminals->isEmpty())
        throw platform::OperationError(MessageIcon::Error, QStringLiteral("Balcora"),
                                       QStringLiteral("Selecione o número da máquina!"));
    // Both requirements are checked before the selected code is read and before any question is
    // asked.
    m_terminal.requireNoUnfinishedSale();
    m_registry.requireAdministration();
    const qint64 code = m_terminals->value(Code).toLongLong();
    const QString computer = m_computer->text();
    // A value here names the computer that holds this terminal. The question defaults to No, and
    // declining returns with nothing changed.
    const std::optional<QString> other = m_registry.boundElsewhere(code, computer);
    if (other &&
        !messages().ask(MessageIcon::Warning, QStringLiteral("Atenção"),
                        takeOverQuestion(m_terminals->value(Number).toLongLong(), *other), platform::DefaultButton::No))
        return;
    // The number returned by bind(), not the one shown in the grid, is stored in the local
    // terminal settings with this computer's name.
    const qint64 number = m_registry.bind(code, computer, other);
    m_terminal.setMachine(number, computer);
    // Reopening loses the current row, so the grid is repositioned on the terminal just bound.
    reload(code);
    messages().show(MessageIcon::Information, QStringLiteral("Balcora"),
                    QStringLiteral("Máquina vinculada com sucesso!"));
}

void TFVincNrMAQ::registerTerminals()
{
    m_screens.open({QStringLiteral("TFCadNrMAQ"), this});
    // The code is read after open() returns. With no rows, an invalid QVariant makes reload() only
    // reopen the dataset.
    reload(m_terminals->isOpen() && !m_terminals->isEmpty() ? m_terminals->value(Code) : QVariant());
}

void TFVincNrMAQ::reload(const QVariant& code)
{
    m_terminals->reopen();
    if (code.isValid())
        m_terminals->locate(Code, code);
}

void TFVincNrMAQ::showHelp()
{
    // The help screen is opened with its own title and the help file given to the constructor.
    forms::ScreenRequest request{QStringLiteral("TFTips"), this};
    request.title = QStringLiteral("CADASTRO DE TERMINAIS");
    request.document = m_helpFile;
    m_screens.open(request);
}

} // namespace cash
