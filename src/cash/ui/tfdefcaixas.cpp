/*
 * Lets the user set this terminal's cash register. A combo box lists the names passed in, with
 * none selected at first. The confirm button calls define through run, which passes the chosen
 * name, or an empty string when nothing is chosen, to TerminalSettings and then reports success.
 */
#include "cash/ui/tfdefcaixas.h"

#include "cash/terminal_settings.h"
#include "platform/message_service.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace cash {

TFDefCaixas::TFDefCaixas(platform::MessageService& messages, const QStringList& names, TerminalSettings& terminal,
                         QWidget* parent)
    : ScreenShell(messages, parent), m_terminal(terminal)
{
    setTitle(QStringLiteral("Balcora"));
    // The screen has no title band: its label says what it does.
    if (auto* band = findChild<QLabel*>(QStringLiteral("lblTitulo")))
        band->hide();
    setSeparatorVisible(false);

    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Definir Caixa para Esta Máquina:"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    m_names = new QComboBox;
    m_names->setObjectName(QStringLiteral("cbCaixa"));
    m_names->addItems(names);
    // Index -1 leaves no name selected, so the user has to pick one.
    m_names->setCurrentIndex(-1);
    // Wide enough for about 14 'M' characters.
    m_names->setMinimumWidth(m_names->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 14);
    caption->setBuddy(m_names);
    auto* confirm = new QPushButton;
    confirm->setObjectName(QStringLiteral("btConfirmar"));
    confirm->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    confirm->setToolTip(QStringLiteral("Confirmar"));
    confirm->setAccessibleName(QStringLiteral("Confirmar"));
    connect(confirm, &QPushButton::clicked, this, [this] { run([this] { define(); }); });
    row->addWidget(caption);
    row->addWidget(m_names, 1);
    row->addWidget(confirm);
    body()->setContentsMargins(16, 16, 16, 4);
    body()->addLayout(row);
    m_names->setFocus();
}

void TFDefCaixas::define()
{
    // With no selection, an empty string is passed; the success message follows only when
    // defineCashRegister returns without throwing.
    m_terminal.defineCashRegister(m_names->currentIndex() < 0 ? QString() : m_names->currentText());
    messages().show(platform::MessageIcon::Information, QStringLiteral("Balcora"),
                    QStringLiteral("Caixa definido com sucesso!"));
}

} // namespace cash
