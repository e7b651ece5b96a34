/*
 * Keeps the list of cash registers by name on top of RegisterScreen. The constructor declares one
 * required name field, a grid and the buttons, and the base class then calls the overrides.
 * writeRow hands a new name to the registry's add, or an existing row's name to rename keyed by
 * its NRCAD code, and then reloads the dataset on that code. afterPost notifies the shared
 * CashRegisterStatus, and rowSaved offers to make the saved name this terminal's register through
 * TerminalSettings.
 */
#include "cash/ui/tfcadcaixas.h"

#include "cash/cash_register_registry.h"
#include "cash/cash_register_status.h"
#include "cash/terminal_settings.h"
#include "forms/text_field.h"
#include "platform/message_service.h"

namespace cash {

namespace {

const QString Name = QStringLiteral("NM_CAIXA");
const QString Code = QStringLiteral("NRCAD");

} // namespace

TFCadCaixas::TFCadCaixas(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> registers,
                         CashRegisterRegistry& registry, TerminalSettings& terminal, CashRegisterStatus& status,
                         QWidget* parent)
    : RegisterScreen(services, std::move(registers), QStringLiteral("FCadCaixas"), parent), m_registry(registry),
      m_terminal(terminal), m_status(status)
{
    setTitle(QStringLiteral("CADASTRO DE CAIXA"));
    forms::TextField& name = addTextField(Name, QStringLiteral("Identificação"), forms::FieldOption::Required);
    name.setRequiredText(QStringLiteral("Identificação do Caixa não informada!"));
    setGrid({{Name, QStringLiteral("Caixa")}}, GridPlacement::AboveFields);
    setButtons({Button::Insert, Button::Save, Button::Cancel, Button::Change});
    setLeaveQuestionDefault(platform::DefaultButton::No);
}

void TFCadCaixas::writeRow()
{
    const QString name = dataset().value(Name).toString();
    qint64 code = 0;
    // The insert state picks add, and the code it returns is what finds the new row after the
    // reload; otherwise the row's own code keys the rename.
    if (dataset().state() == data::Dataset::State::Insert) {
        code = m_registry.add(name);
    } else {
        code = dataset().value(Code).toLongLong();
        m_registry.rename(code, name);
    }
    // The registry writes the row itself, so the dataset's pending edit is discarded instead of
    // posted; reopen then loads what the registry wrote, and locate puts the cursor back on that
    // row.
    dataset().cancel();
    dataset().reopen();
    dataset().locate(Code, code);
}

void TFCadCaixas::afterPost() { m_status.noteCashRegisterSaved(); }

void TFCadCaixas::rowSaved()
{
    if (!services().messages.ask(platform::MessageIcon::Question, QStringLiteral("Definição do Caixa"),
                                 QStringLiteral("Deseja definir o caixa selecionado para esta máquina?\r\n"
                                                "Todas as operações financeiras serão relacionadas ao\r\n"
                                                "caixa selecionado."),
                                 platform::DefaultButton::Yes))
        return;
    // The name is read after writeRow relocated the cursor, so it is the name just saved.
    run([this] { m_terminal.defineCashRegister(dataset().value(Name).toString()); });
}

} // namespace cash
