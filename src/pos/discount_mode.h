#pragma once

#include "core/money.h"

#include <QString>

#include <memory>
#include <optional>

namespace platform {
class MessageService;
}

namespace pos {

// "Operação a Ser Realizada": "0 - Desconto" or "1 - Acréscimo".
enum class DiscountOperation { Discount, Surcharge };
// The type list: "0 - R$" or "1 - %".
enum class DiscountUnit { Value, Percentage };

// What "Aplicar" was pressed with.
struct DiscountRequest {
    DiscountOperation operation = DiscountOperation::Discount;
    std::optional<DiscountUnit> unit; // nothing: no type chosen
    core::Money amount;
};

// How the discount dialog opens for its caller.
struct DiscountSetup {
    std::optional<DiscountOperation> operation; // preselected
    bool operationEnabled = true;
    std::optional<DiscountUnit> unit; // preselected
    bool unitEnabled = true;
};

// Where the dialog goes after "Aplicar".
enum class DiscountNext { StayOnType, StayOnAmount, Stay, Close };

// What the discount dialog does for one caller: the selected item of the
// sale, the open pre-sale, or the selected receivables or payables. Questions
// and success messages go through messages; a refusal throws
// platform::OperationError with the text the user is shown.
class DiscountMode {
public:
    virtual ~DiscountMode() = default;
    virtual DiscountSetup setup() const = 0;
    virtual DiscountNext apply(const DiscountRequest& request, platform::MessageService& messages) = 0;
};

// A screen that opens the discount dialog on its own data.
class DiscountCaller {
public:
    virtual ~DiscountCaller() = default;
    // Nothing when the screen has nothing the dialog could act on now.
    virtual std::unique_ptr<DiscountMode> discountMode() = 0;
};

} // namespace pos
