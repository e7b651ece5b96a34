/*
 * Turns a supplier's NF-e XML into a SupplierInvoice, refusing the whole file with an
 * OperationError at the first problem. readSupplierInvoiceFile reads the bytes, and
 * readSupplierInvoice caps the size and passes them to fieldsOf. fieldsOf streams the XML,
 * rejecting DTDs, entity references, a foreign root and malformed input, and flattens each
 * element's text into hashes keyed by path: one for the invoice head, one per det item and one per
 * cobr/dup instalment. FieldReader then pulls the fields from those hashes, parsing decimals with
 * decimalOf and dates, and its messages name the group. The access key, its match with the
 * authorisation, the issuer CNPJ, the item quantities and the items' sum are checked before
 * anything is returned.
 */
#include "purchasing/supplier_invoice.h"

#include "core/cnpj.h"
#include "core/ptbr.h"
#include "platform/operation_error.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace purchasing {

namespace {

using core::Money;
using core::Quantity;

// The invoice's own namespace; after the root, any element outside it is skipped whole.
const QString InvoiceNamespace = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

platform::OperationError refusal(const QString& text)
{
    return {platform::MessageIcon::Error, QStringLiteral("Importar NF-e"), text};
}

QString notAnInvoiceText()
{
    return QStringLiteral("O arquivo não é uma NF-e: falta o grupo infNFe no espaço de nomes da NF-e.");
}

// "123.4567890": digits with an optional point; beyond four decimals halves
// round to even. Nothing for anything else (signs, commas, exponents).
template <typename Value>
std::optional<Value> decimalOf(const QString& text)
{
    // At most 15 integer and 10 fraction digits, so the combined integer n stays below 10^25 in
    // __int128.
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,15})(?:\\.([0-9]{1,10}))?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QString fraction = m.captured(2);
    // Fifteen digits always fit in a qint64; the fraction digits are then appended one by one,
    // e.g. "12.34" gives n 1234 and scale 100.
    __int128 n = m.captured(1).toLongLong();
    for (const QChar c : fraction)
        n = n * 10 + c.digitValue();
    __int128 scale = 1;
    for (qsizetype i = 0; i < fraction.size(); ++i)
        scale *= 10;
    try {
        // When the fraction has no more places than Value keeps, the scaling is exact, e.g. with a
        // Scale of 10000, "1.5" gives 15 × (10000 / 10) = 15000 units.
        if (fraction.size() <= Value::Places)
            return Value::fromUnits(core::detail::toUnits(n * (Value::Scale / scale)));
        // With more places than Value keeps, the rounding is half to even, e.g. with a Scale of
        // 10000, "0.00005" gives 0.5 units and rounds to 0, while "0.00015" gives 1.5 and rounds
        // to 2.
        return Value::fromUnits(core::detail::divideHalfEven(n * Value::Scale, scale));
    } catch (const core::OutOfRange&) {
        return std::nullopt;
    }
}

QString barcodeOf(const QString& text)
{
    const QString t = text.trimmed();
    // "SEM GTIN", in any case, means the item has no barcode, so it becomes empty.
    return t.compare(QLatin1String("SEM GTIN"), Qt::CaseInsensitive) == 0 ? QString() : t;
}

// The text of each field of the invoice, by its path below infNFe (or below
// protNFe for the authorisation), one record per repeated group.
struct Fields {
    // Keyed by path, e.g. "ide/nNF" or "total/ICMSTot/vProd"; a repeated group outside det and dup
    // keeps only its last text.
    QHash<QString, QString> invoice;
    // Each item's fields are keyed by their path below det, e.g. "prod/qCom", plus the nItem
    // attribute.
    QList<QHash<QString, QString>> items;
    // Each instalment's fields are keyed by the name of the child of dup, e.g. "dVenc".
    QList<QHash<QString, QString>> instalments;
    QString infNFeId;
    QString authorisedKey;
    bool sawInfNFe = false;
};

