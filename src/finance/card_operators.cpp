/*
 * Validates a card operator as typed on its registry, reporting the first problem found and which
 * input it belongs to.
 */
#include "finance/card_operators.h"

namespace finance {

const QString CreditCard = QStringLiteral("Crédito");
const QString DebitCard = QStringLiteral("Débito");

bool isCardType(const QString& type) { return type == CreditCard || type == DebitCard; }

std::optional<CardOperatorProblem> checkCardOperator(const CardOperatorInput& input)
{
    using Input = CardOperatorProblem::Input;
    if (input.name.trimmed().isEmpty())
        return CardOperatorProblem{Input::Name, QStringLiteral("O campo \"Cartão\" é obrigatório!")};
    if (!isCardType(input.type))
        return CardOperatorProblem{Input::Type, QStringLiteral("Informe o tipo de cartão!")};
    if (input.fee.trimmed().isEmpty())
        return CardOperatorProblem{Input::Fee, QStringLiteral("O campo \"Taxa(%)\" é obrigatório!")};
    // Only credit operators need a payment term; a debit operator may leave the days blank. The
    // fee is checked only for being non-blank, not parsed.
    if (input.type == CreditCard && input.days.trimmed().isEmpty())
        return CardOperatorProblem{Input::Days, QStringLiteral("Informe o prazo para pagamento!")};
    return std::nullopt;
}

} // namespace finance
