/*
 * Builds the bank-entry register over a LANCCB dataset, with its fields, hints, search, a grid
 * with "Saída" rows in red, and an account list filled from the bank accounts. A row is checked by
 * checkBankEntry on the values gathered by typedEntry. It is written through BankEntries, booked
 * on insert and changed otherwise, and the dataset is then reopened and the written row located by
 * its key. Choosing an account number copies that account's id, bank and agency into the row, and
 * "+" opens the account registry and then refills the list. A draft handed over by startEntry
 * waits in m_draft until the first non-spontaneous show, where it starts an inserted row and fills
 * it.
 */
#include "finance/ui/tfcadlanccb.h"

#include "data/values.h"
#include "finance/bank_accounts.h"
#include "finance/bank_entries.h"
#include "forms/decimal_field.h"
#include "forms/list_field.h"
#include "forms/memo_field.h"
#include "forms/screen_catalog.h"
#include "forms/text_field.h"

#include <QComboBox>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

#include <utility>

namespace finance {

using forms::FieldOption;

namespace {

// Column names shared by the fields, the grid, the hints, typedEntry and validateRow.
const QString Key = QStringLiteral("ID_LANC");
const QString Account = QStringLiteral("NR_CONTA");
const QString Type = QStringLiteral("TP_LANC");
const QString Value = QStringLiteral("VL_LANC");
const QString Description = QStringLiteral("DESCR_LANC");

// Paints the rows of "Saída" entries in red; typeColumn: the grid column of TP_LANC.
class OutInRed final : public QStyledItemDelegate {
public:
    // The constructor passes 1, the position of TP_LANC in the grid's column list.
    OutInRed(int typeColumn, QObject* parent) : QStyledItemDelegate(parent), m_typeColumn(typeColumn) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only rows whose type text equals EntryOut are recoloured; any other type, or an empty
        // one, keeps the default palette. A selected row gets a light red text colour so that it
        // still stands out on the highlight.
        if (index.sibling(index.row(), m_typeColumn).data().toString() == EntryOut) {
            option->palette.setColor(QPalette::Text, Qt::red);
            option->palette.setColor(QPalette::HighlightedText, QColor(255, 200, 200));
        }
    }

private:
    int m_typeColumn;
};

} // namespace

