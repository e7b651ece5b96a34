/*
 * Keeps the list of terminal numbers through TerminalRegistry. The number field accepts only
 * digits, validateRow refuses any number that is not positive, and writeRow adds a new number or
 * renumbers the row keyed by its NRCAD code. The dataset then drops its edit, reloads and
 * relocates that code, as in the other registry screens.
 */
#include "cash/ui/tfcadnrmaq.h"

#include "cash/terminal_registry.h"
#include "forms/text_field.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

namespace cash {

namespace {

const QString Number = QStringLiteral("NRMAQ");
const QString Code = QStringLiteral("NRCAD");

} // namespace

TFCadNrMAQ::TFCadNrMAQ(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> terminals,
                       TerminalRegistry& registry, QWidget* parent)
    : RegisterScreen(services, std::move(terminals), QStringLiteral("FCadNrMAQ"), parent), m_registry(registry)
{
    setTitle(QStringLiteral("CADASTRO DE TERMINAIS"));
    forms::TextField& number = addTextField(Number, QStringLiteral("Nº do Terminal"));
    // The validator allows 0 to 999999 while typing; 0 gets through it but is refused by
    // validateRow.
    number.lineEdit()->setValidator(new QIntValidator(0, 999999, number.lineEdit()));
    setGrid({{Number, QStringLiteral("Terminal")}}, GridPlacement::AboveFields);
    setButtons({Button::Insert, Button::Save, Button::Cancel, Button::Change});
    for (const auto& [which, hint] : {std::pair{Button::Insert, "Inserir"}, std::pair{Button::Save, "Salvar"},
                                      std::pair{Button::Cancel, "Cancelar"}, std::pair{Button::Change, "Alterar"}})
        button(which)->setToolTip(QString::fromLatin1(hint));
}

// Text that is empty or not a number converts to 0; for example "" gives 0, which validateRow
// refuses.
qint64 TFCadNrMAQ::typedNumber() const { return dataset().value(Number).toString().trimmed().toLongLong(); }

std::optional<forms::RegisterScreen::Refusal> TFCadNrMAQ::validateRow()
{
    if (typedNumber() <= 0)
        return Refusal{QStringLiteral("Informe o número do terminal!"), editorOf(Number)};
    return std::nullopt;
}

void TFCadNrMAQ::writeRow()
{
    qint64 code = 0;
    if (dataset().state() == data::Dataset::State::Insert) {
        code = m_registry.add(typedNumber());
    } else {
        code = dataset().value(Code).toLongLong();
        m_registry.renumber(code, typedNumber());
    }
    // The registry has written the row, so the edit is discarded, and the reload and locate show
    // the stored number.
    dataset().cancel();
    dataset().reopen();
    dataset().locate(Code, code);
}

} // namespace cash
