#pragma once

#include "forms/register_screen.h"

#include <QDate>

#include <functional>

namespace finance {

// The columns an account registry (CAR, CAP) computes and guards.
struct AccountRegistryColumns {
    QString key;         // CODCAR, CODCAP
    QString state;       // SITCAR, SITCAP
    QString value;       // VLCAR, VLCAP
    QString instalment;  // NRPARC, NRPARCATU
    QString instalments; // QTDPARC, TOTPARC
};

// What the receivable and payable registries share: a new row starts open
// and registered today; the charged value of an instalment follows the value
// and the count as they are left (a new account is divided by its count, a
// registered row holds one instalment); the count is set only when the
// account is registered; only an open account is changed; a save that split
// the account says so; the registry's fields sit in titled groups.
class AccountRegistryScreen : public forms::RegisterScreen {
    Q_OBJECT
public:
    using Today = std::function<QDate()>;

protected:
    AccountRegistryScreen(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> accounts,
                          const QString& module, AccountRegistryColumns columns, Today today, QWidget* parent);

    void addMoneyField(const QString& column, const QString& label, forms::FieldOptions options = {});
    void addDateField(const QString& column, const QString& label, forms::FieldOptions options = {});
    // The read-only box "Situação da Conta": the instalment's charged value,
    // its discounts and surcharges, the state, registered and paid dates.
    void addStateBox(forms::BoxPlace place);
    // Watches the value and the count for the charge (call once they are added).
    void followCharge();
    // After a write: the list read again, on the row of `key`.
    void showAccount(qint64 key);
    // The write of "Salvar": a new account registered through `add` (and the
    // split reported when it has more than one instalment), or the current
    // row changed through `change`; then the row is shown.
    void writeThrough(const std::function<qint64()>& add, const std::function<void(qint64 key)>& change,
                      int instalments);
    const Today& today() const { return m_today; }

    void rowStarted() override;
    void rowSaved() override;
    bool isFieldEditable(const forms::Field& field, data::Dataset::State state) const override;
    void controlsUpdated() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Deletes the current row through the operation, then shows the one before.
    void removeCurrent(const std::function<void(qint64 key)>& remove);

private:
    void recomputeCharged();

    AccountRegistryColumns m_columns;
    Today m_today;
    bool m_split = false;
};

} // namespace finance
