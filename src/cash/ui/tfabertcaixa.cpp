/*
 * Runs the shift opening dialog. Each non-spontaneous show refills the fields from ShiftOpening.
 * Confirming parses the typed balance and opens the shift through ShiftOpening. It then shows any
 * local-copy failure and the opening details, hands the shift to the report presenter if one was
 * given, and closes the dialog as accepted.
 */
#include "cash/ui/tfabertcaixa.h"

#include "cash/shift_opening.h"
#include "core/ptbr.h"
#include "platform/message_service.h"
#include "platform/operation_error.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace cash {

using platform::MessageIcon;

namespace {

QLineEdit* readOnlyBox(const char* name)
{
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    // Wide enough for fourteen digits plus 16 pixels of margin.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 14 + 16);
    return box;
}

} // namespace

TFAbertCaixa::TFAbertCaixa(platform::MessageService& messages, ShiftOpening& opening, ReportPresenter presentReport,
                           QWidget* parent)
    : ScreenShell(messages, parent), m_opening(opening), m_presentReport(std::move(presentReport))
{
    setTitle(QStringLiteral("ABERTURA DO CAIXA"));
    setWindowTitle(QStringLiteral("Balcora"));
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setContentsMargins(24, 8, 24, 8);
    m_date = readOnlyBox("edDtAbert");
    m_time = readOnlyBox("edHrAbert");
    m_lastClosing = readOnlyBox("edUltFech");
    m_lastClosing->setAlignment(Qt::AlignRight);
    m_balance = new QLineEdit;
    m_balance->setObjectName(QStringLiteral("ceVlAbert"));
    m_balance->setAlignment(Qt::AlignRight);
    // Matched to the read-only boxes, which readOnlyBox has already sized.
    m_balance->setFixedWidth(m_lastClosing->width());
    QFont strong = m_balance->font();
    strong.setBold(true);
    m_balance->setFont(strong);
    form->addRow(QStringLiteral("Data da Abertura do Caixa:"), m_date);
    form->addRow(QStringLiteral("Hora da Abertura do Caixa:"), m_time);
    form->addRow(QStringLiteral("Último Fechamento:"), m_lastClosing);
    form->addRow(QStringLiteral("Saldo Inicial do Caixa:"), m_balance);
    body()->addLayout(form);

    buttonRow()->addStretch();
    QPushButton* confirmButton = addButton(QStringLiteral("Confirmar"), "btConfirmar", [this] { confirm(); });
    addButton(QStringLiteral("Cancelar"), "btCancelar", [this] { reject(); });
    // Tab goes from the balance straight to Confirmar, since the other boxes take no focus.
    setTabOrder(m_balance, confirmButton);
}

void TFAbertCaixa::showEvent(QShowEvent* event)
{
    ScreenShell::showEvent(event);
    // A spontaneous show, such as the window returning from being minimised, keeps what the user
    // typed.
    if (event->spontaneous())
        return;
    const core::Money preset = m_opening.presetBalance();
    m_date->setText(core::ptbr::date(m_opening.today()));
    // The time is filled only after confirming, with the time the shift was actually opened.
    m_time->clear();
    m_lastClosing->setText(core::ptbr::money(preset));
    m_balance->setText(core::ptbr::money(preset));
    m_balance->setFocus(Qt::TabFocusReason);
    // Selected so that typing replaces the proposed balance.
    m_balance->selectAll();
}

void TFAbertCaixa::confirm()
{
    const QString typed = m_balance->text().trimmed();
    // An empty box means a zero balance; text that does not parse gives no value.
    const std::optional<core::Money> balance = typed.isEmpty() ? core::Money() : core::ptbr::parseMoney(typed);
    // More than two decimals are refused, because a value like 10,005 no longer equals itself once
    // rounded to two places.
    if (!balance || balance->rounded(2) != *balance) {
        m_balance->setFocus();
        throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                                       QStringLiteral("O valor do campo \"Saldo Inicial do Caixa\" não é válido!"));
    }
    const OpeningOutcome outcome = m_opening.open(*balance);
    // The shift is already open at this point, so this failure is only reported and the dialog
    // goes on.
    if (!outcome.localCopyFailure.isEmpty())
        messages().show(MessageIcon::Error, QStringLiteral("Erro"), outcome.localCopyFailure);
    m_time->setText(core::ptbr::time(outcome.shift.openingTime));
    messages().show(MessageIcon::Information, QStringLiteral("Informação"), openingMessage(outcome.shift));
    if (m_presentReport)
        m_presentReport(outcome.shift);
    accept();
}

} // namespace cash
