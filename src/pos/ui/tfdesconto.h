#pragma once

#include "forms/screen_shell.h"
#include "pos/discount_mode.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pos {

// The discount and surcharge dialog: an operation, a type ("0 - R$" or
// "1 - %") and an amount, applied by "Aplicar" to what the caller's mode acts
// on. The caller sets the title; Esc closes.
class TFDesconto final : public forms::ScreenShell {
    Q_OBJECT
public:
    TFDesconto(platform::MessageService& messages, DiscountMode& mode, QWidget* parent = nullptr);

    QComboBox* operationList() const { return m_operation; }
    QComboBox* typeList() const { return m_type; }
    QLineEdit* amountField() const { return m_amount; }
    QPushButton* applyButton() const { return m_apply; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void relabel();
    void applyDiscount();

    DiscountMode& m_mode;
    QComboBox* m_operation;
    QLabel* m_typeCaption;
    QComboBox* m_type;
    QLineEdit* m_amount;
    QPushButton* m_apply;
};

} // namespace pos
