/*
 * Turns a supplier's checked electronic invoice into received stock in two steps. review() finds
 * the supplier by CNPJ, notes whether the access key was already imported, and matches each item
 * to a product by barcode (cEAN, then cEANTrib), falling back to the product remembered for the
 * supplier's own code. receive() checks rights and the review and draws every key up front. Then,
 * in one retried unit of work, it records the access key, registers any new supplier and products,
 * remembers the supplier codes, creates an open purchase order and closes it through OrderReceipt.
 * Unique violations become warnings, and a lost commit answer is recognised by finding the key
 * under this attempt's own order code.
 */
#include "purchasing/supplier_invoice_import.h"

#include "cash/shift_guard.h"
#include "core/cnpj.h"
#include "core/pricing.h"
#include "core/ptbr.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/lock_conflict_retry.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "data/values.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/session.h"

namespace purchasing {

namespace {

using core::Money;
using core::Quantity;

// The document kind the receipt is closed with; the invoice number goes with it as the document
// number.
const QString InvoiceDocument = QStringLiteral("Nota Fiscal");

// Every refusal in this file is thrown as this warning-icon OperationError, so callers show it as
// a message rather than a failure.
platform::OperationError warning(const QString& text)
{
    return {platform::MessageIcon::Warning, QStringLiteral("Atenção"), text};
}

// A blank or all-space value is stored as null; otherwise it is trimmed and then cut, so "  Rua A
// " with width 3 is stored as "Rua".
QVariant textOrNull(const QString& s, int width)
{
    return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed().left(width));
}

// Drops milliseconds for the time-of-registration columns (HRCAD, HR_CAD), which get the time
// apart from the date.
QTime wholeSeconds(const QDateTime& now) { return {now.time().hour(), now.time().minute(), now.time().second()}; }

// Which constraint a unique violation broke, for the refusals that name it.
QString violated(const data::DbError& e)
{
    // Empty for any other error, so none of the constraint names compared in receive() can match
    // it.
    return e.kind() == data::DbError::Kind::UniqueViolation ? e.constraintName().toUpper() : QString();
}

// A credit payment's plan starts with the instalments the supplier bills.
void proposeInstalments(ReceiptOutcome& receipt, const SupplierInvoice& invoice)
{
    // Only a receipt with a plan, which the field comment calls "Crediário", takes a proposal, and
    // only when the invoice bills instalments; otherwise the plan is left as the receipt made it.
    if (!receipt.plan || invoice.instalments.isEmpty())
        return;
    // The invoice number is appended to the plan's history, for example "<history> - NF-e 1234".
    receipt.plan->history = QStringLiteral("%1 - NF-e %2").arg(receipt.plan->history, invoice.number);
    int number = 0;
    // Each billed instalment is numbered from one together with the instalment count, so three dup
    // groups are proposed as 1 of 3, 2 of 3 and 3 of 3, each with its due date and its value
    // rounded to two decimals.
    for (const InvoiceInstalment& dup : invoice.instalments)
        receipt.plan->proposed.append(
            {++number, int(invoice.instalments.size()), dup.due, dup.value, dup.value.roundedTo2()});
}

} // namespace

QString itemMatchText(ItemMatch match)
{
    switch (match) {
    case ItemMatch::Matched:
        return QStringLiteral("Associado");
    case ItemMatch::ToMatch:
        return QStringLiteral("A associar");
    case ItemMatch::New:
        return QStringLiteral("Novo");
    }
    // Reached only for a value outside the three enumerators, which gives an empty text.
    return {};
}

QString alreadyReceivedText(qint64 order)
{
    return QStringLiteral("Esta NF-e já foi importada (pedido de compra %1). Nada foi importado.").arg(order);
}

// For example, 2 boxes with a factor of 12 give 24.000 of the shop's units.
Quantity ReviewedItem::stockQuantity() const { return (item.quantity * factor).rounded(3); }

// vProd less vDesc: 100.00 with a 5.00 discount gives 95.00.
Money ReviewedItem::value() const { return (item.value - item.discount).roundedTo2(); }

Money ReviewedItem::unitCost() const
{
    const Quantity received = stockQuantity();
    // A zero quantity gives a zero cost instead of a division by zero; 95.00 over 24 units gives
    // 3.96.
    return received.isZero() ? Money() : (value() / received).roundedTo2();
}

