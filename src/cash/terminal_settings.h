#pragma once

#include "platform/install_root.h"

#include <QString>

namespace platform {
class Session;
}

namespace cash {

class CashRegisterStatus;

// This terminal's cash register and machine number: kept in ConfigZoz.ini,
// held by the session for the main window and every operation.
class TerminalSettings {
public:
    TerminalSettings(platform::InstallRoot root, platform::Session& session, CashRegisterStatus& status);

    // Makes the named cash register this terminal's and reads its state.
    // Throws platform::OperationError ("Nenhum caixa selecionado." for no
    // name, or when ConfigZoz.ini cannot be written) and data::DbError.
    void defineCashRegister(const QString& name);

    // Records the terminal number this computer was bound to.
    void setMachine(qint64 number, const QString& computerName);

    // Refuses (platform::OperationError) while a sale is left unfinished on
    // this terminal: its stock held on the server is kept under the terminal
    // number, so the number must not change before the sale ends.
    void requireNoUnfinishedSale() const;

private:
    platform::InstallRoot m_root;
    platform::Session& m_session;
    CashRegisterStatus& m_status;
};

} // namespace cash
