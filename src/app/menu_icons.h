#pragma once

#include <QIcon>

namespace app {

// The pictures of the toolbar buttons and menu entries.
enum class MenuIcon {
    User,
    Supplier,
    Product,
    PurchaseOrder,
    OrderReceipt,
    Customer,
    Receivable,
    ReceivableSettlement,
    Payable,
    PayableSettlement,
    Card,
    ShiftOpening,
    PreSale,
    Sale,
    SaleCancellation,
    Exchange,
    CashEntry,
    BankEntry,
    ShiftClosing,
    Chart,
    Reminder,
    SwitchUser,
    Update,
    Synchronise,
    // A registry still empty (the hint of its menu entry says which).
    Warning,
};

// Drawn once per picture and kept.
QIcon menuIcon(MenuIcon icon);

} // namespace app