TFCadLancCB::TFCadLancCB(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> entries,
                         const forms::ScreenCatalog& screens, QWidget* parent)
    : RegisterScreen(services, std::move(entries), QStringLiteral("FCadLancCB"), parent), m_screens(screens)
{
    setObjectName(QStringLiteral("FCadLancCB"));
    setTitle(QStringLiteral("LANÇAMENTOS EM CONTA BANCÁRIA"));
    setDeleteQuestion(QStringLiteral("Confirma Exclusão?"));
    // Used for the key, bank and agency fields: the key comes from the stored row, and bank and
    // agency are set by accountChosen.
    const forms::FieldOptions readOnly = FieldOption::ReadOnly;

    addTextField(Key, QStringLiteral("Cód. do Lcto."), readOnly);
    addField<forms::ListField>(Type, QStringLiteral("Tipo de Lcto."), QStringList{EntryIn, EntryOut},
                               forms::FieldOptions());
    addField<forms::DecimalField>(Value, QStringLiteral("Valor"), forms::DecimalKind::Money, forms::FieldOptions());
    // The list starts empty and is filled at the end of the constructor, and filled again by
    // addAccount.
    m_account = &addField<forms::ListField>(Account, QStringLiteral("Conta"), QStringList{}, forms::FieldOptions());
    addTextField(QStringLiteral("NM_BANCO"), QStringLiteral("Banco"), readOnly);
    addTextField(QStringLiteral("AGENCIA"), QStringLiteral("Agência"), readOnly);
    addField<forms::ListField>(
        QStringLiteral("TP_DOC"), QStringLiteral("Tipo de Documento"),
        QStringList{QStringLiteral("Abertura do Caixa"), QStringLiteral("Boleto Bancário"), QStringLiteral("Carnê"),
                    QStringLiteral("Cartão de Crédito"), QStringLiteral("Cartão de Débito"),
                    QStringLiteral("Cheque Pré-Datado"), QStringLiteral("Duplicata"), QStringLiteral("Nº da Conta"),
                    QStringLiteral("Nº da Venda"), QStringLiteral("Nota Promissória"), QStringLiteral("Notinha"),
                    QStringLiteral("Pedido de Compra"), QStringLiteral("Saldo Inicial"), QStringLiteral("Outros")},
        forms::FieldOptions());
    addTextField(QStringLiteral("NR_DOC"), QStringLiteral("Número do Documento"));
    addTextField(Description, QStringLiteral("Histórico"));
    addField<forms::MemoField>(QStringLiteral("OBS"), QStringLiteral("Observações"), forms::FieldOptions());

    // "+" beside the account opens the account registry.
    auto* add = new QToolButton;
    add->setObjectName(QStringLiteral("btCadConta"));
    add->setText(QStringLiteral("+"));
    add->setToolTip(QStringLiteral("Cadastrar Conta"));
    add->setFocusPolicy(Qt::NoFocus);
    addBeside(Account, add);
    connect(add, &QToolButton::clicked, this, [this] { run([this] { addAccount(); }); });
    // textActivated carries the account number shown in the list, which accountChosen looks up to
    // find the account's id.
    connect(m_account->comboBox(), &QComboBox::textActivated, this,
            [this](const QString& number) { run([this, number] { accountChosen(number); }); });

    const std::pair<QString, const char*> hints[] = {
        {Type,
         "Selecione: 'Entrada'=> Para depósito/recebimento (Receita); 'Saída'=> Para pagamento/retirada (Despesa)"},
        {Value, "Valor que será depositado/retirado da conta"},
        {Account, "Conta que receberá o lançamento"},
        {QStringLiteral("TP_DOC"), "Tipo de documento para identificação do lançamento"},
        {QStringLiteral("NR_DOC"), "Número do documento de identificação do lançamento"},
        {Description, "Descrição para a identificação do lançamento. Ex.: Conta de Energia"},
    };
    for (const auto& [column, text] : hints)
        setFieldHint(column, QString::fromUtf8(text));

    setSearch({QStringLiteral("LANCCB"), QStringLiteral("CadLancCB"), QStringLiteral("LOCALIZAR LANÇAMENTO BANCÁRIO")});
    setButtons({Button::Insert, Button::Change, Button::Delete, Button::Save, Button::Cancel, Button::Search});
    setGrid({{Key, QStringLiteral("Cód.")},
             {Type, QStringLiteral("Tipo")},
             {Account, QStringLiteral("Conta")},
             {Description, QStringLiteral("Histórico")},
             {Value, QStringLiteral("Valor")},
             {QStringLiteral("TP_DOC"), QStringLiteral("Tipo Doc.")},
             {QStringLiteral("NR_DOC"), QStringLiteral("Nº Doc.")},
             {QStringLiteral("DTCAD"), QStringLiteral("Data")}},
            GridPlacement::AboveFields);
    // 1 must match TP_LANC's position in the setGrid list above, where Key is at 0; reordering the
    // grid means changing this number.
    grid()->setItemDelegate(new OutInRed(1, grid()));

    addRecordNavigator();
    // The list holds account numbers only; the matching ID_CONTA is written into the row by
    // accountChosen.
    m_account->setItems(bankAccountNumbers(dataset().connection()));
}

BankEntry TFCadLancCB::typedEntry() const
{
    const data::Dataset& d = dataset();
    BankEntry e;
    // The id is zeroed when NR_CONTA is blank, so an id left in ID_CONTA with no account shown
    // counts as no account when checkBankEntry runs.
    e.account = d.value(QStringLiteral("ID_CONTA")).toLongLong();
    if (d.value(Account).toString().isEmpty())
        e.account = 0;
    e.type = d.value(Type).toString();
    e.value = data::moneyOf(d.value(Value));
    e.documentType = d.value(QStringLiteral("TP_DOC")).toString();
    e.documentNumber = d.value(QStringLiteral("NR_DOC")).toString();
    e.description = d.value(Description).toString();
    e.notes = d.value(QStringLiteral("OBS")).toString();
    // A null NRAFCAIXA reads as 0 through toLongLong.
    e.shift = d.value(QStringLiteral("NRAFCAIXA")).toLongLong();
    return e;
}

std::optional<forms::RegisterScreen::Refusal> TFCadLancCB::validateRow()
{
    const std::optional<BankEntryProblem> problem = checkBankEntry(typedEntry());
    if (!problem)
        return std::nullopt;
    QString column;
    // Maps the input that checkBankEntry names to the column whose editor receives focus along
    // with the refusal text.
    switch (problem->input) {
    case BankEntryProblem::Input::Account:
        column = Account;
        break;
    case BankEntryProblem::Input::Type:
        column = Type;
        break;
    case BankEntryProblem::Input::Value:
        column = Value;
        break;
    case BankEntryProblem::Input::Description:
        column = Description;
        break;
    }
    return Refusal{problem->text, editorOf(column)};
}

