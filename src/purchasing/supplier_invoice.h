#pragma once

#include "core/money.h"
#include "core/quantity.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace purchasing {

// The issuer of a supplier's electronic invoice (its emit group).
struct InvoiceIssuer {
    QString cnpj;              // fourteen digits, check digits valid
    QString name;              // xNome
    QString tradeName;         // xFant; may be empty
    QString stateRegistration; // IE
    QString street, number, complement, district, city, state, postalCode, phone;
};

// One item of the invoice (a det/prod group), as the supplier sells it.
struct InvoiceItem {
    int number = 0;             // nItem
    QString code;               // cProd: the supplier's own code
    QString barcode;            // cEAN, empty for "SEM GTIN"
    QString unitBarcode;        // cEANTrib, empty for "SEM GTIN"
    QString name;               // xProd
    QString ncm;                // NCM
    QString cfop;               // CFOP
    QString unit;               // uCom
    core::Quantity quantity;    // qCom
    core::Money unitCost;       // vUnCom, to four decimals (halves to even)
    core::Money value;          // vProd
    core::Money discount;       // vDesc
    QString taxUnit;            // uTrib
    core::Quantity taxQuantity; // qTrib
};

// One instalment the supplier bills (a cobr/dup group).
struct InvoiceInstalment {
    QString number;    // nDup
    QDate due;         // dVenc
    core::Money value; // vDup
};

// A supplier's electronic invoice, read and checked: every value present and
// well formed, the access key's check digit and the issuer's CNPJ valid, and
// the items adding up to the invoice's product total.
struct SupplierInvoice {
    QString accessKey; // the 44 digits of chNFe
    QString number;    // nNF
    QString series;    // serie
    QDate issued;      // dhEmi
    InvoiceIssuer issuer;
    QList<InvoiceItem> items;
    core::Money productsTotal; // total/ICMSTot/vProd
    core::Money invoiceTotal;  // total/ICMSTot/vNF
    QList<InvoiceInstalment> instalments;
};

// The largest file read as an invoice.
constexpr qint64 InvoiceFileLimit = 10 * 1024 * 1024;

// Reads an invoice, bare or in its authorised envelope (nfeProc). A document
// type declaration (and so any entity, internal or external) is refused before
// anything in it is read. Throws platform::OperationError with the reason
// for anything that is not a complete invoice.
SupplierInvoice readSupplierInvoice(const QByteArray& xml);
// The same from a file; a file above InvoiceFileLimit is refused unread.
SupplierInvoice readSupplierInvoiceFile(const QString& path);

// Whether 44 digits end in the check digit of the first 43 (modulus 11).
bool isValidAccessKey(QStringView key);

} // namespace purchasing
