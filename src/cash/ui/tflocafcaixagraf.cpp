/*
 * Picks the closed shifts of one register whose opening or closing date falls in a period, or all
 * shifts of a named register. The result of every listing is kept in m_selection, which
 * selection() exposes. The grid starts over an empty query, so nothing is listed until a search
 * runs. search() and showAll() validate the filters and then hand a ShiftQuery to list(). list()
 * runs the query, shows the count and records the query with the register name.
 */
#include "cash/ui/tflocafcaixagraf.h"

#include "cash/ui/shift_list.h"
#include "core/ptbr.h"
#include "data/dataset.h"
#include "forms/date_field.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace cash {

using platform::MessageIcon;
using shift_history::DateColumn;

TFLocAfCaixaGraf::TFLocAfCaixaGraf(platform::MessageService& messages, std::unique_ptr<data::Dataset> shifts,
                                   const QStringList& cashRegisters, QWidget* parent)
    : ScreenShell(messages, parent), m_shifts(std::move(shifts))
{
    setObjectName(QStringLiteral("FLocAfCaixaGraf"));
    setTitle(QStringLiteral("LOCALIZAR ABERTURA/FECHAMENTO DO CAIXA"));

    auto* filters = new QGroupBox;
    auto* grid = new QGridLayout(filters);
    m_name = cashRegisterPicker(cashRegisters);
    grid->addWidget(new QLabel(QStringLiteral("Caixa:")), 0, 0, Qt::AlignRight);
    grid->addWidget(m_name, 0, 1);
    m_field = new QComboBox;
    m_field->setObjectName(QStringLiteral("cbCampo"));
    m_field->addItems({QStringLiteral("0-Data da Abertura"), QStringLiteral("1-Data do Fechamento")});
    // No search field is preselected, so search() refuses until the user chooses opening or
    // closing date.
    m_field->setCurrentIndex(-1);
    grid->addWidget(new QLabel(QStringLiteral("Campo de Pesquisa:")), 1, 0, Qt::AlignRight);
    grid->addWidget(m_field, 1, 1);
    m_from = forms::periodDateEdit("edDataInicial");
    m_to = forms::periodDateEdit("edDataFinal");
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("Data inicial")));
    dates->addWidget(m_from);
    dates->addSpacing(12);
    dates->addWidget(new QLabel(QStringLiteral("Data final")));
    dates->addWidget(m_to);
    dates->addStretch();
    grid->addLayout(dates, 2, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    body()->addWidget(filters);

    // Starting from the none() query keeps the grid empty until the first search.
    m_shifts->setQuery(shift_history::none().select);
    m_grid = shiftGrid(*m_shifts,
                       shiftColumns({QStringLiteral("Caixa"), QStringLiteral("Turno"),
                                     QStringLiteral("Data da Abertura"), QStringLiteral("Hora da Abertura"),
                                     QStringLiteral("Saldo Inicial da Abertura"), QStringLiteral("Data do Fech."),
                                     QStringLiteral("Hora do Fech."), QStringLiteral("Saldo Final do Fechamento")}),
                       this);
    body()->addWidget(m_grid, 1);

    addButton(QStringLiteral("Localizar"), "btLocalizar", [this] { search(); });
    addButton(QStringLiteral("Todos"), "btTodos", [this] { showAll(); });
    // "Fechar" closes the screen through accept(), leaving m_selection as the last listing set it.
    addButton(QStringLiteral("Fechar"), "btFechar", [this] { accept(); });
    buttonRow()->addStretch();

    auto* status = new QStatusBar;
    status->setSizeGripEnabled(false);
    m_countPanel = new QLabel;
    m_countPanel->setObjectName(QStringLiteral("lblRegistros"));
    status->addWidget(m_countPanel, 1);
    layout()->addWidget(status);
    fitToScreen();
}

TFLocAfCaixaGraf::~TFLocAfCaixaGraf()
{
    // Children are deleted in the base destructor, after m_shifts is gone, so the grid is deleted
    // here while its dataset still exists.
    delete m_grid; // before the dataset it shows
}

void TFLocAfCaixaGraf::list(const ShiftQuery& query)
{
    m_countPanel->setText(QString::number(showShifts(*m_shifts, query)) +
                          QStringLiteral(" registro(s) localizado(s)."));
    // Every listing replaces the selection, even one that finds zero rows. The register is
    // whatever the picker shows, which may be empty after search().
    m_selection = ShiftSelection{query, m_name->currentText()};
}

void TFLocAfCaixaGraf::search()
{
    // The title follows the icon: "Erro" for Error and "Atenção" for every other icon.
    const auto refuse = [this](MessageIcon icon, const QString& text, QWidget* focus) {
        messages().show(icon, icon == MessageIcon::Error ? QStringLiteral("Erro") : QStringLiteral("Atenção"), text);
        focus->setFocus();
    };
    // Both dates are parsed up front, but the checks still report the missing field first, then
    // the start date, then the end date.
    const std::optional<QDate> from = core::ptbr::parseDate(m_from->text());
    const std::optional<QDate> to = core::ptbr::parseDate(m_to->text());
    if (m_field->currentIndex() < 0)
        return refuse(MessageIcon::Warning, QStringLiteral("Informe um campo de pesquisa!"), m_field);
    if (!from)
        return refuse(MessageIcon::Warning, QStringLiteral("Informe a data inicial!"), m_from);
    if (!to)
        return refuse(MessageIcon::Warning, QStringLiteral("Informe a data final!"), m_to);
    // Equal dates pass this check, so from == to searches a single day.
    if (*from > *to)
        return refuse(MessageIcon::Error, QStringLiteral("Data inicial maior que data final!"), m_from);
    // Field index 0 filters on the opening date and index 1 on the closing date. The register name
    // is passed as shown, empty included.
    list(shift_history::inPeriod(m_field->currentIndex() == 0 ? DateColumn::Opening : DateColumn::Closing, *from, *to,
                                 m_name->currentText()));
}

void TFLocAfCaixaGraf::showAll()
{
    // Unlike search(), listing everything requires a register to be picked.
    if (m_name->currentText().isEmpty()) {
        messages().show(MessageIcon::Warning, QStringLiteral("Atenção"), QStringLiteral("Informe o caixa!"));
        m_name->setFocus();
        return;
    }
    list(shift_history::all(m_name->currentText()));
}

} // namespace cash