void TFCadLancCB::writeRow()
{
    BankEntries entries(dataset().connection(), services().session, services().rights);
    // On insert, the key read here is replaced by the id that book returns; on a change, the row's
    // own key is used.
    qint64 id = dataset().value(Key).toLongLong();
    if (dataset().state() == data::Dataset::State::Insert)
        id = entries.book(typedEntry());
    else
        entries.change(id, typedEntry());
    // The row was written through BankEntries, not posted through the dataset, so show reloads it
    // to display what was stored, including a newly booked key.
    show(id);
}

void TFCadLancCB::removeRow()
{
    BankEntries entries(dataset().connection(), services().session, services().rights);
    entries.remove(dataset().value(Key).toLongLong());
    // The row index is taken before reopening; afterwards the cursor goes to the row before the
    // deleted one. For example, deleting row 3 lands on row 2, and deleting row 0 stays on row 0
    // because qMax clamps -1 to 0.
    const int row = dataset().currentRow();
    dataset().reopen();
    dataset().setCurrentRow(qMax(0, row - 1));
}

void TFCadLancCB::show(qint64 id)
{
    // Cancel drops the dataset's own edit first, since the write already went through BankEntries;
    // reopen then reloads, and locate moves to the row with this id.
    dataset().cancel();
    dataset().reopen();
    dataset().locate(Key, id);
}

void TFCadLancCB::accountChosen(const QString& number)
{
    // Outside editing, activating the list leaves the row untouched.
    if (!isEditing())
        return;
    const std::optional<BankAccountRef> account = bankAccountByNumber(dataset().connection(), number);
    // When the number matches no account, all three columns are set to null, so the previous
    // account's bank and agency do not linger.
    dataset().setValue(QStringLiteral("ID_CONTA"), account ? QVariant(account->id) : QVariant());
    dataset().setValue(QStringLiteral("NM_BANCO"), account ? QVariant(account->bank) : QVariant());
    dataset().setValue(QStringLiteral("AGENCIA"), account ? QVariant(account->agency) : QVariant());
    // The read-only editors are reloaded so they show the values just set in the dataset.
    fieldOf(QStringLiteral("NM_BANCO"))->load();
    fieldOf(QStringLiteral("AGENCIA"))->load();
}

void TFCadLancCB::addAccount()
{
    m_screens.open(forms::ScreenRequest{QStringLiteral("TFCadCB"), this});
    // The account shown before refilling is read first and set back while editing, so refilling
    // the list keeps the user's choice on screen.
    const QString chosen = dataset().value(Account).toString();
    m_account->setItems(bankAccountNumbers(dataset().connection()));
    if (isEditing() && !chosen.isEmpty())
        m_account->comboBox()->setCurrentText(chosen);
}

// Only stores the draft; nothing appears until showEvent consumes it.
void TFCadLancCB::startEntry(const BankEntry& draft) { m_draft = draft; }

void TFCadLancCB::showEvent(QShowEvent* event)
{
    RegisterScreen::showEvent(event);
    // Shows that come from the window system, and shows with no draft waiting, do nothing more.
    if (event->spontaneous() || !m_draft)
        return;
    // exchange empties m_draft before insertRow, so a later show never inserts the same draft
    // again.
    const BankEntry draft = *std::exchange(m_draft, std::nullopt);
    insertRow();
    // If insertRow did not leave the screen editing, the draft is dropped unfilled.
    if (!isEditing())
        return;
    // ID_CONTA and NR_CONTA are not among these values; the account is left for the user to
    // choose.
    const std::pair<QString, QVariant> values[] = {
        {Type, draft.type},
        {Value, QVariant::fromValue(draft.value)},
        {QStringLiteral("TP_DOC"), draft.documentType},
        {QStringLiteral("NR_DOC"), draft.documentNumber},
        {Description, draft.description},
    };
    for (const auto& [column, value] : values) {
        dataset().setValue(column, value);
        fieldOf(column)->load();
    }
    // A shift of 0 leaves NRAFCAIXA as insertRow left it.
    if (draft.shift != 0)
        dataset().setValue(QStringLiteral("NRAFCAIXA"), draft.shift);
    editorOf(Type)->setFocus();
}

} // namespace finance
