/*
 * Shared behaviour of the receivable and payable registry screens, parameterised by
 * AccountRegistryColumns so the same code writes SITCAR or SITCAP and the like. The RegisterScreen
 * hooks fill a new row's defaults, allow the instalment count only on insert, enable "Change" only
 * for an open row, and report a split after saving. writeThrough sets m_split and rowSaved reads
 * and clears it. The charged value is recomputed when the value or count field loses focus, which
 * needs followCharge to have installed this screen as their event filter.
 */
#include "finance/ui/account_registry_screen.h"

#include "data/values.h"
#include "finance/instalments.h"
#include "forms/date_field.h"
#include "forms/decimal_field.h"
#include "platform/message_service.h"

#include <QEvent>
#include <QPushButton>

namespace finance {

using core::Money;

namespace {

// Written into every new row and compared against the state column to decide whether the row can
// be changed.
const QString Open = QStringLiteral("ABERTA");
const QString Charged = QStringLiteral("VLCOBRADO");

} // namespace

AccountRegistryScreen::AccountRegistryScreen(const forms::ScreenServices& services,
                                             std::unique_ptr<data::Dataset> accounts, const QString& module,
                                             AccountRegistryColumns columns, Today today, QWidget* parent)
    : RegisterScreen(services, std::move(accounts), module, parent), m_columns(std::move(columns)),
      m_today(today ? std::move(today) : Today([] { return QDate::currentDate(); }))
{
}

void AccountRegistryScreen::addMoneyField(const QString& column, const QString& label, forms::FieldOptions options)
{
    addField<forms::DecimalField>(column, label, forms::DecimalKind::Money, options);
}

void AccountRegistryScreen::addDateField(const QString& column, const QString& label, forms::FieldOptions options)
{
    addField<forms::DateField>(column, label, forms::DateField::Kind::Date, options);
}

void AccountRegistryScreen::addStateBox(forms::BoxPlace place)
{
    const forms::FieldOptions readOnly = forms::FieldOption::ReadOnly;
    addFieldBox(QStringLiteral("Situação da Conta"), 1, place);
    addMoneyField(Charged, QStringLiteral("Valor Cobrado da Parcela"), readOnly);
    addMoneyField(QStringLiteral("VLDESC"), QStringLiteral("Descontos"), readOnly);
    addMoneyField(QStringLiteral("VLACRES"), QStringLiteral("Acréscimos"), readOnly);
    addTextField(m_columns.state, QStringLiteral("Situação"), readOnly);
    addDateField(QStringLiteral("DTCAD"), QStringLiteral("Cadastro"), readOnly);
    addDateField(QStringLiteral("DTPGTO"), QStringLiteral("Pago em"), readOnly);
}

void AccountRegistryScreen::followCharge()
{
    // fieldOf must find both columns, so this runs only after those fields have been added.
    for (const QString& column : {m_columns.value, m_columns.instalments})
        fieldOf(column)->focusTarget()->installEventFilter(this);
}

void AccountRegistryScreen::rowStarted()
{
    // Only a row being inserted gets defaults; an existing row keeps its dates, state and charged
    // value.
    if (dataset().state() != data::Dataset::State::Insert)
        return;
    dataset().setValue(QStringLiteral("DTCAD"), m_today());
    dataset().setValue(m_columns.state, Open);
    // The charged value starts at zero money until recomputeCharged runs on the first focus
    // change.
    dataset().setValue(Charged, QVariant::fromValue(Money()));
}

void AccountRegistryScreen::rowSaved()
{
    // m_split is true only after writeThrough inserted an account with more than one instalment;
    // clearing it here makes the message show once.
    if (m_split)
        services().messages.show(platform::MessageIcon::Information, QStringLiteral("Informação"),
                                 QStringLiteral("Numero de parcelas gravado com sucesso"));
    m_split = false;
}

void AccountRegistryScreen::removeCurrent(const std::function<void(qint64 key)>& remove)
{
    // The key is read before reopening, while the current row is still the one to delete.
    // Afterwards the position moves to the row before it, and qMax keeps row 0 deletions on row 0
    // instead of -1.
    remove(dataset().value(m_columns.key).toLongLong());
    const int row = dataset().currentRow();
    dataset().reopen();
    dataset().setCurrentRow(qMax(0, row - 1));
}

void AccountRegistryScreen::writeThrough(const std::function<qint64()>& add,
                                         const std::function<void(qint64 key)>& change, int instalments)
{
    qint64 key = dataset().value(m_columns.key).toLongLong();
    // Cleared first so a change of an existing row never reports a split.
    m_split = false;
    if (dataset().state() == data::Dataset::State::Insert) {
        // The key becomes the one add returns, so showAccount lands on the new row.
        key = add();
        m_split = instalments > 1;
    } else {
        change(key);
    }
    showAccount(key);
}

void AccountRegistryScreen::showAccount(qint64 key)
{
    // The pending edit is cancelled before reopening so the row is read back as written, then
    // found again by key.
    dataset().cancel();
    dataset().reopen();
    dataset().locate(m_columns.key, key);
}

bool AccountRegistryScreen::isFieldEditable(const forms::Field& field, data::Dataset::State state) const
{
    // The instalments are set when the account is registered (and split then).
    return field.column() != m_columns.instalments || state == data::Dataset::State::Insert;
}

void AccountRegistryScreen::controlsUpdated()
{
    // Only an open account is changed here; a paid or cancelled one keeps what it was settled or cancelled with.
    const data::Dataset& d = dataset();
    const bool open =
        d.isOpen() && d.currentRow() >= 0 && d.fetchedCount() > 0 && d.value(m_columns.state).toString() == Open;
    // Outside editing only; while a row is edited the base screen keeps control of the button.
    if (!isEditing())
        button(Button::Change)->setEnabled(open);
}

void AccountRegistryScreen::recomputeCharged()
{
    data::Dataset& d = dataset();
    // A new account is divided by its instalments; a registered row already holds one instalment.
    const int instalments = d.state() == data::Dataset::State::Insert ? d.value(m_columns.instalments).toInt() : 1;
    const Money charged =
        chargedPerInstalment(data::moneyOf(d.value(m_columns.value)), data::moneyOf(d.value(QStringLiteral("VLDESC"))),
                             data::moneyOf(d.value(QStringLiteral("VLACRES"))), instalments);
    d.setValue(Charged, QVariant::fromValue(charged));
    // The balance due is charged minus paid; e.g. charged 100.00 with 40.00 paid leaves 60.00.
    d.setValue(QStringLiteral("SLDDEV"), QVariant::fromValue(charged - data::moneyOf(d.value(QStringLiteral("VLPG")))));
    // The charged field loads again from the row so it shows the recomputed value.
    fieldOf(Charged)->load();
}

bool AccountRegistryScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Recomputes only on focus loss while editing; the event always goes on to the base class so
    // normal focus handling continues.
    if (event->type() == QEvent::FocusOut && isEditing() &&
        (watched == fieldOf(m_columns.value)->focusTarget() ||
         watched == fieldOf(m_columns.instalments)->focusTarget()))
        run([this] { recomputeCharged(); });
    return RegisterScreen::eventFilter(watched, event);
}

} // namespace finance
