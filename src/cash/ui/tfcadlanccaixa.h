#pragma once

#include "forms/register_screen.h"

class QGroupBox;
class QLabel;

namespace cash {

class CashEntries;

// The cash entries of the current shift ("LANÇAMENTOS DO CAIXA"): entries
// and exits typed by hand, changed and deleted through the cash-entry
// operation, with the balance of the shift in a box that opens on a click.
// Exits are drawn in red.
class TFCadLancCaixa final : public forms::RegisterScreen {
    Q_OBJECT
public:
    // entries: a dataset of CAIXA, owned by the screen.
    TFCadLancCaixa(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> entries,
                   CashEntries& operation, qint64 shift, QWidget* parent = nullptr);

    QGroupBox* balanceBox() const { return m_balanceBox; }
    // "CAIXA", "SALDO INICIAL", "(+) ENTRADAS", "(-) SAÍDAS", "(=) SALDO ATUAL" as shown.
    QStringList balanceTexts() const;

protected:
    std::optional<Refusal> validateRow() override;
    void writeRow() override;
    void removeRow() override;
    void rowSaved() override;
    void showChosenRow(const QVariant& key) override;
    void showEvent(QShowEvent* event) override;

private:
    void showBalance();

    CashEntries& m_operation;
    QGroupBox* m_balanceBox;
    QLabel* m_register;
    QLabel* m_opening;
    QLabel* m_entries;
    QLabel* m_exits;
    QLabel* m_current;
};

} // namespace cash
