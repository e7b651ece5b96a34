#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace data {
class Connection;
}
namespace platform {
class Session;
}

namespace shop {

// The shop's own EMPRESA row as the company registry edits it.
struct CompanyRecord {
    std::optional<qint64> code; // CODEMP; none while the shop is not registered
    QString tradeName;          // NMFANT (required)
    QString legalName;          // RZSOC
    QString cnpj;               // fourteen digits, or empty
    QString stateRegistration;  // IE
    QString street;             // ENDERECO
    QString number;             // NUMERO
    QString postalCode;         // CEP
    QString complement;         // COMPL
    QString district;           // BAIRRO
    QString state;              // UF
    QString city;               // CIDADE
    QString phone;              // TEL
    QString fax;                // FAX
    QString site;               // SITE, lower case
    QString email;              // EMAIL, lower case
    QDateTime registered;       // DTCAD, set by the first save
    QByteArray picture;         // IMAGEM: the bytes of a picture file; empty for none
    // Where the shop receives PIX at the till; no key: it takes no PIX.
    QString pixKeyType; // PIX_TPCHAVE: a core::pix::keyTypeName
    QString pixKey;     // PIX_CHAVE, as the code carries it
    QString pixName;    // PIX_NOME, the receiver's name the payer sees
    QString pixCity;    // PIX_CIDADE
    int pixAccount = 0; // PIX_ID_CONTA: the bank account (CB) PIX is booked to
};

// A bank account the PIX received can be booked to.
struct CompanyBankAccount {
    int id = 0;      // ID_CONTA
    QString caption; // "BANCO - Ag. 0001 - C/C 1234-5"
};

// The text columns of EMPRESA, in the order they are read and written, with
// the member each is kept in.
struct CompanyTextColumn {
    const char* column;
    QString CompanyRecord::*member;
};
const std::vector<CompanyTextColumn>& companyTextColumns();

enum class CompanySave { Registered, Changed };

// Reads and writes the single EMPRESA row. Anyone may read it; only the
// administrative groups change it (its name and CNPJ head every receipt).
class CompanyRegistry {
public:
    CompanyRegistry(data::Connection& server, const platform::Session& session);

    // The first row, or none when the shop is not registered yet.
    std::optional<CompanyRecord> read();
    // Refuses a user outside the administrative groups.
    void requireAdministration() const;
    // Inserts the row (code drawn, registration date now) or changes it
    // (registration date kept). Refuses a user outside the administrative
    // groups, a missing trade name and a CNPJ whose check digits do not
    // match, and a PIX key not valid for its type, without the receiver's
    // name and city (kept as the code shows them) or without an existing
    // bank account. Empty texts are stored as NULL.
    CompanySave save(CompanyRecord& record, const QDateTime& now);
    // Whether any cash register is registered (CADCAIXAS).
    bool cashRegistersExist();
    std::vector<CompanyBankAccount> bankAccounts();

private:
    data::Connection& m_server;
    const platform::Session& m_session;
};

} // namespace shop
