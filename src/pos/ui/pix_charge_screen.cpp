/*
 * Shows a PIX charge in a modal dialog: a QR image built from charge.code, the amount in large
 * type, the receiver and bank account, and the code as copyable text. ask() runs the dialog and
 * turns the dialog result into a bool. "Pagamento recebido" accepts the dialog, while "Cancelar"
 * or closing it rejects it.
 */
#include "pos/ui/pix_charge_screen.h"

#include "core/ptbr.h"
#include "reports/qr_code.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

namespace {

constexpr int QrPixels = 8; // per module: a code of 33 to 45 modules fills 330 to 430 pixels

} // namespace

PixChargeScreen::PixChargeScreen(const forms::ScreenServices& services, const PixCharge& charge, QWidget* parent)
    : ScreenShell(services.messages, parent)
{
    setObjectName(QStringLiteral("PixCharge"));
    setTitle(QStringLiteral("PAGAMENTO POR PIX"));
    setWindowTitle(QStringLiteral("Balcora"));

    auto* columns = new QHBoxLayout;
    m_qr = new QLabel;
    m_qr->setObjectName(QStringLiteral("imgQrCode"));
    m_qr->setAlignment(Qt::AlignCenter);
    // The code text is encoded as a QR code, and the image is drawn with QrPixels pixels per
    // module.
    m_qr->setPixmap(QPixmap::fromImage(reports::qrImage(reports::qrCode(charge.code), QrPixels)));
    columns->addWidget(m_qr, 0, Qt::AlignTop);

    auto* side = new QVBoxLayout;
    auto* amount = new QLabel(QStringLiteral("R$ ") + core::ptbr::money(charge.amount));
    amount->setObjectName(QStringLiteral("lblValor"));
    QFont big = amount->font();
    // Doubles the label's point size and sets it bold so the amount stands out.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    amount->setFont(big);
    side->addWidget(new QLabel(QStringLiteral("Valor a pagar por PIX:")));
    side->addWidget(amount);
    auto* receiver = new QLabel(
        QStringLiteral("Recebedor: %1 - %2\nChave: %3")
            .arg(charge.receiver.merchant.name, charge.receiver.merchant.city, charge.receiver.merchant.key));
    receiver->setObjectName(QStringLiteral("lblRecebedor"));
    side->addWidget(receiver);
    auto* account =
        new QLabel(QStringLiteral("Conta: %1 - Ag. %2 - C/C %3")
                       .arg(charge.receiver.account.bank.trimmed(), charge.receiver.account.agency.trimmed(),
                            charge.receiver.account.number.trimmed()));
    side->addWidget(account);
    side->addSpacing(12);
    side->addWidget(new QLabel(QStringLiteral("PIX Copia e Cola:")));
    m_text = new QPlainTextEdit(charge.code);
    m_text->setObjectName(QStringLiteral("mmCopiaECola"));
    m_text->setReadOnly(true);
    // Breaks at any character, so the long code wraps inside the box instead of needing a
    // horizontal scroll bar, which is turned off.
    m_text->setWordWrapMode(QTextOption::WrapAnywhere);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Caps the box at six text lines.
    m_text->setMaximumHeight(m_text->fontMetrics().lineSpacing() * 6);
    side->addWidget(m_text);
    auto* copy = makeButton(QStringLiteral("Copiar"), "btCopiar");
    // Copies the full code, not a selection, to the system clipboard.
    connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(m_text->toPlainText()); });
    side->addWidget(copy, 0, Qt::AlignLeft);
    side->addSpacing(12);
    auto* hint = new QLabel(QStringLiteral("Confira no aplicativo do banco se o pagamento chegou antes de confirmar."));
    hint->setObjectName(QStringLiteral("lblConfira"));
    hint->setWordWrap(true);
    side->addWidget(hint);
    side->addStretch();
    columns->addLayout(side, 1);
    body()->addLayout(columns);

    buttonRow()->addStretch();
    QPushButton* received =
        addButton(QStringLiteral("Pagamento recebido"), "btPagamentoRecebido", [this] { accept(); });
    // Widens the button to its caption plus 32 pixels so the long label is not cut.
    received->setMinimumWidth(received->fontMetrics().horizontalAdvance(received->text()) + 32);
    addButton(QStringLiteral("Cancelar"), "btCancelar", [this] { reject(); });
    // Makes "Pagamento recebido" the default button, so Enter confirms the payment.
    received->setDefault(true);
    resize(900, 560);
    fitToScreen();
}

// The dialog lives on the stack for one modal run. Only the Accepted result counts as paid.
bool PixChargeScreen::ask(const forms::ScreenServices& services, const PixCharge& charge, QWidget* parent)
{
    PixChargeScreen screen(services, charge, parent);
    return screen.exec() == QDialog::Accepted;
}

} // namespace pos