// The same test as the first refusal in check(): a Matched item with no product counts as
// unmatched.
bool InvoiceReview::isComplete() const
{
    for (const ReviewedItem& i : items)
        if (i.match == ItemMatch::ToMatch || (i.match == ItemMatch::Matched && !i.product))
            return false;
    return true;
}

// With no clock given, the current local time is used; every timestamp written by receive() comes
// from this clock.
SupplierInvoiceImport::SupplierInvoiceImport(data::Connection& server, const platform::Session& session,
                                             platform::Rights& rights, cash::CashRegisterStatus& status, Clock clock)
    : m_server(server), m_session(session), m_rights(rights), m_status(status),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
}

InvoiceReview SupplierInvoiceImport::review(const SupplierInvoice& invoice)
{
    InvoiceReview r;
    r.invoice = invoice;
    // The issuer's trade name, or its name when that is empty, stands until a registered
    // supplier's NMFANT replaces it.
    r.supplierName = invoice.issuer.tradeName.isEmpty() ? invoice.issuer.name : invoice.issuer.tradeName;
    {
        // Stored formatted, as the registry writes it; digits alone are found too.
        data::Statement st(m_server.readTransaction(),
                           QStringLiteral("select first 1 CODFORN, NMFANT from FORNECEDOR where CNPJ = ? or CNPJ = ?"));
        // The CNPJ is tried both formatted and as bare digits, so either way of storing it is
        // found; only the first row is taken.
        st.bindAll({core::cnpj::formatted(invoice.issuer.cnpj), invoice.issuer.cnpj});
        st.execute();
        if (st.next()) {
            r.supplier = st.value(0).toInt();
            r.supplierName = st.value(1).toString().trimmed();
        }
    }
    // A row here means an earlier import made an order of this invoice; check() then refuses it.
    const QVariant order =
        m_server.queryValue(QStringLiteral("select COD_PED from NFE_IMPORTADA where CHNFE = ?"), {invoice.accessKey});
    if (order.isValid())
        r.receivedAs = order.toLongLong();

    // Both statements are prepared once and rebound for every item, and closed after each use so
    // they can run again.
    data::Statement byCode(
        m_server.readTransaction(),
        QStringLiteral("select p.CODPROD, p.NMPROD, f.FATOR from PRODFORN f "
                       "join PRODUTO p on p.CODPROD = f.CODPROD where f.CODFORN = ? and f.CODPRODFORN = ?"));
    data::Statement byBarcode(m_server.readTransaction(),
                              QStringLiteral("select CODPROD, NMPROD from PRODUTO where CODBARRAS = ?"));
    for (const InvoiceItem& item : invoice.items) {
        ReviewedItem reviewed;
        reviewed.item = item;
        // The draft for a possible new product starts with no sale price, so check() refuses a New
        // item until a price above the cost is entered.
        reviewed.draft = {item.name.left(70), item.barcode.isEmpty() ? item.unitBarcode : item.barcode,
                          item.unit.toUpper().left(4), Money()};
        std::optional<int> remembered;
        Quantity rememberedFactor;
        // The supplier's own code can only be remembered for a registered supplier, so nothing is
        // looked up for a new one.
        if (r.supplier) {
            byCode.bindAll({*r.supplier, item.code});
            byCode.execute();
            if (byCode.next()) {
                remembered = byCode.value(0).toInt();
                reviewed.productName = byCode.value(1).toString();
                rememberedFactor = data::quantityOf(byCode.value(2));
            }
            byCode.close();
        }
        // The unit barcode names one of the tax units: so many of them in one unit sold.
        const QList<std::pair<QString, Quantity>> barcodes{
            {item.barcode, Quantity::fromInt(1)},
            {item.unitBarcode, item.taxQuantity.isZero() ? Quantity::fromInt(1) : item.taxQuantity / item.quantity}};
        // cEAN is tried with a factor of 1, then cEANTrib with qTrib over qCom: qCom 2 and qTrib
        // 24 give 12 units per unit sold, and a zero qTrib gives 1. Once a product is found, the
        // remaining barcode is skipped.
        for (const auto& [barcode, factor] : barcodes) {
            if (barcode.isEmpty() || reviewed.product)
                continue;
            byBarcode.bindAll({barcode});
            byBarcode.execute();
            if (byBarcode.next()) {
                reviewed.product = byBarcode.value(0).toInt();
                reviewed.productName = byBarcode.value(1).toString();
                // When the barcode finds the same product the supplier code remembers, the
                // remembered factor wins over the one derived from the barcode.
                reviewed.factor = remembered == reviewed.product ? rememberedFactor : factor;
                reviewed.matchedBy = QStringLiteral("Código de barras %1").arg(barcode);
            }
            byBarcode.close();
        }
        // The remembered product is used only when no barcode matched.
        if (!reviewed.product && remembered) {
            reviewed.product = remembered;
            reviewed.factor = rememberedFactor;
            reviewed.matchedBy = QStringLiteral("Código do fornecedor %1").arg(item.code);
        }
        // An unmatched item with a barcode (cEAN, or cEANTrib when cEAN is empty) is offered as
        // new; one with neither barcode must be matched by hand.
        if (reviewed.product)
            reviewed.match = ItemMatch::Matched;
        else
            reviewed.match = reviewed.draft.barcode.isEmpty() ? ItemMatch::ToMatch : ItemMatch::New;
        r.items.append(reviewed);
    }
    return r;
}

