#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace data {
class Connection;
}

namespace purchasing {

// The CONSIG row of a consignment by column name, as the consignment
// documents print its head; empty when there is no such consignment.
QHash<QString, QVariant> consignmentHead(data::Connection& server, qint64 consignment);

// The customer's columns a consignment copies (CODCLI, NMCLI, ENDERECO,
// NUMERO, CEP, COMPL, BAIRRO, UF, CIDADE, TEL, CEL), by name, as the
// registry shows the consignee it was given; empty when there is none.
QHash<QString, QVariant> consigneeColumns(data::Connection& server, int customer);

// The items of a consignment (one bound value, its code), in the order they
// were entered, with their amounts also as two-decimal columns for the
// screens: PRECO, PCT_ACRESCIMO, ACRESCIMO, PCT_DESCONTO, DESCONTO,
// TOTAL_COBRADO and TOTAL_VENDIDO.
const QString& consignmentItemsSelect();

} // namespace purchasing