Fields fieldsOf(const QByteArray& xml)
{
    QXmlStreamReader r(xml);
    Fields f;
    // A name is pushed for each start tag in the namespace and popped at its end tag; skipped
    // foreign elements are never pushed, since skipCurrentElement reads through their end tag.
    QStringList path; // local names from the root
    // Cleared at every start and end tag, so an element keeps only the text after its last child.
    QString text;
    bool rootSeen = false;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            throw refusal(QStringLiteral("O arquivo traz uma declaração de tipo de documento (DOCTYPE) com entidades, "
                                         "o que uma NF-e não tem. Nada foi importado."));
        case QXmlStreamReader::EntityReference:
            throw refusal(QStringLiteral("O arquivo usa entidades que uma NF-e não tem. Nada foi importado."));
        case QXmlStreamReader::StartElement: {
            // Before the root, a foreign element is refused; after it, a foreign element is
            // skipped with everything inside it.
            if (r.namespaceUri() != InvoiceNamespace) {
                if (!rootSeen)
                    throw refusal(notAnInvoiceText());
                r.skipCurrentElement(); // the signature, in its own namespace
                break;
            }
            if (!rootSeen) {
                rootSeen = true;
                // The root must be nfeProc or NFe.
                if (r.name() != QLatin1String("nfeProc") && r.name() != QLatin1String("NFe"))
                    throw refusal(notAnInvoiceText());
            }
            path << r.name().toString();
            text.clear();
            if (r.name() == QLatin1String("infNFe")) {
                f.sawInfNFe = true;
                f.infNFeId = r.attributes().value(QLatin1String("Id")).toString();
            } else if (path.size() >= 2 && path[path.size() - 2] == QLatin1String("infNFe")) {
                if (r.name() == QLatin1String("det")) {
                    f.items.append(QHash<QString, QString>());
                    f.items.last().insert(QStringLiteral("nItem"),
                                          r.attributes().value(QLatin1String("nItem")).toString());
                }
            } else if (r.name() == QLatin1String("dup") && path.size() >= 2 &&
                       path[path.size() - 2] == QLatin1String("cobr")) {
                f.instalments.append(QHash<QString, QString>());
            }
            break;
        }
        case QXmlStreamReader::Characters:
            text += r.text();
            break;
        case QXmlStreamReader::EndElement: {
            // The path below the first infNFe decides which hash the text goes to.
            const qsizetype inf = path.indexOf(QStringLiteral("infNFe"));
            if (inf >= 0 && path.size() > inf + 1) {
                const QStringList below = path.mid(inf + 1);
                if (below.first() == QLatin1String("det") && !f.items.isEmpty())
                    f.items.last().insert(below.mid(1).join(QLatin1Char('/')), text.trimmed());
                else if (below.size() == 3 && below[0] == QLatin1String("cobr") && below[1] == QLatin1String("dup") &&
                         !f.instalments.isEmpty())
                    f.instalments.last().insert(below[2], text.trimmed());
                else
                    f.invoice.insert(below.join(QLatin1Char('/')), text.trimmed());
            } else if (path.size() >= 2 && path.last() == QLatin1String("chNFe") &&
                       path[path.size() - 2] == QLatin1String("infProt")) {
                f.authorisedKey = text.trimmed();
            }
            path.removeLast();
            text.clear();
            break;
        }
        default:
            break;
        }
    }
    // Checked after the loop: malformed or truncated XML ends the reading, and the refusal gives
    // the position where it stopped.
    if (r.hasError())
        throw refusal(QStringLiteral("O arquivo não é um XML válido (erro na linha %1, coluna %2). Nada foi importado.")
                          .arg(r.lineNumber())
                          .arg(r.columnNumber()));
    if (!f.sawInfNFe)
        throw refusal(notAnInvoiceText());
    return f;
}

// Reads the required fields of one group, naming the first one missing or malformed.
class FieldReader {
public:
    // Holds a reference to the hash, so the hash must outlive the reader.
    FieldReader(const QHash<QString, QString>& fields, QString where) : m_fields(fields), m_where(std::move(where)) {}

