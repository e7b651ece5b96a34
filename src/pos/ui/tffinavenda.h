#pragma once

#include "forms/screen_services.h"
#include "forms/screen_shell.h"
#include "platform/install_root.h"
#include "pos/receipt_draft.h"
#include "pos/receipt_model.h"
#include "pos/sale_payment.h"
#include "pos/sale_in_progress.h"
#include "pos/sale_recording.h"
#include "pos/ui/plan_request.h"

#include <QDateTime>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace forms {
class ScreenCatalog;
}

namespace pos {

class CustomerPicker;
class SaleDatabases;
class SaleInProgress;
struct SaleDiscountPlan;
struct PixCharge;

// What the finishing screen works with. The dialogs and services it reaches
// through functions can be answered by another front end or a test; the
// instalment screens left empty open the screen's own.
struct FinishingContext {
    forms::ScreenServices services;
    const forms::ScreenCatalog& screens;
    SaleDatabases& databases;
    SaleInProgress& sale;
    platform::InstallRoot root;
    std::function<QDateTime()> clock;

    // The sale's receipt as the sale screen shows it (its totals block
    // provisional), and how the finishing screen shows it completed there.
    ReceiptDraft receipt;
    std::function<void(const ReceiptDraft&)> showReceipt;

    // Records the sale in progress, paid so, with what its receipt shows, in
    // one go (nothing recorded when it throws); FoundRecorded when an earlier
    // attempt had recorded it.
    std::function<RecordingOutcome(const SalePayment&, const RecordedReceipt&)> record;
    // The customer code chosen in the customer search; nothing when none was.
    std::function<std::optional<int>(QWidget*)> findCustomer;
    std::function<std::optional<PlanOutcome<PaymentPlan>>(QWidget*, const PlanRequest&)> creditPlan;
    std::function<std::optional<PlanOutcome<CardPayment>>(QWidget*, const PlanRequest&)> cardPlan;
    // True when the operator saw the PIX charge paid ("Pagamento recebido").
    std::function<bool(QWidget*, const PixCharge&)> pixCharge;
    // The text receipt (model 0, at "Imprimir"; the cash drawer opens when
    // cash was taken; pixCode, when PIX was taken, printed as its QR code)
    // and the A4 note of the recorded sale (model 1, at "Encerrar").
    std::function<void(QWidget*, const QStringList& lines, bool cashTaken, const QString& pixCode)> printReceipt;
    std::function<void(QWidget*, qint32 sale)> printNote;
};

// "FINALIZAÇÃO DE VENDA": the customer, a discount on the whole sale, one of
// the payment kinds and its split, then "Ok" (checks, the instalment
// screens and the recording of the whole sale at once), "Imprimir" and
// "Encerrar". Once the sale is recorded the screen can only be left by
// "Encerrar".
class TFFinaVenda final : public forms::ScreenShell {
    Q_OBJECT
public:
    explicit TFFinaVenda(FinishingContext context, QWidget* parent = nullptr);
    ~TFFinaVenda() override;

    void setCaller(const QString& tag);
    // True once the sale was recorded.
    bool recorded() const { return m_recorded; }

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::optional<PaymentKind> kind() const;
    PaymentSplit split() const;
    void showSplit(const PaymentSplit& split);

    void kindChosen();
    void splitLeft(SplitPart part);
    void tenderedEdited();
    void tenderedLeft();
    void percentageLeft();
    void valueLeft();
    void removeDiscount();
    void showDiscount(const SaleDiscountPlan& plan);
    void resetPayment();

    void presetFromPreSale(const SaleInProgress::PreSaleTerms& terms);

    void confirm();
    bool overCreditLimit(const CustomerCredit& customer);
    void print();
    void closeSale();
    QString takeRecordedSale();
    static QStringList recordedTexts(const SalePayment& payment);

    void pushReceipt();
    void setStatus(const QString& text);

    FinishingContext m_ctx;
    ReceiptModel m_receiptModel = ReceiptModel::Text;
    bool m_cashTaken = false;
    QString m_pixCode;       // the PIX code recorded, for the receipt's QR code
    bool m_printable = true; // the receipt shows the payment as recorded
    bool m_discounted = false;
    bool m_fromPreSale = false;
    bool m_messageAdded = false;
    bool m_recorded = false;
    core::Money m_subtotal;
    core::Money m_total;
    ReceiptDraft m_draft;

    QLineEdit* m_caller;
    QLineEdit* m_number;
    QLineEdit* m_subtotalBox;
    QLineEdit* m_percent;
    QLineEdit* m_value;
    QPushButton* m_removeDiscount;
    QLineEdit* m_totalBox;
    CustomerPicker* m_picker;
    QComboBox* m_kinds;
    QStackedWidget* m_panel;
    QWidget* m_split;
    // The cash part, tendered cash and change with their captions.
    QList<QWidget*> m_cashWidgets;
    QLineEdit* m_cash;
    QLineEdit* m_credit;
    QLineEdit* m_card;
    QLineEdit* m_pix;
    QLineEdit* m_tendered;
    QLineEdit* m_change;
    QPushButton* m_ok;
    QPushButton* m_print;
    QPushButton* m_close;
    QProgressBar* m_progress;
    QLabel* m_status;
};

} // namespace pos
