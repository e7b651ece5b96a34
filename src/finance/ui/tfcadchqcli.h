#pragma once

#include "finance/cheques.h"
#include "forms/register_screen.h"

class QPushButton;

namespace finance {

// The received-cheque registry (CHQCLI): the issuer typed or taken from the
// customer search, the cheque's value, number, bank, agency and account, the
// day it may be deposited and free notes. "Salvar" registers and changes
// through finance::Cheques; a settled cheque is shown, not changed. The
// navigation buttons rest while a row is edited.
class TFCadCHQCLI final : public forms::RegisterScreen {
    Q_OBJECT
public:
    // cheques: a dataset of CHQCLI, owned by the screen, showing what
    // `registry` writes.
    TFCadCHQCLI(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> cheques, Cheques& registry,
                QWidget* parent = nullptr);

protected:
    void rowStarted() override;
    std::optional<Refusal> validateRow() override;
    void writeRow() override;
    void removeRow() override;
    void controlsUpdated() override;

private:
    ChequeInput typedInput() const;
    void findIssuer();
    void show(qint64 code);

    Cheques& m_registry;
    QPushButton* m_findIssuer;
};

} // namespace finance
