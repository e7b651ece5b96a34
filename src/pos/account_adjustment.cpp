/*
 * Applies one discount or surcharge amount to a list of receivable (CAR) or payable (CAP) rows.
 * AccountAdjustment::apply first checks the input. Then, inside a UnitOfWork, it reads each row
 * with a locking select, computes its new percentage, value, charged amount and balance into a
 * Change, and throws on the first row that is closed or would go below zero. Only after every row
 * passes does it run the updates and commit. AccountAdjustmentMode wraps this for the discount
 * dialog: it takes the accounts from one callback and passes the summed balance to another.
 */
#include "pos/account_adjustment.h"

#include "core/pricing.h"
#include "core/ptbr.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "platform/message_service.h"
#include "platform/operation_error.h"

namespace pos {

using core::Money;
using platform::MessageIcon;

namespace {

// Both selects return the same columns in the same order, so the loop reads them by index whatever
// the table.
struct Table {
    const char* select; // base, surcharge, discount, paid, situation
    const char* discountUpdate;
    const char* surchargeUpdate;
};

// The select takes a row lock ("for update with lock"), so each row read stays as read until the
// commit.
const Table Receivables{
    "select VLCAR, VLACRES, VLDESC, VLPG, SITCAR from CAR where CODCAR = ? for update with lock",
    "update CAR set PCTDESC = ?, VLDESC = ?, VLCOBRADO = ?, SLDDEV = ? where CODCAR = ?",
    "update CAR set PCTACRES = ?, VLACRES = ?, VLCOBRADO = ?, SLDDEV = ? where CODCAR = ?",
};
const Table Payables{
    "select VLCAP, VLACRES, VLDESC, VLPG, SITCAP from CAP where CODCAP = ? for update with lock",
    "update CAP set PCTDESC = ?, VLDESC = ?, VLCOBRADO = ?, SLDDEV = ? where CODCAP = ?",
    "update CAP set PCTACRES = ?, VLACRES = ?, VLCOBRADO = ?, SLDDEV = ? where CODCAP = ?",
};

QString plain(Money m) { return core::ptbr::money(m, core::ptbr::Grouping::None); }
// A NULL column reads as zero.
Money moneyOf(const data::Statement& st, int i) { return st.isNull(i) ? Money() : st.value(i).value<Money>(); }
// Every value is written rounded to two decimals.
QVariant stored(Money m) { return QVariant::fromValue(m.roundedTo2()); }

platform::OperationError warning(const QString& text)
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"), text};
}
platform::OperationError error(const QString& text) { return {MessageIcon::Error, QStringLiteral("Erro"), text}; }

struct Change {
    qint64 account = 0;
    Money percent;
    Money value;
    Money charged;
    Money balance;
};

} // namespace

AccountAdjustment::AccountAdjustment(data::Connection& server, AccountKind kind) : m_server(server), m_kind(kind) {}