std::optional<QString> SupplierInvoiceImport::productName(int product)
{
    const QVariant name =
        m_server.queryValue(QStringLiteral("select NMPROD from PRODUTO where CODPROD = ?"), {product});
    // Nothing when no product has that code.
    return name.isValid() ? std::optional<QString>(name.toString()) : std::nullopt;
}

void SupplierInvoiceImport::check(const InvoiceReview& review) const
{
    // An invoice found received at review is refused before any item is looked at.
    if (review.receivedAs)
        throw warning(alreadyReceivedText(*review.receivedAs));
    for (const ReviewedItem& i : review.items) {
        const QString item = QStringLiteral("Item %1 (%2)").arg(i.item.number).arg(i.item.name.left(40));
        // Items are tested in order and the first failing test throws, so only one problem is
        // reported at a time.
        if (i.match == ItemMatch::ToMatch || (i.match == ItemMatch::Matched && !i.product))
            throw warning(QStringLiteral("%1: escolha o produto ou cadastre-o como novo.").arg(item));
        // A quantity can round to zero even with a positive factor: 0.0004 units times a factor of
        // 1 rounds to 0.000.
        if (i.factor <= Quantity() || i.stockQuantity() <= Quantity())
            throw warning(
                QStringLiteral("%1: informe quantas unidades da loja vêm em cada %2.").arg(item, i.item.unit));
        // The remaining tests apply only to products about to be registered.
        if (i.match != ItemMatch::New)
            continue;
        if (i.draft.name.trimmed().isEmpty() || i.draft.unit.trimmed().isEmpty())
            throw warning(QStringLiteral("%1: informe o nome e a unidade do produto novo.").arg(item));
        // The price must be strictly above the unit cost: with a cost of 3.96, a price of 3.96 is
        // refused.
        if (i.draft.salePrice <= i.unitCost())
            throw warning(QStringLiteral("%1: o preço de venda do produto novo deve ser maior que o custo (%2).")
                              .arg(item, core::ptbr::money(i.unitCost())));
    }
}

