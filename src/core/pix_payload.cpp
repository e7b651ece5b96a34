/*
 * Builds the static PIX payment string and validates the PIX keys that go into it. normalisedKey()
 * gives the canonical form of each key type or an empty string, and keyError() builds its message
 * from that result. payload() cleans the name, city and transaction id, then concatenates
 * id-length-value fields in a fixed order and ends with a CRC-16 of the whole text.
 */
#include "core/pix_payload.h"

#include "core/cnpj.h"
#include "core/cpf.h"

#include <QRegularExpression>

#include <array>
#include <stdexcept>

namespace core::pix {

namespace {

// Indexed by the KeyType value, so this order must match the enum order.
const std::array<const char*, KeyTypeCount> KeyTypeNames{"CPF", "CNPJ", "E-mail", "Celular", "Chave aleatória"};

// One field: two-digit id, two-digit length, value.
QString field(const char* id, const QString& value)
{
    // The length is padded to two digits, e.g. "br.gov.bcb.pix" (14 characters) becomes
    // "0014br.gov.bcb.pix".
    return QLatin1String(id) + QStringLiteral("%1").arg(value.size(), 2, 10, QLatin1Char('0')) + value;
}

QString digitsOnly(const QString& s)
{
    QString d;
    for (QChar c : s)
        if (c.isDigit() && c.unicode() < 128)
            d += c;
    return d;
}

// Two decimals with a point, no grouping ("1234.50").
QString amountText(Money amount)
{
    // Rounding to two places leaves whole hundreds of units, so dividing by 100 gives cents:
    // 1234.505 becomes 123451 cents and prints as "1234.51".
    const std::int64_t cents = amount.roundedTo2().units() / 100;
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

QString keyTypeName(KeyType type) { return QString::fromUtf8(KeyTypeNames[std::size_t(type)]); }

std::optional<KeyType> keyTypeFromName(const QString& name)
{
    for (int i = 0; i < KeyTypeCount; ++i)
        if (keyTypeName(KeyType(i)) == name.trimmed())
            return KeyType(i);
    return std::nullopt;
}

QString normalisedKey(KeyType type, const QString& typed)
{
    const QString t = typed.trimmed();
    switch (type) {
    case KeyType::Cpf: {
        const QString d = cpf::digitsOf(t);
        // Input containing '@' is refused even when its digits form a valid CPF.
        return cpf::isValid(d) && !t.contains(QLatin1Char('@')) ? d : QString();
    }
    case KeyType::Cnpj: {
        const QString d = cnpj::digitsOf(t);
        return cnpj::isValid(d) && !t.contains(QLatin1Char('@')) ? d : QString();
    }
    case KeyType::Email: {
        static const QRegularExpression email(QStringLiteral("^[a-z0-9._%+-]+@[a-z0-9-]+(\\.[a-z0-9-]+)+$"));
        const QString e = t.toLower();
        return e.size() <= 77 && email.match(e).hasMatch() ? e : QString();
    }
    case KeyType::Phone: {
        static const QRegularExpression phone(QStringLiteral("^\\+?[0-9 ()./-]+$"));
        if (!phone.match(t).hasMatch())
            return {};
        // "+55 (11) 98765-4321" gives 5511987654321; the leading 55 is dropped, leaving 11 digits,
        // and the key becomes "+5511987654321".
        QString d = digitsOnly(t);
        if (t.startsWith(QLatin1Char('+'))) {
            if (!d.startsWith(QLatin1String("55")))
                return {};
            d = d.mid(2);
        } else if (d.size() > 11 && d.startsWith(QLatin1String("55"))) {
            d = d.mid(2);
        }
        // Area codes run from 11 to 99.
        if ((d.size() != 10 && d.size() != 11) || d[0] == QLatin1Char('0') || d[1] == QLatin1Char('0'))
            return {};
        return QStringLiteral("+55") + d;
    }
    case KeyType::Random: {
        static const QRegularExpression uuid(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
        const QString u = t.toLower();
        return uuid.match(u).hasMatch() ? u : QString();
    }
    }
    return {};
}

QString keyError(KeyType type, const QString& typed)
{
    // An empty result means the key is valid; blank input gets the generic prompt before the
    // message for its type.
    if (!normalisedKey(type, typed).isEmpty())
        return {};
    if (typed.trimmed().isEmpty())
        return QStringLiteral("Informe a chave PIX.");
    switch (type) {
    case KeyType::Cpf:
        return QStringLiteral("CPF inválido para a chave PIX.");
    case KeyType::Cnpj:
        return QStringLiteral("CNPJ inválido para a chave PIX.");
    case KeyType::Email:
        return QStringLiteral("E-mail inválido para a chave PIX.");
    case KeyType::Phone:
        return QStringLiteral("Celular inválido para a chave PIX: informe o DDD e o número (ex.: +55 11 98765-4321).");
    case KeyType::Random:
        return QStringLiteral("Chave aleatória inválida: são 32 caracteres hexadecimais em grupos 8-4-4-4-12.");
    }
    return {};
}

QString plainText(const QString& text, int maxLength)
{
    // Compatibility decomposition splits accented letters into a base letter and combining marks,
    // and the marks fall outside printable ASCII and are dropped, so "São Paulo" becomes "Sao
    // Paulo".
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    bool space = false;
    for (QChar c : decomposed) {
        if (c.isSpace()) {
            // Leading whitespace is dropped, and any run of whitespace collapses into one space
            // written before the next kept character.
            space = !out.isEmpty();
            continue;
        }
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            continue;
        if (space) {
            out += QLatin1Char(' ');
            space = false;
        }
        out += c;
    }
    // Trimming after the cut removes a space left at the end by the truncation.
    return out.left(maxLength).trimmed();
}

quint16 crc16(const QByteArray& bytes)
{
    // Starts at 0xFFFF and shifts most significant bit first with polynomial 0x1021, with no final
    // XOR.
    quint16 crc = 0xFFFF;
    for (char b : bytes) {
        crc ^= quint16(quint8(b)) << 8;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

QString payload(const Merchant& m, Money amount, const QString& transactionId)
{
    const QString name = plainText(m.name, MaxNameLength);
    const QString city = plainText(m.city, MaxCityLength);
    // Bad input throws std::invalid_argument instead of producing a string that would not be
    // accepted.
    if (m.key.isEmpty() || m.key.size() > 77 || name.isEmpty() || city.isEmpty() || amount.isNegative())
        throw std::invalid_argument("PIX code without key, name or city, or with a negative amount");
    QString txid;
    for (QChar c : transactionId)
        if (c.unicode() < 128 && c.isLetterOrNumber())
            txid += c;
    // Only ASCII letters and digits are kept; when none remain, the id is "***".
    txid = txid.left(MaxTransactionIdLength);
    if (txid.isEmpty())
        txid = QStringLiteral("***");

    QString text = field("00", QStringLiteral("01"));
    text += field("26", field("00", QStringLiteral("br.gov.bcb.pix")) + field("01", m.key));
    text += field("52", QStringLiteral("0000"));
    text += field("53", QStringLiteral("986"));
    // The amount field is left out when the amount rounds to zero, e.g. 0.004.
    if (!amount.roundedTo2().isZero())
        text += field("54", amountText(amount));
    text += field("58", QStringLiteral("BR"));
    text += field("59", name);
    text += field("60", city);
    text += field("62", field("05", txid));
    // The CRC covers the text up to and including its own id and length "6304", and is appended as
    // four uppercase hex digits.
    text += QStringLiteral("6304");
    return text + QStringLiteral("%1").arg(crc16(text.toLatin1()), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace core::pix
