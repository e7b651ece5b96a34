#pragma once

#include "core/money.h"

#include <QString>

#include <optional>

// The static PIX code (BR Code): the EMV merchant-presented text a payer's
// bank app reads from the QR code or from "copy and paste".
namespace core::pix {

enum class KeyType { Cpf, Cnpj, Email, Phone, Random };
inline constexpr int KeyTypeCount = 5;

// "CPF", "CNPJ", "E-mail", "Celular", "Chave aleatória".
QString keyTypeName(KeyType type);
std::optional<KeyType> keyTypeFromName(const QString& name);

// The key as the code carries it: CPF and CNPJ as digits (check digits
// matching), an e-mail in lower case, a phone as "+55" with its area code
// and number (10 or 11 digits, "+55" added when typed without it), a random
// key as 36 lower-case characters (hexadecimal groups 8-4-4-4-12). Empty
// when the typed key is not a valid key of that type.
QString normalisedKey(KeyType type, const QString& typed);
// The operator's text for a key that is not valid ("CPF inválido para a
// chave PIX."); empty for a valid one.
QString keyError(KeyType type, const QString& typed);

// Letters without accents, other characters outside printable ASCII
// dropped, spaces collapsed, cut to `maxLength`.
QString plainText(const QString& text, int maxLength);
inline constexpr int MaxNameLength = 25;
inline constexpr int MaxCityLength = 15;
inline constexpr int MaxTransactionIdLength = 25;

// CRC-16/CCITT (polynomial 0x1021, initial 0xFFFF) of the bytes.
quint16 crc16(const QByteArray& bytes);

struct Merchant {
    QString key; // normalised
    QString name;
    QString city;
};

// The whole code: payload format, merchant account ("br.gov.bcb.pix" and
// the key), category 0000, currency 986, the amount (left out when zero),
// country BR, name and city as plainText makes them, the transaction id
// (letters and digits only, "***" when none) and the CRC. Throws
// std::invalid_argument for an empty key, name or city, or a negative
// amount.
QString payload(const Merchant& merchant, Money amount, const QString& transactionId = {});

} // namespace core::pix