InvoiceReceiptOutcome SupplierInvoiceImport::receive(const InvoiceReview& review, const InvoiceReceiptInput& input)
{
    // Rights are checked before the review and before any key is drawn, so a refusal here draws
    // nothing.
    platform::requireRight(m_rights, platform::RightKind::Insert, QStringLiteral("FCadPedCompras"));
    platform::requireRight(m_rights, platform::RightKind::Access, QStringLiteral("FBxPedCompras"));
    // Registering a supplier needs its own right, asked for only when the issuer is not
    // registered.
    if (!review.supplier)
        platform::requireRight(m_rights, platform::RightKind::Insert, QStringLiteral("FCadFornecedor"));
    // One New item is enough to require the product registration right.
    for (const ReviewedItem& i : review.items)
        if (i.match == ItemMatch::New)
            platform::requireRight(m_rights, platform::RightKind::Insert, QStringLiteral("FCadProduto"));
    check(review);
    const QString key = review.invoice.accessKey;
    // Keys drawn once: an attempt that finds the invoice received under this
    // order knows its own work was committed.
    const qint64 code = m_server.nextKey(QStringLiteral("PEDCOMPRAS"));
    // Stays 0 when the supplier is registered, and then it is never used.
    const int newSupplier = review.supplier ? 0 : int(m_server.nextKey(QStringLiteral("FORNECEDOR")));
    QList<int> newProducts;
    // One product key per New item, in item order, consumed in the same order by the drawn counter
    // below.
    for (const ReviewedItem& i : review.items)
        if (i.match == ItemMatch::New)
            newProducts << int(m_server.nextKey(QStringLiteral("PRODUTO")));
    // One moment stamps every record, across retries too.
    const QDateTime now = m_clock();
    try {
        // On a lock conflict the lambda can run again, with a fresh unit of work each time;
        // anything thrown before commit() leaves that unit uncommitted.
        return data::retryOnLockConflict([&] {
            data::UnitOfWork work(m_server);
            // Checked again inside the transaction, because another import may have finished since
            // the review.
            const QVariant earlier =
                m_server.queryValue(QStringLiteral("select COD_PED from NFE_IMPORTADA where CHNFE = ?"), {key});
            if (earlier.isValid())
                throw warning(alreadyReceivedText(earlier.toLongLong()));
            // For a new supplier, the name is read back from the row just inserted, so orders and
            // products carry the stored trade name.
            const int supplier =
                review.supplier ? *review.supplier : registerSupplier(review.invoice.issuer, newSupplier, now);
            const QString supplierName = review.supplier
                                             ? review.supplierName
                                             : m_server
                                                   .queryValue(QStringLiteral("select NMFANT from FORNECEDOR "
                                                                              "where CODFORN = ?"),
                                                               {supplier})
                                                   .toString();
            // The key first: a second terminal importing the same invoice waits here.
            m_server.execute(QStringLiteral("insert into NFE_IMPORTADA (CHNFE, NRNF, CODFORN, COD_PED, DTCAD, USUARIO) "
                                            "values (?, ?, ?, ?, ?, ?)"),
                             {key, review.invoice.number.left(9), supplier, code, now, m_session.login().left(15)});
            // Products are collected by item index, so products[n] belongs to review.items[n] in
            // createReceivedOrder().
            QList<int> products;
            qsizetype drawn = 0;
            for (const ReviewedItem& i : review.items) {
                const int product = i.match == ItemMatch::New
                                        ? registerProduct(i, newProducts[drawn++], supplier, supplierName, now)
                                        : *i.product;
                // Every item's supplier code is stored or updated, including barcode-matched and
                // new ones, so the next review finds them by that code.
                remember(supplier, i, product, now);
                products << product;
            }
            InvoiceReceiptOutcome done;
            // The order is inserted open and then closed by OrderReceipt within this same unit of
            // work, so both commit together or not at all.
            done.order = createReceivedOrder(review, supplier, supplierName, products, code, input, now);
            done.supplier = supplier;
            OrderReceipt receipt(m_server, m_session, m_rights, m_status, m_clock);
            done.receipt = receipt.closeWithin(*readOrder(m_server, code), {.deliveryDate = input.deliveryDate,
                                                                            .documentKind = InvoiceDocument,
                                                                            .documentNumber = review.invoice.number,
                                                                            .paymentForm = input.paymentForm});
            // The instalments are proposed after the commit because they only fill the returned
            // outcome and write nothing.
            work.commit();
            proposeInstalments(done.receipt, review.invoice);
            return done;
        });
    } catch (const data::DbError& e) {
        // Empty unless the error was a unique violation.
        const QString constraint = violated(e);
        // Another terminal's key insert committed first; its order code is reported in place of
        // ours.
        if (constraint == QLatin1String("PK_NFE_IMPORTADA")) {
            // Another terminal received it meanwhile: its order, committed, is readable now.
            const QVariant other =
                m_server.queryValue(QStringLiteral("select COD_PED from NFE_IMPORTADA where CHNFE = ?"), {key});
            throw warning(alreadyReceivedText(other.toLongLong()));
        }
        // A new product repeats a registered name or barcode.
        if (constraint == QLatin1String("UNQ1_PRODUTO") || constraint == QLatin1String("UNQ2_PRODUTO"))
            throw warning(
                QStringLiteral("Já existe um produto com o nome ou o código de barras de um produto novo desta "
                               "nota. Associe o item a ele. Nada foi importado."));
        // A new supplier repeats a registered trade name or CNPJ.
        if (constraint == QLatin1String("UNQ1_FORNECEDOR") || constraint == QLatin1String("UNQ2_FORNECEDOR"))
            throw warning(QStringLiteral("Já existe um fornecedor com o nome fantasia ou o CNPJ do emitente. "
                                         "Confira o cadastro de fornecedores. Nada foi importado."));
        // The answer to the commit may be what was lost: the key tells.
        QVariant found;
        // If this query fails too, found stays invalid and the original error is rethrown below.
        try {
            found = m_server.queryValue(QStringLiteral("select COD_PED from NFE_IMPORTADA where CHNFE = ?"), {key});
        } catch (const data::DbError&) {
        }
        // Only our own order code proves our commit went through; a missing key or another code
        // means the original error stands.
        if (!found.isValid() || found.toLongLong() != code)
            throw;
        // The key alone is not enough: the order must also be readable before the receipt is
        // reported.
        const std::optional<PurchaseOrder> order = readOrder(m_server, code);
        if (!order)
            throw;
        InvoiceReceiptOutcome outcome;
        outcome.order = code;
        outcome.supplier = order->supplier;
        outcome.foundReceived = true;
        // The outcome is rebuilt from the stored order, its payment form and its shift, instead of
        // from the lost answer.
        outcome.receipt = OrderReceipt(m_server, m_session, m_rights, m_status, m_clock)
                              .outcomeFor(*order, paymentFormOf(order->paymentForm), order->shift);
        outcome.receipt.foundClosed = true;
        proposeInstalments(outcome.receipt, review.invoice);
        return outcome;
    }
}

