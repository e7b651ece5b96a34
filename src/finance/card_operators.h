#pragma once

#include <QString>

#include <optional>

namespace finance {

// The two kinds of card operator, as TPCARTAO holds them. Sale finishing
// books a card payment by this type, so an operator has one of the two.
extern const QString CreditCard; // "Crédito": paid by the operator after NR_DIAS days
extern const QString DebitCard;  // "Débito": booked straight into a bank account

bool isCardType(const QString& type);

// A card operator as typed on its registry.
struct CardOperatorInput {
    QString name;
    QString type;
    QString fee;  // the fee's text
    QString days; // the days' text
};

struct CardOperatorProblem {
    enum class Input { Name, Type, Fee, Days };
    Input input;
    QString text;
};

// The first thing missing from an operator, in the order the save checks it.
std::optional<CardOperatorProblem> checkCardOperator(const CardOperatorInput& input);

} // namespace finance
