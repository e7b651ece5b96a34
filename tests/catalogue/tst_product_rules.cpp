// The product registry's rules without a screen: price recomputation when a
// field is left, the checks before saving and barcodes.
#include "catalogue/product_barcodes.h"
#include "catalogue/product_prices.h"
#include "catalogue/product_save_check.h"
#include "core/ptbr.h"
#include "data/connection.h"
#include "core/ean13.h"
#include "platform/operation_error.h"
#include "support/scratch_database.h"

#include <QTest>

using catalogue::PriceValues;
using core::Money;

namespace {

// "VLCOMPRA=10;PCTLPU=50;VLVENDA2=" (an empty value: the field is empty).
PriceValues values(const QString& text)
{
    // Parses pairs such as "VLCOMPRA=10;PCTLPU=50" into price values, reading numbers in Brazilian
    // notation ("1,8" is 1.8). Empty parts are skipped, and a later pair overwrites an earlier
    // one, which is how the test rows change the base sheet by appending ";VLCOMPRA=20".
    PriceValues v;
    for (const QString& pair : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString column = pair.section(QLatin1Char('='), 0, 0);
        // section(…, 1) keeps everything after the first '='; an empty result stands for an empty
        // field, not for zero.
        const QString number = pair.section(QLatin1Char('='), 1);
        if (number.isEmpty())
            v[column] = std::nullopt;
        else
            v[column] = Money::fromUnits(*core::ptbr::parseDecimalUnits(number));
    }
    return v;
}

// Shows four decimals, or nothing for an empty field, so a failure message tells an empty field
// apart from zero.
QString text(const std::optional<Money>& m) { return m ? core::ptbr::formatDecimal(m->units(), 4) : QString(); }

} // namespace