Money AccountAdjustment::apply(const QList<qint64>& accounts, DiscountOperation operation,
                               std::optional<DiscountUnit> unit, Money amount)
{
    if (!unit)
        throw warning(QStringLiteral("Informe o tipo de desconto"));
    if (amount.isNegative())
        throw warning(m_kind == AccountKind::Receivable && operation == DiscountOperation::Discount &&
                              *unit == DiscountUnit::Value
                          ? QStringLiteral("Informe o valor do desconto válido!")
                          : QStringLiteral("Informe o valor do desconto Válido!"));
    if (accounts.isEmpty())
        throw warning(QStringLiteral("Selecione ao menos uma conta para continuar!"));
    const Table& table = m_kind == AccountKind::Receivable ? Receivables : Payables;
    // With more than one account, a refusal is an error and names the account; with one account, a
    // closed account is only a warning.
    const bool several = accounts.size() > 1;
    const bool discount = operation == DiscountOperation::Discount;

    // No update runs before the first loop ends, so every throw in it leaves the database
    // unwritten by this call.
    data::UnitOfWork work(m_server);
    QList<Change> changes;
    for (qint64 account : accounts) {
        data::Statement st(m_server.readTransaction(), QString::fromLatin1(table.select));
        st.bind(0, account);
        st.execute();
        if (!st.next())
            throw error(QStringLiteral("A conta %1 não foi localizada.").arg(account));
        const Money base = moneyOf(st, 0);
        Money surcharge = moneyOf(st, 1);
        Money deduction = moneyOf(st, 2);
        const Money paid = moneyOf(st, 3);
        // The situation is trimmed before the comparison, so a padded "FECHADA" still counts as
        // closed.
        const bool closed = st.value(4).toString().trimmed() == QLatin1String("FECHADA");
        st.close();
        if (closed)
            throw several ? error(QStringLiteral("Existem contas fechadas entre as selecionadas."))
                          : warning(QStringLiteral("Esta Conta Já Foi Paga!"));

        Change c;
        c.account = account;
        // Percentage: for receivables the value is base * amount / 100, e.g. base 200.00 at 10
        // gives 20.00; payables use core::pricing::amountOf.
        if (*unit == DiscountUnit::Percentage) {
            c.percent = amount.roundedTo2();
            c.value = (m_kind == AccountKind::Payable ? core::pricing::amountOf(base, amount) : base * amount / 100)
                          .roundedTo2();
        } else {
            // Value: for receivables the percentage is amount * 100 / base, e.g. 15.00 on a base
            // of 300.00 gives 5.00; payables use core::pricing::percentageOf.
            c.value = amount.roundedTo2();
            // A zero base has no percentage (0).
            c.percent = (m_kind == AccountKind::Payable ? core::pricing::percentageOf(base, amount)
                         : base.isZero()                ? Money()
                                                        : amount * 100 / base)
                            .roundedTo2();
        }
        (discount ? deduction : surcharge) = c.value;
        // The new value replaces the stored discount or the stored surcharge, and the other stays
        // as read. E.g. base 100, surcharge 5 and a new discount of 10 give charged 95; with 40
        // paid, the balance is 55.
        c.charged = (base + surcharge - deduction).roundedTo2();
        c.balance = (c.charged - paid).roundedTo2();
        // The account suffix is added only when several accounts are adjusted.
        const QString which = several ? QStringLiteral("\r\rConta: %1").arg(account) : QString();
        if (c.charged.isNegative())
            throw error(QStringLiteral("Valor Cobrado Negativo!") + which);
        // A balance below zero means the new charge would fall under what is already paid.
        if (c.balance.isNegative())
            throw error(QStringLiteral("O valor cobrado (R$ %1) ficaria menor que o valor já pago (R$ %2)!\r\r"
                                       "O saldo devedor não pode ficar negativo.")
                            .arg(plain(c.charged), plain(paid)) +
                        which);
        changes.append(c);
    }

    // Second pass: writes each checked change and sums the new balances, which apply returns after
    // the commit.
    Money total;
    for (const Change& c : changes) {
        // The parameters follow the update's placeholders: percentage, value, charged, balance,
        // then the account key.
        m_server.execute(QString::fromLatin1(discount ? table.discountUpdate : table.surchargeUpdate),
                         {stored(c.percent), stored(c.value), stored(c.charged), stored(c.balance), c.account});
        total += c.balance;
    }
    work.commit();
    return total;
}

AccountAdjustmentMode::AccountAdjustmentMode(data::Connection& server, AccountKind kind,
                                             std::function<QList<qint64>()> selected,
                                             std::function<void(Money)> selectedSum)
    : m_adjustment(server, kind), m_selected(std::move(selected)), m_selectedSum(std::move(selectedSum))
{
}

DiscountSetup AccountAdjustmentMode::setup() const
{
    // The dialog opens on Discount with the operation still changeable and no type preselected.
    return {
        .operation = DiscountOperation::Discount, .operationEnabled = true, .unit = std::nullopt, .unitEnabled = true};
}

DiscountNext AccountAdjustmentMode::apply(const DiscountRequest& request, platform::MessageService& messages)
{
    // The missing type is handled here, without a throw, so the dialog goes back to the type
    // field.
    if (!request.unit) {
        messages.show(MessageIcon::Warning, QStringLiteral("Atenção"), QStringLiteral("Informe o tipo de desconto"));
        return DiscountNext::StayOnType;
    }
    // A refusal thrown by AccountAdjustment::apply leaves this method before the sum callback or
    // the success message.
    const Money sum = m_adjustment.apply(m_selected(), request.operation, request.unit, request.amount);
    // The sum callback may be empty; then nothing is passed on.
    if (m_selectedSum)
        m_selectedSum(sum);
    messages.show(MessageIcon::Information, QStringLiteral("Informação"),
                  request.operation == DiscountOperation::Discount ? QStringLiteral("Desconto aplicado com sucesso!")
                                                                   : QStringLiteral("Acréscimo aplicado com sucesso!"));
    return DiscountNext::Close;
}

} // namespace pos
