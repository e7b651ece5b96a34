// The static PIX code: the published example, keys of each type, names and cities as the code takes them.
#include "core/pix_payload.h"

#include <QTest>

#include <stdexcept>

using core::Money;
using namespace core::pix;

// Registering KeyType lets the key rows carry the enum as a column value.
Q_DECLARE_METATYPE(core::pix::KeyType)

class TstPixPayload : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Using the usual check input "123456789" with one known result catches a wrong polynomial,
    // start value or bit order in crc16.
    void crcCheckValue() { QCOMPARE(crc16("123456789"), quint16(0x29B1)); }

    // Each expected payload is compared whole, character for character, so a change in any field's
    // content, length or order fails its row.
    void wholePayload_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("city");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("txid");
        QTest::addColumn<QString>("expected");
        // The Central Bank's published example of a static code.
        QTest::newRow("published example")
            << "123e4567-e12b-12d1-a456-426655440000"
            << "Fulano de Tal"
            << "BRASILIA" << qint64(0) << ""
            << "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053"
               "039865802BR5913Fulano de Tal6008BRASILIA62070503***63041D3D";
        // Accents become plain letters ("Padaria Sao Joao"), the 1250 cents appear as 12.50 with a
        // dot, and the dash of the sale id V-1234 is dropped.
        QTest::newRow("cpf, accents, sale id")
            << "11144477735"
            << "Padaria São João"
            << "São Paulo" << qint64(1250) << "V-1234"
            << "00020126330014br.gov.bcb.pix011111144477735520400005303986540512.505802BR5916Padaria Sao Joao6009Sao "
               "Paulo62090505V123463043E33";
        // The name loses its leading spaces and its inner runs of spaces, then is cut to 25
        // characters ("Comercio de Confeccoes Ac"); the city is cut to 15 ("Governador Vala").
        QTest::newRow("cnpj, over-long name and city")
            << "11222333000181"
            << "  Comércio de Confecções   Açaí Ltda"
            << "Governador Valadares" << qint64(123405) << ""
            << "00020126360014br.gov.bcb.pix01141122233300018152040000530398654071234.055802BR5925Comercio de "
               "Confeccoes Ac6015Governador Vala62070503***6304D3D1";
        // A single cent is written 0.01, and a txid of *** gives the same payload text as no txid
        // at all.
        QTest::newRow("e-mail, one cent") << "loja@exemplo.com.br"
                                          << "Loja"
                                          << "Recife" << qint64(1) << "***"
                                          << "00020126410014br.gov.bcb.pix0119loja@exemplo.com.br520400005303986540"
                                             "40.015802BR5904Loja6006Recife62070503***6304C6AF";
        // A round amount keeps its two decimals, 100.00, and the phone key goes in with its plus
        // sign.
        QTest::newRow("phone, round amount")
            << "+5511987654321"
            << "Mercadinho"
            << "Curitiba" << qint64(10000) << ""
            << "00020126360014br.gov.bcb.pix0114+55119876543215204000053039865406100.00"
               "5802BR5910Mercadinho6008Curitiba62070503***6304E082";
    }
    void wholePayload()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, city);
        QFETCH(qint64, cents);
        QFETCH(QString, txid);
        QFETCH(QString, expected);
        // Cents become units by ×100, since Money counts ten-thousandths; the merchant is built as
        // {key, name, city} in that order.
        QCOMPARE(payload({key, name, city}, Money::fromUnits(cents * 100), txid), expected);
    }

    void incompleteMerchantRefused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("city");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("no key") << ""
                                << "Loja"
                                << "Recife" << qint64(100);
        // A name of symbols only has nothing left after the cut to plain text, so it counts as
        // missing.
        QTest::newRow("name of symbols only") << "11144477735"
                                              << "☕ ☕"
                                              << "Recife" << qint64(100);
        QTest::newRow("no city") << "11144477735"
                                 << "Loja"
                                 << " " << qint64(100);
        // A negative amount is refused with the same exception as missing merchant fields.
        QTest::newRow("negative") << "11144477735"
                                  << "Loja"
                                  << "Recife" << qint64(-100);
    }
    void incompleteMerchantRefused()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, city);
        QFETCH(qint64, cents);
        // Only std::invalid_argument passes; another exception type, or none, fails the row.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, payload({key, name, city}, Money::fromUnits(cents * 100)));
    }

    void keys_data()
    {
        QTest::addColumn<KeyType>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key"); // empty: refused
        QTest::newRow("cpf formatted") << KeyType::Cpf << "111.444.777-35"
                                       << "11144477735";
        QTest::newRow("cpf wrong check digit") << KeyType::Cpf << "111.444.777-36"
                                               << "";
        QTest::newRow("cpf short") << KeyType::Cpf << "1114447773"
                                   << "";
        QTest::newRow("cnpj formatted") << KeyType::Cnpj << "11.222.333/0001-81"
                                        << "11222333000181";
        QTest::newRow("cnpj wrong check digit") << KeyType::Cnpj << "11.222.333/0001-80"
                                                << "";
        // An eleven-digit personal number typed as a company key is refused, so the chosen type
        // decides which check runs.
        QTest::newRow("cpf typed as cnpj") << KeyType::Cnpj << "11144477735"
                                           << "";
        // E-mail keys are trimmed and lower-cased whole, the domain and the local part alike.
        QTest::newRow("e-mail lowered") << KeyType::Email << " Loja@Exemplo.COM.br "
                                        << "loja@exemplo.com.br";
        QTest::newRow("e-mail without domain") << KeyType::Email << "loja@exemplo"
                                               << "";
        QTest::newRow("e-mail with space") << KeyType::Email << "lo ja@exemplo.com"
                                           << "";
        // 70 letters plus "@abc.com.br" make 81 characters, refused for length alone.
        QTest::newRow("e-mail too long") << KeyType::Email << QString(70, QLatin1Char('a')) + "@abc.com.br"
                                         << "";
        // Phone keys are reduced to digits and given +55. A number without a two-digit area code,
        // with area code 0, or with another country code is refused.
        QTest::newRow("mobile formatted") << KeyType::Phone << "(11) 98765-4321"
                                          << "+5511987654321";
        QTest::newRow("landline with country") << KeyType::Phone << "+55 81 3222-1234"
                                               << "+558132221234";
        QTest::newRow("country without plus") << KeyType::Phone << "5511987654321"
                                              << "+5511987654321";
        QTest::newRow("other country") << KeyType::Phone << "+1 212 555 0100"
                                       << "";
        QTest::newRow("no area code") << KeyType::Phone << "98765-4321"
                                      << "";
        QTest::newRow("area code 0") << KeyType::Phone << "(01) 98765-4321"
                                     << "";
        QTest::newRow("letters in phone") << KeyType::Phone << "11 9876A-4321"
                                          << "";
        // Random keys must keep their dashed form; only their case is changed.
        QTest::newRow("random lowered") << KeyType::Random << "123E4567-E12B-12D1-A456-426655440000"
                                        << "123e4567-e12b-12d1-a456-426655440000";
        QTest::newRow("random without dashes") << KeyType::Random << "123e4567e12b12d1a456426655440000"
                                               << "";
        QTest::newRow("random not hex") << KeyType::Random << "123e4567-e12b-12d1-a456-42665544000g"
                                        << "";
    }
    void keys()
    {
        QFETCH(KeyType, type);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QCOMPARE(normalisedKey(type, typed), key);
        // keyError must report a message exactly when normalisedKey refuses, so the two functions
        // cannot disagree about a key.
        QCOMPARE(keyError(type, typed).isEmpty(), !key.isEmpty());
    }

    void plainTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("expected");
        QTest::newRow("accents and cedilla") << "Açougue Irmãos Ñúñez" << 25 << "Acougue Irmaos Nunez";
        // The cut to 9 leaves "Sao Jose " and the trailing space is then removed, so the result
        // can be shorter than max.
        QTest::newRow("cut keeps no trailing space") << "Sao Jose dos Campos" << 9 << "Sao Jose";
        QTest::newRow("tabs and repeated spaces") << "\tBelo \n  Horizonte " << 15 << "Belo Horizonte";
        // Dropping the cup leaves two spaces, which are merged into one.
        QTest::newRow("symbols outside ascii dropped") << "Café ☕ & Cia" << 25 << "Cafe & Cia";
    }
    void plainTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, max);
        QFETCH(QString, expected);
        QCOMPARE(plainText(text, max), expected);
    }
};

// QTEST_APPLESS_MAIN runs these tests without creating any application object.
QTEST_APPLESS_MAIN(TstPixPayload)
#include "tst_pix_payload.moc"
