/*
 * Stores this terminal's cash register name and machine number in the install's configuration file
 * and mirrors them into the session. Each setter writes the file first and updates the session
 * only after the write succeeds, so a failed write leaves the session as it was.
 */
#include "cash/terminal_settings.h"

#include "cash/cash_register_status.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "platform/terminal_config.h"

#include <QFile>

namespace cash {

using platform::MessageIcon;
using platform::OperationError;

namespace {

OperationError configNotSaved(const platform::InstallRoot& root)
{
    return {MessageIcon::Error, QStringLiteral("Erro"),
            QStringLiteral("Não foi possível gravar o arquivo %1.").arg(root.configZozIni())};
}

} // namespace

TerminalSettings::TerminalSettings(platform::InstallRoot root, platform::Session& session, CashRegisterStatus& status)
    : m_root(std::move(root)), m_session(session), m_status(status)
{
}

void TerminalSettings::defineCashRegister(const QString& name)
{
    if (name.trimmed().isEmpty())
        throw OperationError(MessageIcon::Error, QStringLiteral("Balcora"),
                             QStringLiteral("Nenhum caixa selecionado."));
    if (!platform::TerminalConfig(m_root).setCashRegisterName(name))
        throw configNotSaved(m_root);
    m_session.setCashRegisterName(name);
    // Refreshed last, once the file and the session both hold the new name.
    m_status.refresh();
}

void TerminalSettings::setMachine(qint64 number, const QString& computerName)
{
    // The number is stored as its decimal text, so 3 is written as "3".
    if (!platform::TerminalConfig(m_root).setMachine(QString::number(number), computerName))
        throw configNotSaved(m_root);
    m_session.setMachineNumber(QString::number(number));
}

void TerminalSettings::requireNoUnfinishedSale() const
{
    // Only the file's existence is tested, not its contents.
    if (QFile::exists(m_root.nrVendaIni()))
        throw OperationError{MessageIcon::Warning, QStringLiteral("Atenção"),
                             QStringLiteral("Há uma venda não finalizada neste terminal.\r\n"
                                            "Finalize ou cancele a venda antes de vincular a máquina a outro número.")};
}

} // namespace cash
