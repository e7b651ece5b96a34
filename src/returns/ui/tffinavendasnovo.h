#pragma once

#include "forms/screen_services.h"
#include "forms/screen_shell.h"
#include "pos/receipt_model.h"
#include "pos/ui/plan_request.h"
#include "returns/exchange_recording.h"
#include "returns/ui/exchange_printing.h"

#include <QDateTime>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace returns {

struct ExchangeFinishingContext {
    forms::ScreenServices services;
    ExchangeDesk& desk;
    const Exchange& exchange;
    QStringList receipt;    // the new sale's, with its totals block
    QStringList returnNote; // "COMPROVANTE DE DEVOLUÇÃO"
    pos::ReceiptModel receiptModel = pos::ReceiptModel::Text;
    std::function<QDateTime()> clock;
    // The customer search ("LOCALIZAR CLIENTE"); nothing when closed.
    std::function<std::optional<pos::SaleCustomer>(QWidget*)> findCustomer;
    // The checkout's instalment screens.
    std::function<std::optional<pos::PlanOutcome<pos::PaymentPlan>>(QWidget*, const pos::PlanRequest&)> creditPlan;
    std::function<std::optional<pos::PlanOutcome<pos::CardPayment>>(QWidget*, const pos::PlanRequest&)> cardPlan;
    // The receipt message appended at the first "Imprimir".
    std::function<QString()> receiptMessage;
    // Text lines on the receipt printer.
    std::function<void(QWidget*, const QStringList& lines, ExchangeDocument document, bool cashTaken)> printText;
    // The A4 layouts: the new sale's note, then the return note.
    std::function<void(QWidget*, const ExchangePayment&)> printSaleNote;
    std::function<void(QWidget*)> printReturnNote;
};

// "FINALIZAÇÃO DE VENDA" of an exchange: the difference paid in cash, on
// credit or by card in instalments (one kind only); "Ok" records the
// exchange once, "Imprimir" prints the new sale's receipt and "Encerrar"
// offers the return note and closes.
class TFFinaVendasNovo final : public forms::ScreenShell {
    Q_OBJECT
public:
    explicit TFFinaVendasNovo(ExchangeFinishingContext context, QWidget* parent = nullptr);

    bool recorded() const { return m_recorded; }
    const QStringList& receipt() const { return m_receipt; }

private:
    void kindChosen(int index);
    void chooseCustomer();
    void tenderedEdited();
    void tenderedLeft();
    void generatePlan();
    void record();
    void print();
    void close();
    ExchangePaymentKind kind() const;

    ExchangeFinishingContext m_ctx;
    ExchangeCharge m_charge;
    ExchangePayment m_payment;
    QStringList m_receipt;
    bool m_recorded = false;
    bool m_messageAdded = false;

    QComboBox* m_kind;
    QPushButton* m_customerButton;
    QLabel* m_customer;
    QStackedWidget* m_pages;
    QLineEdit* m_tendered;
    QLineEdit* m_change;
    QLabel* m_planSummary[2];
    QPushButton* m_generate[2];
    QPushButton* m_ok;
    QPushButton* m_print;
    QPushButton* m_close;
    QLabel* m_status;
};

} // namespace returns
