/*
 * Adds the supplier-invoice import to the purchasing shop, together with ACUCAR, LEITE and QUEIJO,
 * the products the test invoices name. It also gives helpers that load invoice files from the test
 * data directory and that prepare a decided review of invoice 101. A test reads an invoice with
 * invoice(), reviews it through import and adjusts each item's match on the review. It takes
 * written() before and after a receipt to see every supplier, product, link, order and stock row
 * the receipt wrote.
 */
#pragma once

#include "purchasing_fixture.h"

#include "purchasing/supplier_invoice_import.h"

#include <QFile>

// The hand-made invoices of tests/purchasing/data.
inline QString invoicePath(const char* name)
{
    // BALCORA_TEST_DATA_DIR is a string literal joined to the rest at compile time; the path
    // climbs one level from it and then enters purchasing/data.
    return QStringLiteral(BALCORA_TEST_DATA_DIR "/../purchasing/data/") + QLatin1String(name);
}

inline purchasing::SupplierInvoice invoice(const char* name)
{
    QFile f(invoicePath(name));
    // qFatal aborts the whole run, so a missing data file stops every test rather than failing
    // one.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing test invoice %s", name);
    return purchasing::readSupplierInvoice(f.readAll());
}

inline const char* const Invoice101 = "nfe_101_distribuidora_exemplo.xml";
inline const char* const Invoice102 = "nfe_102_sem_envelope.xml";

// The shop of the purchasing tests with the products the invoices name:
// ACUCAR 20 and LEITE 21 by barcode, QUEIJO 22 sold by weight with none.
struct InvoiceShop : PurchasingShop {
    purchasing::SupplierInvoiceImport import{server, session, rights, cash, [this] { return now; }};

    InvoiceShop()
    {
        addProduct({.code = 20,
                    .name = QStringLiteral("ACUCAR CRISTAL 1KG"),
                    .barcode = QStringLiteral("7891000000014"),
                    .price = "6,00",
                    .stock = "5",
                    .cost = "4,20"});
        addProduct({.code = 21,
                    .name = QStringLiteral("LEITE UHT 1L"),
                    .barcode = QStringLiteral("7891000000038"),
                    .price = "5,00",
                    .stock = "0",
                    .cost = "3,40"});
        addProduct({.code = 22,
                    .name = QStringLiteral("QUEIJO MINAS"),
                    .barcode = {},
                    .price = "49,90",
                    .stock = "0",
                    .cost = "30,00",
                    .unit = "KG"});
        // gen_id adds 22 to the PRODUTO generator inside a block; written() treats products with
        // codes above 22 as the ones a receipt registered.
        server.execute(QStringLiteral("execute block as declare n bigint; begin n = gen_id(PRODUTO, 22); end"));
    }

    void registerSupplier()
    {
        // Inserts supplier 30 with plain SQL, outside the services under test.
        server.execute(QStringLiteral("insert into FORNECEDOR (CODFORN, NMFANT, CNPJ, USUARIO) "
                                      "values (30, 'EXEMPLO', '45.781.236/0001-40', 'adm')"));
    }

    // Invoice 101 reviewed and decided: the cheese matched by hand, the
    // biscuit registered at 3,50.
    purchasing::InvoiceReview decided101()
    {
        // Items are addressed by position in the invoice, so invoice 101 must hold at least four.
        // The third becomes a new product sold at 3,50, and the fourth is tied by hand to QUEIJO
        // 22, which has no barcode to match on.
        purchasing::InvoiceReview r = import.review(invoice(Invoice101));
        r.items[2].match = purchasing::ItemMatch::New;
        r.items[2].draft.salePrice = money("3,50");
        r.items[3].match = purchasing::ItemMatch::Matched;
        r.items[3].product = 22;
        return r;
    }

    static purchasing::InvoiceReceiptInput paidBy(const char* form)
    {
        // The delivery date is fixed, and the form is read as UTF-8 so accented payment names
        // arrive intact.
        return {.deliveryDate = QDate(2026, 12, 14), .paymentForm = QString::fromUtf8(form)};
    }

    // Everything a receipt writes.
    QStringList written()
    {
        // Covers stock of the three invoice products, cash, suppliers, products above 22, units,
        // supplier product codes with their factors, imported invoice keys, orders and order
        // items.
        return stockOf({20, 21, 22}) + cashEntries() +
               table(server, QStringLiteral(
                                 "select CODFORN, NMFANT, RZSOC, CNPJ, CIDADE, UF from FORNECEDOR order by CODFORN")) +
               table(server,
                     QStringLiteral("select CODPROD, CODBARRAS, NMPROD, UNIDMED, QTDESTATU, VLCOMPRA, VLTC, VLVENDA, "
                                    "PCTLPU, VLPU, CODFORN from PRODUTO where CODPROD > 22 order by CODPROD")) +
               table(server, QStringLiteral("select SIGLA from UNIDMED order by SIGLA")) +
               table(server,
                     QStringLiteral("select CODFORN, CODPRODFORN, CODPROD, FATOR from PRODFORN order by CODPRODFORN")) +
               table(server, QStringLiteral("select CHNFE, NRNF, CODFORN, COD_PED from NFE_IMPORTADA")) +
               table(server, QStringLiteral(
                                 "select SIT_PED, DT_PED, DT_ENTREGA, COD_FORN, NM_FORN, FORMA_PGTO, TP_DOC, NR_DOC, "
                                 "VL_TOT_PED, VL_TOT_QTD_FORN from PEDCOMPRAS")) +
               table(server, QStringLiteral(
                                 "select CODPROD, NMPROD, UN, VLCTPROD, QTDPED, VLQTDPED, QTDFORN, PCT_DESC, VL_DESC, "
                                 "VLQTDFORN from LISTAPEDCOMPRAS order by NRCAD"));
    }
    int newProduct()
    {
        // Looks the biscuit up by name because its code comes from the generator, not from the
        // test.
        return server
            .queryValue(QStringLiteral("select CODPROD from PRODUTO where NMPROD = 'BISCOITO AMANTEIGADO 200G'"))
            .toInt();
    }
    // Inside InvoiceShop this function hides the inherited orders member, which must be reached as
    // PurchasingShop::orders here.
    int orders() { return server.queryValue(QStringLiteral("select count(*) from PEDCOMPRAS")).toInt(); }
};
