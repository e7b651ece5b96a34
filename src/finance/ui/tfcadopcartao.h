#pragma once

#include "forms/register_screen.h"

class QButtonGroup;
class QRadioButton;

namespace finance {

// The card operators (OPCARTAO): brand, type ("Crédito" or "Débito"), fee
// and, for credit cards, the days until the operator pays. An operator is
// saved only with its type.
class TFCadOpCartao final : public forms::RegisterScreen {
    Q_OBJECT
public:
    // operators: a dataset of OPCARTAO, owned by the screen.
    TFCadOpCartao(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> operators,
                  QWidget* parent = nullptr);

    QRadioButton* creditChoice() const { return m_credit; }
    QRadioButton* debitChoice() const { return m_debit; }

protected:
    void rowStarted() override;
    std::optional<Refusal> validateRow() override;
    void beforePost() override;
    void controlsUpdated() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void typeChosen(const QString& type);
    void showType();
    void daysLeft();

    QButtonGroup* m_types;
    QRadioButton* m_credit;
    QRadioButton* m_debit;
    bool m_showing = false;
    bool m_asking = false;
};

} // namespace finance
