#pragma once

#include "reports/report.h"

namespace reports::layouts {

// The columns of an account table (CAR, CAP) its blocks print.
struct AccountColumns {
    QString key;         // CODCAR, CODCAP
    QString history;     // DESCRCAR, DESCRCAP
    QString value;       // VLCAR, VLCAP
    QString state;       // SITCAR, SITCAP
    QString instalment;  // NRPARC, NRPARCATU
    QString instalments; // QTDPARC, TOTPARC
};

// Whom the accounts are with: the customer or the supplier.
struct AccountParty {
    QString code;         // CODCLI, CODFORN
    QString name;         // NMCLI, NMFANTFORN
    QString codeCaption;  // beside the code in a group's head
    QString nameCaption;  // beside the name in a group's head
    QString blockCaption; // of the line in each block when not grouped
};

struct AccountsLayout {
    QString name;
    QString title;
    AccountColumns columns;
    AccountParty party;
    // Grouped by the party, with its sums charged, paid and owed; otherwise
    // each block names its party.
    bool grouped = true;
    QString countCaption;         // the count of accounts at the end ("" none)
    bool countedPerGroup = false; // and in each group's sums
};

// A list of accounts, each as its block (what it is, what it is worth, where
// it stands, the entries that paid it), and at the end the sums charged,
// paid and owed. A4 portrait.
Report accountsReport(const AccountsLayout& layout);

} // namespace reports::layouts