    QString text(const QString& name, bool required = true) const
    {
        const QString t = m_fields.value(name);
        // A required field that is absent or empty is refused by name; an optional one comes back
        // empty.
        if (required && t.isEmpty())
            throw missing(name);
        return t;
    }
    template <typename Value>
    Value decimal(const QString& name, bool required = true) const
    {
        const QString t = text(name, required);
        // An absent optional decimal comes back as a default-constructed Value.
        if (t.isEmpty())
            return {};
        const std::optional<Value> v = decimalOf<Value>(t);
        if (!v)
            throw refusal(QStringLiteral("%1: o valor de %2 (\"%3\") não é um número válido. Nada foi importado.")
                              .arg(m_where, name, t.left(30)));
        return *v;
    }
    QDate date(const QString& name) const
    {
        const QString t = text(name);
        // Only the first ten characters are parsed, so a date-time keeps just its yyyy-MM-dd part.
        const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            throw refusal(QStringLiteral("%1: a data de %2 (\"%3\") não é válida. Nada foi importado.")
                              .arg(m_where, name, t.left(30)));
        return d;
    }

private:
    platform::OperationError missing(const QString& name) const
    {
        return refusal(QStringLiteral("%1: falta %2. Nada foi importado.").arg(m_where, name));
    }

    const QHash<QString, QString>& m_fields;
    QString m_where;
};

} // namespace

