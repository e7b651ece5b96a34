/*
 * Builds the bank account registry on RegisterScreen: four text fields over the CB dataset and a
 * grid above them that also shows SALDO. A new row gets a zero balance, and saving requires bank,
 * branch and account number.
 */
#include "finance/ui/tfcadcb.h"

#include "core/money.h"
#include "forms/text_field.h"

namespace finance {

namespace {

const QString Bank = QStringLiteral("NM_BANCO");

} // namespace

TFCadCB::TFCadCB(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> accounts, QWidget* parent)
    : RegisterScreen(services, std::move(accounts), QStringLiteral("FCadCB"), parent)
{
    setObjectName(QStringLiteral("FCadCB"));
    setTitle(QStringLiteral("CADASTRO DE CONTAS BANCÁRIAS"));
    setDeleteConfirmedByDefault(true);
    setSavedMessage(
        QStringLiteral("Cadastro efetuado com sucesso!\r\n----------------------------------------------\r\n"
                       "Para cadastrar o saldo inicial desta conta,\r\nvá em Movimentos/Lcto. em Conta "
                       "Bancária.\r\nSelecione \"Entrada\" em \"Tipo de Lcto\", informe\r\no valor do saldo "
                       "da conta e clique em \"Salvar\""));
    addTextField(Bank, QStringLiteral("Banco"));
    addTextField(QStringLiteral("AGENCIA"), QStringLiteral("Agência"));
    addTextField(QStringLiteral("NR_CONTA"), QStringLiteral("Conta Nº"));
    addTextField(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
    setGrid({{Bank, QStringLiteral("Banco")},
             {QStringLiteral("AGENCIA"), QStringLiteral("Agência")},
             {QStringLiteral("NR_CONTA"), QStringLiteral("Conta Nº")},
             {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
             {QStringLiteral("SALDO"), QStringLiteral("Saldo")}},
            GridPlacement::AboveFields);
}

void TFCadCB::rowStarted()
{
    // Only a new row's SALDO is set, to a default core::Money, so rows being changed keep their
    // balance.
    if (dataset().state() == data::Dataset::State::Insert)
        dataset().setValue(QStringLiteral("SALDO"), QVariant::fromValue(core::Money()));
}

std::optional<forms::RegisterScreen::Refusal> TFCadCB::validateRow()
{
    // A column holding only spaces counts as empty; any of the three being empty gives the same
    // refusal, focused on the bank editor.
    for (const char* column : {"NM_BANCO", "AGENCIA", "NR_CONTA"}) {
        if (dataset().value(QString::fromLatin1(column)).toString().trimmed().isEmpty())
            return Refusal{QStringLiteral("Os campos em destaque são obrigatórios!"), editorOf(Bank)};
    }
    return std::nullopt;
}

} // namespace finance
