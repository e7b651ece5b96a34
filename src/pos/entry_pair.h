#pragma once

#include "core/quantity.h"

#include <QString>

#include <optional>

namespace platform {
class OperationError;
}

namespace pos {

// What the code field of the sale screen holds, as "QUANTIDADE*CÓDIGO" or a
// code alone. The numbers are the result codes the sale screen reports.
enum class EntryResult {
    Empty = 0,
    MalformedStars = 1,
    Valid = 2,
    QuantityMissing = 3,
    CodeMissing = 4,
};

struct EntryPair {
    EntryResult result = EntryResult::Empty;
    QString quantityText; // "1" when the field held a code alone
    QString codeText;
};

EntryPair parseEntryPair(const QString& field);

// The message of a result other than Valid.
platform::OperationError entryPairError(EntryResult result);

// A sale quantity as typed: digits with at most one decimal comma and at most
// three decimals, greater than zero. Anything else is refused.
std::optional<core::Quantity> parseSaleQuantity(const QString& text);

// "Quantidade inválida!" (title "Erro").
platform::OperationError invalidQuantityError();

// The quantity with a decimal comma and no trailing zeros ("2,5", "3").
QString shortQuantityText(core::Quantity quantity);

} // namespace pos
