#pragma once

#include "core/money.h"
#include "pos/sale_payment.h"

#include <QGroupBox>
#include <QList>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace pos {

class SaleDatabases;

// The customer of the sale being finished ("CLIENTE"): a code or a name typed
// lists the matching customers of the sales database (walked with the arrow
// keys, taken by leaving the field or a click), the customer search and the
// customer registry by their buttons, and the chosen customer's credit, its
// remainder coloured against the total to pay.
class CustomerPicker final : public QGroupBox {
    Q_OBJECT
public:
    // Runs an action, showing what it throws.
    using Runner = std::function<void(const std::function<void()>&)>;
    // The customer code chosen in the customer search; nothing when none was.
    using Search = std::function<std::optional<int>(QWidget*)>;

    CustomerPicker(SaleDatabases& databases, Runner run, Search search, std::function<void()> registerCustomer,
                   QWidget* parent = nullptr);

    // The matching customers, shown where the owner places it while a name
    // is typed (see listShown).
    QTableWidget* list() const { return m_list; }
    QLineEdit* codeBox() const { return m_code; }
    QLineEdit* nameBox() const { return m_name; }

    // The customer shown with its credit; none when none was taken.
    const std::optional<CustomerCredit>& customer() const { return m_customer; }
    QString typedCode() const;
    QString typedName() const;
    // Shows the customer (its code, name and credit), or clears the fields.
    void setCustomer(const std::optional<CustomerCredit>& customer);
    // Fills the fields as given (a pre-sale's customer), then shows the
    // credit of `customer`.
    void setTyped(const QString& code, const QString& name, const std::optional<CustomerCredit>& customer);
    // The credit figures only, the fields as typed.
    void showCredit(const std::optional<CustomerCredit>& customer);
    // The total to pay the remaining credit is coloured against.
    void setTotal(core::Money total);
    // Red or green as the credit check found it.
    void markCredit(bool exceeded);
    void setFieldStyle(const QString& styleSheet);
    void setEditable(bool editable);

Q_SIGNALS:
    void listShown(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void codeEdited(const QString& text);
    void nameEdited(const QString& text);
    void walk(int step);
    void left();
    void find();
    void showList(bool shown);
    void colourRemaining();

    SaleDatabases& m_databases;
    Runner m_run;
    Search m_search;
    core::Money m_total;
    QList<CustomerCredit> m_found;
    int m_foundRow = -1;
    bool m_listShown = false;
    std::optional<CustomerCredit> m_customer;

    QLineEdit* m_code;
    QLineEdit* m_name;
    QPushButton* m_find;
    QPushButton* m_register;
    QLabel* m_limit;
    QLabel* m_used;
    QLabel* m_remaining;
    QTableWidget* m_list;
};

} // namespace pos
