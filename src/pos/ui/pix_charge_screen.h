#pragma once

#include "forms/screen_services.h"
#include "forms/screen_shell.h"
#include "pos/pix_receiver.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pos {

// The PIX part of a sale as the payer is asked for it.
struct PixCharge {
    PixReceiver receiver;
    core::Money amount;
    QString code; // the static code for the amount
};

// The QR code of the charge, large, with its copy-and-paste text. The
// operator confirms with "Pagamento recebido" once the payment shows on the
// shop's bank app, or cancels back to the finishing screen.
class PixChargeScreen final : public forms::ScreenShell {
    Q_OBJECT
public:
    PixChargeScreen(const forms::ScreenServices& services, const PixCharge& charge, QWidget* parent = nullptr);

    // True when the operator confirmed the payment.
    static bool ask(const forms::ScreenServices& services, const PixCharge& charge, QWidget* parent);

    QLabel* qrCode() const { return m_qr; }
    QPlainTextEdit* copyAndPaste() const { return m_text; }

private:
    QLabel* m_qr;
    QPlainTextEdit* m_text;
};

} // namespace pos
