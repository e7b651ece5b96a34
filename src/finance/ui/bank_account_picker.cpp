/*
 * Builds the bank-account group of the payment dialogs and keeps the chosen account in step with
 * the number typed. Each edit of the number box asks m_findAccounts, through the caller's run
 * wrapper, for the accounts beginning with the text, fills the hidden table and shows it with its
 * first row selected. Arrow keys in the number box move the selection and fill bank and agency at
 * once. Leaving the box or clicking a row takes that row and writes its full number back.
 * m_accounts holds the last look-up and m_account the taken account, and every new edit clears
 * m_account.
 */
#include "finance/ui/bank_account_picker.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace finance {

BankAccountPicker::BankAccountPicker(FindAccounts findAccounts, std::function<void(const std::function<void()>&)> run,
                                     QWidget* parent)
    : QGroupBox(QStringLiteral("CONTA BANCÁRIA"), parent), m_findAccounts(std::move(findAccounts))
{
    setObjectName(QStringLiteral("gbContaBancaria"));
    auto* form = new QGridLayout(this);
    m_number = new QLineEdit;
    m_number->setObjectName(QStringLiteral("edNrConta"));
    m_number->setMaxLength(25);
    m_bank = new QLineEdit;
    m_bank->setObjectName(QStringLiteral("edBanco"));
    m_agency = new QLineEdit;
    m_agency->setObjectName(QStringLiteral("edAgencia"));
    // Bank and agency are only ever filled from a chosen account, so they take no typing and no
    // focus.
    for (QLineEdit* shown : {m_bank, m_agency}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }
    form->addWidget(new QLabel(QStringLiteral("Nº da Conta:")), 0, 0);
    form->addWidget(m_number, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Banco:")), 0, 2);
    form->addWidget(m_bank, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("Agência:")), 0, 4);
    form->addWidget(m_agency, 0, 5);
    m_list = new QTableWidget(0, 3);
    m_list->setObjectName(QStringLiteral("dbgContas"));
    m_list->setHorizontalHeaderLabels(
        {QStringLiteral("Nº da Conta"), QStringLiteral("Banco"), QStringLiteral("Agência")});
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table never takes focus, so the arrow keys stay in the number box, where the event
    // filter turns them into moves.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->verticalHeader()->setVisible(false);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setMaximumHeight(110);
    m_list->hide();
    form->addWidget(m_list, 1, 0, 1, 6);

    // textEdited fires only on typing and not on the setText in take, so writing the taken number
    // back starts no new look-up; the look-up runs inside run so the caller decides how its errors
    // surface.
    connect(m_number, &QLineEdit::textEdited, this, [this, run](const QString& t) { run([this, t] { edited(t); }); });
    // Leaving the box takes whatever row is current; with no rows currentRow() is -1, so take only
    // hides the list.
    connect(m_number, &QLineEdit::editingFinished, this, [this] { take(m_list->currentRow()); });
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row) { take(row); });
    // The filter sees the arrow keys before the line edit would use them to move its cursor.
    m_number->installEventFilter(this);
}

void BankAccountPicker::setActive(bool active)
{
    // Turning off also drops the chosen account, so account() gives nothing afterwards.
    if (!active) {
        m_account.reset();
        for (QLineEdit* f : {m_number, m_bank, m_agency})
            f->clear();
        m_list->hide();
    }
    m_number->setEnabled(active);
}

void BankAccountPicker::edited(const QString& text)
{
    m_account.reset();
    // An empty box lists nothing instead of asking for accounts.
    m_accounts = text.isEmpty() ? QList<pos::BankAccount>() : m_findAccounts(text);
    m_list->setRowCount(int(m_accounts.size()));
    for (int r = 0; r < m_accounts.size(); ++r) {
        const QString cells[] = {m_accounts[r].number, m_accounts[r].bank, m_accounts[r].agency};
        for (int c = 0; c < 3; ++c)
            m_list->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    m_list->setVisible(!m_accounts.isEmpty());
    if (!m_accounts.isEmpty())
        m_list->selectRow(0);
}

void BankAccountPicker::move(int step)
{
    if (m_accounts.isEmpty())
        return;
    // The step is clamped to the listed rows: with 3 accounts and row 2 current, Down gives
    // qBound(0, 3, 2) = 2, so the selection stays on the last row; with row 0 current, Up gives
    // qBound(0, -1, 2) = 0.
    const int row = qBound(0, m_list->currentRow() + step, int(m_accounts.size()) - 1);
    m_list->selectRow(row);
    m_account = m_accounts[row];
    m_bank->setText(m_account->bank);
    m_agency->setText(m_account->agency);
}

void BankAccountPicker::take(int row)
{
    // A row is taken only if it lies in the last look-up and the box still has text; otherwise
    // m_account stays as it was, which right after an edit is empty. The list closes either way.
    if (row >= 0 && row < m_accounts.size() && !m_number->text().isEmpty()) {
        m_account = m_accounts[row];
        m_number->setText(m_account->number);
        m_bank->setText(m_account->bank);
        m_agency->setText(m_account->agency);
    }
    m_list->hide();
}

bool BankAccountPicker::eventFilter(QObject* watched, QEvent* event)
{
    // Only with text in the box; when it is empty the arrows reach the line edit as usual.
    // Returning true consumes the key.
    if (watched == m_number && event->type() == QEvent::KeyPress && !m_number->text().isEmpty()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Left) {
            move(key == Qt::Key_Down || key == Qt::Key_Right ? 1 : -1);
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace finance
