#pragma once

namespace platform {
class InstallRoot;
}

namespace admin {

// Today's first shift of "CAIXA 01", opened by the cashier with the balance
// yesterday's closing left and closed again, with two finished sales recorded at the checkout: one paid
// in cash and one split between cash, credit in two instalments and a credit
// card. Runs on a complete demo root.
void addDemoSales(const platform::InstallRoot& root);

} // namespace admin