// One server scratch database serves the whole class, so products added by one test remain for the
// next; each barcode test uses its own code range so they do not clash.
class TstProductRules : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<data::Connection> m_server;

    // Inserts a minimal product with a generated code and fixed numbers; only the barcode and the
    // name vary, and they are bound as parameters.
    void addProduct(const QString& name, const QString& barcode)
    {
        m_server->execute(
            QStringLiteral(
                "insert into PRODUTO (CODPROD, CODBARRAS, NMPROD, UNIDMED, QTDESTATU, VLCOMPRA, VLTC, VLVENDA, PCTLPU, VLPU, "
                "DTCAD, USUARIO, QTDVENDIDA, VLVZSVENDIDO, VLLUCROVENDIDO, SOMADESCAPLIC, SOMAACRESAPLIC, VLDESC, PCTDESC) "
                "values (gen_id(PRODUTO, 1), ?, ?, 'UN', 0, 1, 1, 2, 100, 1, current_timestamp, 'adm', 0, 0, 0, 0, 0, 0, 0)"),
            {barcode, name});
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server);
        m_server = std::make_unique<data::Connection>(data::Role::Server);
        m_server->open(m_scratch->params());
    }

    void cleanupTestCase()
    {
        m_server.reset();
        m_scratch.reset();
    }

    // Each field left, the columns it changes and their new values; every
    // other column keeps its value.
    void leavingAFieldRecomputes_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("changes");
        QTest::addColumn<bool>("warns");

        // Base sheet: purchase 10 with every tax amount 0, so the total cost is 10; the tables
        // stand at 50 %, 60 % and 20 %, giving profits 5, 6 and 2 and prices 15, 16 and 12.
        const QString sheet = QStringLiteral(
            "VLCOMPRA=10;PCTICMS=18;VLICMS=0;PCTISS=5;VLISS=0;PCTIPI=10;VLIPI=0;VL_OUTROS_CUSTOS=0;PCT_OUTROS_CUSTOS=7;"
            "VLTC=10;PCTLPU=50;VLPU=5;VLVENDA=15;PCTLPU2=60;VLPU2=6;VLVENDA2=16;PCTLPU3=20;VLPU3=2;VLVENDA3=12");

        QTest::newRow("ICMS %: amount, total cost, table I only")
            << sheet << "PCTICMS"
            << "VLICMS=1,8;VLTC=11,8;VLPU=5,9;VLVENDA=17,7" << false;
        QTest::newRow("ISS %") << sheet << "PCTISS"
                               << "VLISS=0,5;VLTC=10,5;VLPU=5,25;VLVENDA=15,75" << false;
        QTest::newRow("IPI %") << sheet << "PCTIPI"
                               << "VLIPI=1;VLTC=11;VLPU=5,5;VLVENDA=16,5" << false;
        // The purchase value becomes 20 while ICMS stays at 1,8 rather than being recomputed:
        // total cost 21,8, and 50 % of it gives profit 10,9 and price 32,7.
        QTest::newRow("purchase value: tax amounts stay") << sheet + ";VLCOMPRA=20;VLICMS=1,8"
                                                          << "VLCOMPRA"
                                                          << "VLTC=21,8;VLPU=10,9;VLVENDA=32,7" << false;
        QTest::newRow("purchase value emptied: nothing") << sheet + ";VLCOMPRA="
                                                         << "VLCOMPRA"
                                                         << "" << false;
        QTest::newRow("purchase value without table I %: total cost only") << sheet + ";VLCOMPRA=12;PCTLPU="
                                                                           << "VLCOMPRA"
                                                                           << "VLTC=12" << false;
        QTest::newRow("purchase value, table I at 0 %: warns, price emptied") << sheet + ";VLCOMPRA=12;PCTLPU=0"
                                                                              << "VLCOMPRA"
                                                                              << "VLTC=12;VLVENDA=" << true;
        QTest::newRow("other costs above 0: its %") << sheet + ";VL_OUTROS_CUSTOS=2"
                                                    << "VL_OUTROS_CUSTOS"
                                                    << "PCT_OUTROS_CUSTOS=20;VLTC=12;VLPU=6;VLVENDA=18" << false;
        // With no other costs the percentage keeps 7, yet the stale total cost of 12 is recomputed
        // back to 10.
        QTest::newRow("other costs of 0: its % unchanged") << sheet + ";VLTC=12"
                                                           << "VL_OUTROS_CUSTOS"
                                                           << "VLTC=10;VLPU=5;VLVENDA=15" << false;
        // A purchase value of 0 gives a percentage of 0 instead of dividing by zero; the total
        // cost is 2, profit 1 and price 3.
        QTest::newRow("other costs % of a zero purchase value is 0")
            << sheet + ";VLCOMPRA=0;VL_OUTROS_CUSTOS=2"
            << "VL_OUTROS_CUSTOS"
            << "PCT_OUTROS_CUSTOS=0;VLTC=2;VLPU=1;VLVENDA=3" << false;
        // 33,33 % of 10 keeps all its decimals: profit 3,333 and price 13,333.
        QTest::newRow("table I %") << sheet + ";PCTLPU=33,33"
                                   << "PCTLPU"
                                   << "VLPU=3,333;VLVENDA=13,333" << false;
        QTest::newRow("table II %") << sheet + ";PCTLPU2=25"
                                    << "PCTLPU2"
                                    << "VLPU2=2,5;VLVENDA2=12,5" << false;
        QTest::newRow("table III %") << sheet + ";PCTLPU3=10"
                                     << "PCTLPU3"
                                     << "VLPU3=1;VLVENDA3=11" << false;
        QTest::newRow("table II % emptied: nothing") << sheet + ";PCTLPU2="
                                                     << "PCTLPU2"
                                                     << "" << false;
        // Price 18 against a cost of 10 gives profit 8, i.e. 80 %.
        QTest::newRow("table I price") << sheet + ";VLVENDA=18"
                                       << "VLVENDA"
                                       << "VLPU=8;PCTLPU=80" << false;
        QTest::newRow("table II price") << sheet + ";VLVENDA2=13"
                                        << "VLVENDA2"
                                        << "VLPU2=3;PCTLPU2=30" << false;
        // 1 of a cost of 12 is 8,3333 %, rounded to four decimals.
        QTest::newRow("table III price, % to four decimals") << sheet + ";VLTC=12;VLVENDA3=13"
                                                             << "VLVENDA3"
                                                             << "VLPU3=1;PCTLPU3=8,3333" << false;
        QTest::newRow("table I price below cost: price emptied") << sheet + ";VLVENDA=9,99"
                                                                 << "VLVENDA"
                                                                 << "VLVENDA=" << true;
        QTest::newRow("table II price equal to cost: price emptied") << sheet + ";VLVENDA2=10"
                                                                     << "VLVENDA2"
                                                                     << "VLVENDA2=" << true;
        QTest::newRow("table III price below cost: price, % and profit emptied") << sheet + ";VLVENDA3=9"
                                                                                 << "VLVENDA3"
                                                                                 << "VLVENDA3=;PCTLPU3=;VLPU3=" << true;
        QTest::newRow("table II at 0 %: warns like a price, price emptied") << sheet + ";PCTLPU2=0"
                                                                            << "PCTLPU2"
                                                                            << "VLVENDA2=" << true;
        QTest::newRow("table III at a negative %: warns, all three emptied") << sheet + ";PCTLPU3=-5"
                                                                             << "PCTLPU3"
                                                                             << "VLVENDA3=;PCTLPU3=;VLPU3=" << true;
        // With a total cost of 0 any percentage gives a price of 0, which is not above the cost,
        // so it warns.
        QTest::newRow("table I % with no total cost: warns") << sheet + ";VLTC=0;PCTLPU=50"
                                                             << "PCTLPU"
                                                             << "VLVENDA=" << true;
        QTest::newRow("empty price left: nothing") << sheet + ";VLVENDA3="
                                                   << "VLVENDA3"
                                                   << "" << false;
        // Leaving a field outside the price columns changes nothing and does not warn.
        QTest::newRow("a column without prices: nothing") << sheet << "NMPROD"
                                                          << "" << false;
    }

    void leavingAFieldRecomputes()
    {
        QFETCH(QString, before);
        QFETCH(QString, left);
        QFETCH(QString, changes);
        QFETCH(bool, warns);

        // v is recomputed in place; original keeps the values from before, to check that untouched
        // columns stay as they were.
        PriceValues v = values(before);
        const PriceValues original = v;
        const PriceValues expected = values(changes);
        const catalogue::PriceRecomputation result = catalogue::recomputeAfterLeaving(left, v);

        // The order in which columns are reported changed is not part of the rule, so both lists
        // are sorted.
        QStringList changed = result.changed;
        changed.sort();
        QStringList expectedColumns = expected.keys();
        expectedColumns.sort();
        QCOMPARE(changed, expectedColumns);
        // Checks every price column: columns named in the changes must hold their new value, an
        // empty one included, and all the others their old value.
        for (const QString& column : catalogue::priceColumns()) {
            const auto want = expected.contains(column) ? expected.value(column) : original.value(column);
            QVERIFY2(v.value(column) == want, qPrintable(column + QStringLiteral(": ") + text(v.value(column)) +
                                                         QStringLiteral(" != ") + text(want)));
        }
        // Any warning must be the fixed below-cost text; no warning means an empty string.
        QCOMPARE(result.warning, warns ? catalogue::priceBelowCostText() : QString());
    }

    // The first failing check wins.
    void saveChecksInOrder_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");

        const QString required =
            QStringLiteral("Os campos em destaque são obrigatórios!\r\n\r\nCAMPOS OBRIGATÓRIOS:\r\n"
                           "Unidade, Produto, Estoque atual, Valor de Compra e Valores\r\nde Venda.");
        // A row that passes every check; each test row spoils one field by overwriting it.
        const QString complete = QStringLiteral(
            "UNIDMED=UN;NMPROD=ARROZ;VLCOMPRA=10;PCTLPU=50;VLVENDA=15;VLVENDA2=16;MOSTRA_ESTQ_BAIXO=Não;APLICAR_DESCONTO=0");
        QTest::newRow("complete") << complete << ""
                                  << "";
        QTest::newRow("no unit") << complete + ";UNIDMED=" << required << "";
        QTest::newRow("blank name") << complete + ";NMPROD=   " << required << "";
        QTest::newRow("purchase value 0") << complete + ";VLCOMPRA=0" << required << "";
        QTest::newRow("no table I %") << complete + ";PCTLPU=" << required << "";
        QTest::newRow("no table I price") << complete + ";VLVENDA=" << required << "";
        QTest::newRow("table II empty, though the text does not name it") << complete + ";VLVENDA2=" << required << "";
        QTest::newRow("table III may stay empty") << complete + ";VLVENDA3="
                                                  << ""
                                                  << "";
        QTest::newRow("monitored without minimum") << complete + ";MOSTRA_ESTQ_BAIXO=Sim"
                                                   << "Informe o estoque mínimo para monitoramento!"
                                                   << "QTDESTMIN";
        // Only a missing minimum is refused; a minimum of 0 is accepted.
        QTest::newRow("monitored with minimum 0") << complete + ";MOSTRA_ESTQ_BAIXO=Sim;QTDESTMIN=0"
                                                  << ""
                                                  << "";
        // The required-fields check comes before the minimum-stock check, which comes before both
        // discount checks.
        QTest::newRow("required before the minimum") << complete + ";MOSTRA_ESTQ_BAIXO=Sim;NMPROD=" << required << "";
        // Of the discount checks, the last day is checked before the value, so a value of 1
        // without a date still gets the date message.
        QTest::newRow("discount without its last day") << complete + ";APLICAR_DESCONTO=1;VLDESC=1"
                                                       << "Informe a data para o fim do desconto!!!"
                                                       << "DATA_LIMITE_DESCONTO";
        QTest::newRow("discount without value")
            << complete + ";APLICAR_DESCONTO=1;DATA_LIMITE_DESCONTO=2030-01-31;VLDESC=0"
            << "Informe o valor do desconto!!!"
            << "VLDESC";
        QTest::newRow("minimum before the discount") << complete + ";MOSTRA_ESTQ_BAIXO=Sim;APLICAR_DESCONTO=1"
                                                     << "Informe o estoque mínimo para monitoramento!"
                                                     << "QTDESTMIN";
        QTest::newRow("discount complete") << complete + ";APLICAR_DESCONTO=1;DATA_LIMITE_DESCONTO=2030-01-31;VLDESC=1"
                                           << ""
                                           << "";
    }

    void saveChecksInOrder()
    {
        QFETCH(QString, row);
        QFETCH(QString, message);
        QFETCH(QString, focus);

        // Builds the row: empty means null, VL and PCT columns are money, the discount date is
        // ISO, and everything else stays text; a later pair overwrites an earlier one.
        QHash<QString, QVariant> values;
        for (const QString& pair : row.split(QLatin1Char(';'))) {
            const QString column = pair.section(QLatin1Char('='), 0, 0);
            const QString value = pair.section(QLatin1Char('='), 1);
            if (value.isEmpty())
                values[column] = QVariant();
            else if (column.startsWith(QLatin1String("VL")) || column.startsWith(QLatin1String("PCT")))
                values[column] = QVariant::fromValue(Money::fromUnits(*core::ptbr::parseDecimalUnits(value)));
            else if (column == QLatin1String("DATA_LIMITE_DESCONTO"))
                values[column] = QDate::fromString(value, Qt::ISODate);
            else
                values[column] = value;
        }
        // The check reads columns through this lookup, and a column absent from the row comes back
        // as a null QVariant, just like an empty one; e.g. QTDESTMIN is absent unless the row sets
        // it.
        const auto refusal = catalogue::checkProductBeforeSave([&](const QString& c) { return values.value(c); });
        // No refusal compares as an empty message and an empty focus column.
        QCOMPARE(refusal ? refusal->text : QString(), message);
        QCOMPARE(refusal ? refusal->focusColumn : QString(), focus);
    }

    void aBarcodeIsTakenByExactValue()
    {
        addProduct(QStringLiteral("CAFÉ 500G"), QStringLiteral("7891000100103"));
        catalogue::ProductBarcodes barcodes(*m_server);
        QVERIFY(barcodes.taken(QStringLiteral("7891000100103")));
        // Only the whole code matches: its first twelve digits are not taken.
        QVERIFY(!barcodes.taken(QStringLiteral("789100010010")));
        QVERIFY(!barcodes.taken(QString())); // products without a barcode never clash
    }

    void generatedBarcodesAvoidTheScalePrefix_data()
    {
        QTest::addColumn<int>("prefix");
        // Each call to the source returns the next digit of drawn, wrapping around to the start.
        QTest::addColumn<QString>("drawn"); // the digits the source gives, in turn
        QTest::addColumn<QString>("barcode");

        // With prefix 2, a drawn code starting with 2 gets 7 as its first digit; with prefix 7, a
        // leading 7 becomes 8; with prefix 20 only a leading "20" is changed, to "70", and a
        // leading "21" is kept.
        QTest::newRow("prefix 2, drawn with 2: starts with 7") << 2 << "278912345678"
                                                               << "778912345678";
        QTest::newRow("prefix 2, drawn with 5: as drawn") << 2 << "578912345678"
                                                          << "578912345678";
        QTest::newRow("prefix 7, drawn with 7: starts with 8") << 7 << "789123456789"
                                                               << "889123456789";
        QTest::newRow("prefix 20, drawn with 20") << 20 << "201234567890"
                                                  << "701234567890";
        QTest::newRow("prefix 20, drawn with 21: as drawn") << 20 << "211234567890"
                                                            << "211234567890";
    }

    void generatedBarcodesAvoidTheScalePrefix()
    {
        QFETCH(int, prefix);
        QFETCH(QString, drawn);
        QFETCH(QString, barcode);

        qsizetype next = 0;
        catalogue::ProductBarcodes barcodes(*m_server);
        const QString code = barcodes.generate(prefix, [&] { return drawn[next++ % drawn.size()].digitValue(); });
        // Only the first twelve digits are fixed by the draw; the thirteenth is the check digit,
        // confirmed by isValid.
        QCOMPARE(code.left(12), barcode);
        QVERIFY2(core::ean13::isValid(code), qPrintable(code));
    }

    void generationNeverStartsWithPrefixTwo()
    {
        catalogue::ProductBarcodes barcodes(*m_server);
        // Uses the default source instead of a scripted one, so 300 draws give a spread of random
        // codes, none of which may start with 2.
        for (int i = 0; i < 300; ++i) {
            const QString code = barcodes.generate(2);
            QVERIFY2(!code.startsWith(QLatin1Char('2')), qPrintable(code));
            QVERIFY2(core::ean13::isValid(code), qPrintable(code));
        }
    }

    void aTakenCodeIsDrawnAgain()
    {
        // Stores the complete EAN-13 for the first twelve digits, so the first draw is already
        // taken.
        const QString taken = core::ean13::complete(u"789555000111");
        addProduct(QStringLiteral("FEIJÃO 1KG"), taken);
        // Exactly two draws of twelve digits, read without wrapping: the first is taken, so the
        // second must be the result.
        const QString draws = QStringLiteral("789555000111") + QStringLiteral("789555000222");
        qsizetype next = 0;
        catalogue::ProductBarcodes barcodes(*m_server);
        const QString code = barcodes.generate(2, [&] { return draws[next++].digitValue(); });
        QCOMPARE(code, core::ean13::complete(u"789555000222"));
    }

    void noFreeCodeIsAnError()
    {
        const QString taken = core::ean13::complete(u"789666000111");
        addProduct(QStringLiteral("SAL 1KG"), taken);
        catalogue::ProductBarcodes barcodes(*m_server);
        // The source repeats the same twelve digits without end, so every draw is the taken code
        // and generate can only end by throwing.
        const QString digits = QStringLiteral("789666000111");
        qsizetype next = 0;
        try {
            barcodes.generate(2, [&] { return digits[next++ % digits.size()].digitValue(); });
            QFAIL("a code was given though every draw was taken");
        } catch (const platform::OperationError& e) {
            // The failure reaches the caller as an OperationError captioned "Erro", not as a code.
            QCOMPARE(e.caption(), QStringLiteral("Erro"));
        }
    }
};

// GUI-less main: these rules run without any widget.
QTEST_GUILESS_MAIN(TstProductRules)
#include "tst_product_rules.moc"
