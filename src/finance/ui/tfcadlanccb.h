#pragma once

#include "finance/bank_entries.h"
#include "forms/register_screen.h"

namespace forms {
class ListField;
class ScreenCatalog;
} // namespace forms

namespace finance {

// The bank entries (LANCCB): each is booked, changed and deleted through
// the bank-entry operation, which moves the account's balance with it.
// "Saída" rows show in red; the focused field's hint shows at the foot.
class TFCadLancCB final : public forms::RegisterScreen {
    Q_OBJECT
public:
    // entries: a dataset of LANCCB, owned by the screen; screens: where "+"
    // opens the account registry.
    TFCadLancCB(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> entries,
                const forms::ScreenCatalog& screens, QWidget* parent = nullptr);

    // Opens with a new entry filled in from `draft` (its account left to
    // choose), in editing, "Tipo de Lcto." focused: how another screen hands
    // over a payment to book. Call before the screen is shown.
    void startEntry(const BankEntry& draft);

protected:
    void showEvent(QShowEvent* event) override;
    std::optional<Refusal> validateRow() override;
    void writeRow() override;
    void removeRow() override;

private:
    BankEntry typedEntry() const;
    void accountChosen(const QString& number);
    void addAccount();
    void show(qint64 id);

    const forms::ScreenCatalog& m_screens;
    forms::ListField* m_account;
    std::optional<BankEntry> m_draft;
};

} // namespace finance