int SupplierInvoiceImport::registerSupplier(const InvoiceIssuer& issuer, int code, const QDateTime& now)
{
    // FORNECEDOR gets a trade name even when xFant is empty, trimmed and cut to 50; the other text
    // columns become null when blank.
    const QString tradeName = issuer.tradeName.isEmpty() ? issuer.name : issuer.tradeName;
    // The CNPJ is stored formatted, one of the two forms review() looks up.
    m_server.execute(
        QStringLiteral("insert into FORNECEDOR (CODFORN, NMFANT, RZSOC, CNPJ, IE, ENDERECO, NUMERO, CEP, COMPL, "
                       "BAIRRO, UF, CIDADE, TEL, DTCAD, USUARIO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {code, tradeName.trimmed().left(50), textOrNull(issuer.name, 50), core::cnpj::formatted(issuer.cnpj),
         textOrNull(issuer.stateRegistration, 15), textOrNull(issuer.street, 35), textOrNull(issuer.number, 10),
         textOrNull(issuer.postalCode, 9), textOrNull(issuer.complement, 30), textOrNull(issuer.district, 30),
         textOrNull(issuer.state, 2), textOrNull(issuer.city, 50), textOrNull(issuer.phone, 13), now,
         m_session.login().left(15)});
    return code;
}

int SupplierInvoiceImport::registerProduct(const ReviewedItem& i, int code, int supplier, const QString& supplierName,
                                           const QDateTime& now)
{
    const QString unit = i.draft.unit.trimmed().toUpper().left(4);
    // A unit is added only when none has this code; its key comes from the UNIDMED generator and
    // its description is the code itself.
    m_server.execute(QStringLiteral("insert into UNIDMED (CODIGO, DESCRICAO, SIGLA, DTCAD, HRCAD, USUARIO) "
                                    "select next value for UNIDMED, ?, ?, ?, ?, ? from RDB$DATABASE "
                                    "where not exists (select 1 from UNIDMED where SIGLA = ?)"),
                     {unit, unit, now.date(), wholeSeconds(now), m_session.login().left(15), unit});
    // The cost of one of the shop's units, stored as both purchase cost (VLCOMPRA) and VLTC.
    const Money cost = i.unitCost();
    const Money price = i.draft.salePrice.roundedTo2();
    // Stock starts at zero and the sales counters at zero, so the receipt alone raises stock;
    // PCTLPU is percentageOf(cost, price − cost) and VLPU the margin itself, for example 5.00 −
    // 3.96 = 1.04.
    m_server.execute(QStringLiteral("insert into PRODUTO (CODPROD, CODBARRAS, NMPROD, UNIDMED, CODFORN, NMFANTFORN, "
                                    "QTDESTATU, VLCOMPRA, VLTC, VLVENDA, PCTLPU, VLPU, DTCAD, USUARIO, QTDVENDIDA, "
                                    "VLVZSVENDIDO, VLLUCROVENDIDO, SOMADESCAPLIC, SOMAACRESAPLIC, VLDESC, PCTDESC) "
                                    "values (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0)"),
                     {code, textOrNull(i.draft.barcode, 25), i.draft.name.trimmed().left(70), unit, supplier,
                      supplierName.left(50), QVariant::fromValue(cost), QVariant::fromValue(cost),
                      QVariant::fromValue(price),
                      QVariant::fromValue(core::pricing::percentageOf(cost, price - cost).roundedTo2()),
                      QVariant::fromValue(price - cost), now, m_session.login().left(15)});
    return code;
}