// A key is 44 ASCII digits whose last digit is a mod-11 check over the first 43, weighted 2 to 9
// from the right and then cycling; a remainder of 0 or 1 needs check digit 0, and a sum of 105
// leaves 6, which needs 5.
bool isValidAccessKey(QStringView key)
{
    if (key.size() != 44)
        return false;
    for (const QChar c : key)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    int sum = 0;
    int weight = 2;
    for (qsizetype i = 42; i >= 0; --i) {
        sum += key[i].digitValue() * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int rest = sum % 11;
    return key[43].digitValue() == (rest < 2 ? 0 : 11 - rest);
}

SupplierInvoice readSupplierInvoice(const QByteArray& xml)
{
    // The size is checked before any parsing.
    if (xml.size() > InvoiceFileLimit)
        throw refusal(QStringLiteral("O arquivo tem mais de 10 MB, grande demais para uma NF-e. Nada foi importado."));
    const Fields f = fieldsOf(xml);
    SupplierInvoice inv;

    // The key is taken from the Id when it has the "NFe" prefix, and otherwise from the
    // authorisation.
    const QString idKey = f.infNFeId.startsWith(QLatin1String("NFe")) ? f.infNFeId.mid(3) : QString();
    inv.accessKey = idKey.isEmpty() ? f.authorisedKey : idKey;
    if (!isValidAccessKey(inv.accessKey))
        throw refusal(QStringLiteral("A chave de acesso da nota (\"%1\") não é válida. Nada foi importado.")
                          .arg(inv.accessKey.left(60)));
    // When both keys are present, they must be the same.
    if (!f.authorisedKey.isEmpty() && f.authorisedKey != inv.accessKey)
        throw refusal(QStringLiteral("A chave de acesso da autorização não é a da nota. Nada foi importado."));

    const FieldReader head(f.invoice, QStringLiteral("Nota"));
    inv.number = head.text(QStringLiteral("ide/nNF"));
    inv.series = head.text(QStringLiteral("ide/serie"), false);
    // dhEmi is used when present, else dEmi; when neither is present, the refusal names dEmi.
    inv.issued = head.date(f.invoice.contains(QStringLiteral("ide/dhEmi")) ? QStringLiteral("ide/dhEmi")
                                                                           : QStringLiteral("ide/dEmi"));

    const FieldReader emit(f.invoice, QStringLiteral("Emitente"));
    // The CNPJ is read directly rather than through the reader, so a missing one gets the CNPJ
    // message instead of the generic one.
    inv.issuer.cnpj = f.invoice.value(QStringLiteral("emit/CNPJ"));
    if (!core::cnpj::isValid(inv.issuer.cnpj))
        throw refusal(QStringLiteral("O CNPJ do emitente (\"%1\") falta ou não é válido. Nada foi importado.")
                          .arg(inv.issuer.cnpj.left(30)));
    inv.issuer.name = emit.text(QStringLiteral("emit/xNome"));
    inv.issuer.tradeName = emit.text(QStringLiteral("emit/xFant"), false);
    inv.issuer.stateRegistration = emit.text(QStringLiteral("emit/IE"), false);
    const auto address = [&](const char* name) {
        return emit.text(QStringLiteral("emit/enderEmit/") + QLatin1String(name), false);
    };
    inv.issuer.street = address("xLgr");
    inv.issuer.number = address("nro");
    inv.issuer.complement = address("xCpl");
    inv.issuer.district = address("xBairro");
    inv.issuer.city = address("xMun");
    inv.issuer.state = address("UF");
    inv.issuer.postalCode = address("CEP");
    inv.issuer.phone = address("fone");

    if (f.items.isEmpty())
        throw refusal(QStringLiteral("A nota não tem itens (det). Nada foi importado."));
    Money itemsTotal;
    for (const QHash<QString, QString>& fields : f.items) {
        // The nItem attribute labels the item in any refusal.
        const FieldReader prod(fields, QStringLiteral("Item %1").arg(fields.value(QStringLiteral("nItem"))));
        InvoiceItem item;
        item.number = fields.value(QStringLiteral("nItem")).toInt();
        item.code = prod.text(QStringLiteral("prod/cProd"));
        item.barcode = barcodeOf(prod.text(QStringLiteral("prod/cEAN"), false));
        item.unitBarcode = barcodeOf(prod.text(QStringLiteral("prod/cEANTrib"), false));
        item.name = prod.text(QStringLiteral("prod/xProd"));
        item.ncm = prod.text(QStringLiteral("prod/NCM"), false);
        item.cfop = prod.text(QStringLiteral("prod/CFOP"), false);
        item.unit = prod.text(QStringLiteral("prod/uCom"));
        item.quantity = prod.decimal<Quantity>(QStringLiteral("prod/qCom"));
        item.unitCost = prod.decimal<Money>(QStringLiteral("prod/vUnCom"));
        item.value = prod.decimal<Money>(QStringLiteral("prod/vProd"));
        item.discount = prod.decimal<Money>(QStringLiteral("prod/vDesc"), false);
        item.taxUnit = prod.text(QStringLiteral("prod/uTrib"), false);
        item.taxQuantity = prod.decimal<Quantity>(QStringLiteral("prod/qTrib"), false);
        // decimalOf rejects signs, so refusing zero leaves every accepted quantity above zero.
        if (item.quantity.isZero())
            throw refusal(QStringLiteral("Item %1: a quantidade é zero. Nada foi importado.").arg(item.number));
        itemsTotal += item.value;
        inv.items.append(item);
    }

    const FieldReader totals(f.invoice, QStringLiteral("Totais (ICMSTot)"));
    inv.productsTotal = totals.decimal<Money>(QStringLiteral("total/ICMSTot/vProd"));
    inv.invoiceTotal = totals.decimal<Money>(QStringLiteral("total/ICMSTot/vNF"));
    // The comparison is exact, with no tolerance, e.g. items of 10.00 and 5.50 need a vProd of
    // exactly 15.50.
    if (itemsTotal != inv.productsTotal)
        throw refusal(QStringLiteral("A soma dos itens (%1) não confere com o total de produtos da nota (%2). "
                                     "Nada foi importado.")
                          .arg(core::ptbr::money(itemsTotal), core::ptbr::money(inv.productsTotal)));

    // Instalments are optional; an invoice with no cobr/dup gets an empty list.
    for (const QHash<QString, QString>& fields : f.instalments) {
        const FieldReader dup(fields, QStringLiteral("Duplicata %1").arg(fields.value(QStringLiteral("nDup"))));
        // nDup may be missing, but dVenc and vDup are required.
        inv.instalments.append({dup.text(QStringLiteral("nDup"), false), dup.date(QStringLiteral("dVenc")),
                                dup.decimal<Money>(QStringLiteral("vDup"))});
    }
    return inv;
}

SupplierInvoice readSupplierInvoiceFile(const QString& path)
{
    QFile file(path);
    // An open failure is reported with the path and Qt's error text.
    if (!file.open(QIODevice::ReadOnly))
        throw refusal(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(path, file.errorString()));
    // Read one byte past the limit, so a file that grows meanwhile is refused too.
    const QByteArray bytes = file.read(InvoiceFileLimit + 1);
    return readSupplierInvoice(bytes);
}

} // namespace purchasing