void SupplierInvoiceImport::remember(int supplier, const ReviewedItem& i, int product, const QDateTime& now)
{
    // Matching on supplier and supplier code keeps one row per code: a later import overwrites the
    // product and factor remembered for it.
    m_server.execute(
        QStringLiteral("update or insert into PRODFORN (CODFORN, CODPRODFORN, CODPROD, FATOR, DTCAD, USUARIO) "
                       "values (?, ?, ?, ?, ?, ?) matching (CODFORN, CODPRODFORN)"),
        {supplier, i.item.code.left(60), product, QVariant::fromValue(i.factor), now, m_session.login().left(15)});
}

qint64 SupplierInvoiceImport::createReceivedOrder(const InvoiceReview& review, int supplier,
                                                  const QString& supplierName, const QList<int>& products, qint64 code,
                                                  const InvoiceReceiptInput& input, const QDateTime& now)
{
    // The order is tied to the shift that ShiftGuard holds, stored as NRAFCAIXA.
    const qint64 shift = cash::ShiftGuard(m_server, m_status).hold();
    // The sum of the item values after discounts, stored both as the order total and as the total
    // supplied.
    Money total;
    for (const ReviewedItem& i : review.items)
        total += i.value();
    // The order is inserted open (OrderOpen) so that the receipt in receive() can close it.
    m_server.execute(
        QStringLiteral("insert into PEDCOMPRAS (COD_PED, DT_PED, PREV_ENTREGA, COD_FORN, NM_FORN, FORMA_PGTO, "
                       "SIT_PED, VL_TOT_PED, QTD_PEDIDA, QTD_FORN, VL_TOT_QTD_FORN, VL_CT, DT_CAD, HR_CAD, "
                       "USUARIO, NRAFCAIXA) values (?, ?, ?, ?, ?, ?, ?, ?, 1, 0, ?, 0, ?, ?, ?, ?)"),
        {code, review.invoice.issued, input.deliveryDate, supplier, supplierName.left(50),
         textOrNull(input.paymentForm, 20), OrderOpen, QVariant::fromValue(total), QVariant::fromValue(total),
         now.date(), wholeSeconds(now), m_session.login().left(15), shift});
    for (qsizetype n = 0; n < review.items.size(); ++n) {
        const ReviewedItem& i = review.items[n];
        const Money value = i.value();
        // The discount as a percentage of vProd, with zero for a zero vProd so nothing is divided
        // by zero.
        const Money percent =
            i.item.value.isZero() ? Money() : core::pricing::percentageOf(i.item.value, i.item.discount).roundedTo2();
        // The barcode, name and unit are copied from PRODUTO, so zero rows means the product was
        // deleted since review; the throw leaves the transaction uncommitted. Item keys are drawn
        // inside the retry, so each attempt draws new ones.
        if (m_server.execute(
                QStringLiteral("insert into LISTAPEDCOMPRAS (NRCAD, NRPED, CODPROD, CODBARRASPROD, NMPROD, UN, "
                               "VLCTPROD, CODHIST, QTDPED, VLQTDPED, QTDFORN, PCT_DESC, VL_DESC, VLQTDFORN) "
                               "select ?, ?, CODPROD, CODBARRAS, NMPROD, UNIDMED, ?, "
                               "iif(TEMAJUSTE = 1, CODHIST, null), ?, ?, ?, ?, ?, ? from PRODUTO where CODPROD = ?"),
                {m_server.nextKey(QStringLiteral("LISTAPEDCOMPRAS")), code, QVariant::fromValue(i.unitCost()),
                 QVariant::fromValue(i.stockQuantity()), QVariant::fromValue(value),
                 QVariant::fromValue(i.stockQuantity()), QVariant::fromValue(percent),
                 QVariant::fromValue(i.item.discount.roundedTo2()), QVariant::fromValue(value), products[n]}) != 1)
            throw warning(QStringLiteral("Item %1: o produto %2 não existe mais. Nada foi importado.")
                              .arg(i.item.number)
                              .arg(products[n]));
    }
    return code;
}

} // namespace purchasing
