// The demo shop's catalogue holds what the product registry would have
// computed: tax amounts, total cost, profits and prices agree with the
// pricing formulas to the cent, every price covers its cost, barcodes are
// valid EAN-13 and supplier CNPJs carry valid check digits.
#include "core/cnpj.h"
#include "core/ean13.h"
#include "core/pricing.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/values.h"
#include "demo_catalogue.h"
#include "support/scratch_database.h"

#include <QDateTime>
#include <QSet>
#include <QTest>

using core::Money;
namespace pricing = core::pricing;

// Test class whose one scratch server database is filled once with the demo catalogue; both checks
// only read it, so they can share it and run in any order.
class TstDemoCatalogue : public QObject {
    Q_OBJECT

private:
    // Owns the scratch server database for the whole class; it must outlive m_server, which is
    // opened on its parameters.
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<data::Connection> m_server;

    // Fails unless actual and expected differ by at most `units` raw money units; e.g. actual 1234
    // and expected 1300 give a gap of 66, which passes with 100 and fails with 50.
    static void closeTo(Money actual, Money expected, qint64 units, const QString& what)
    {
        // The absolute difference makes the check symmetric, so it does not matter which side
        // rounded up.
        const qint64 gap = std::abs(actual.units() - expected.units());
        QVERIFY2(gap <= units,
                 qPrintable(QStringLiteral("%1: %2 against %3").arg(what).arg(actual.units()).arg(expected.units())));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The database comes first, then a connection on its parameters, then the catalogue
        // written in a single write transaction stamped with the current time and the user "adm".
        m_scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server);
        m_server = std::make_unique<data::Connection>(data::Role::Server);
        m_server->open(m_scratch->params());
        m_server->write([](data::Transaction& tr) {
            admin::addDemoCatalogue(tr, QDateTime::currentDateTime(), QStringLiteral("adm"));
        });
    }

    void cleanupTestCase()
    {
        // The connection is dropped before the scratch database it was opened on.
        m_server.reset();
        m_scratch.reset();
    }

    void pricesFollowTheFormulas()
    {
        // NMPROD is kept last so the loop below can read every other column as money and fetch the
        // name separately by the last index.
        const QStringList columns{
            "VLCOMPRA",          "PCTICMS", "VLICMS",  "PCTISS", "VLISS", "PCTIPI",   "VLIPI",   "VL_OUTROS_CUSTOS",
            "PCT_OUTROS_CUSTOS", "VLTC",    "VLVENDA", "PCTLPU", "VLPU",  "VLVENDA2", "PCTLPU2", "VLPU2",
            "VLVENDA3",          "PCTLPU3", "VLPU3",   "NMPROD"};
        data::Statement rows(m_server->readTransaction(),
                             QStringLiteral("select %1 from PRODUTO").arg(columns.join(QStringLiteral(", "))));
        rows.execute();
        const qint64 cent = 100;
        int products = 0;
        while (rows.next()) {
            ++products;
            QHash<QString, Money> v;
            for (int c = 0; c < columns.size() - 1; ++c)
                v[columns[c]] = data::moneyOf(rows.value(c));
            const QString name = rows.value(columns.size() - 1).toString();

            // Each tax amount must equal its percentage of the purchase value rounded to two
            // decimals, exactly, with no tolerance.
            for (const auto& [pct, amount] : {std::pair{"PCTICMS", "VLICMS"}, {"PCTISS", "VLISS"}, {"PCTIPI", "VLIPI"}})
                QCOMPARE(v[amount], pricing::amountOf(v["VLCOMPRA"], v[pct]).roundedTo2());
            // The other-costs percentage is only checked when there is an amount, so a product
            // without other costs may hold any percentage.
            if (!v["VL_OUTROS_CUSTOS"].isZero())
                QCOMPARE(v["PCT_OUTROS_CUSTOS"],
                         pricing::percentageOf(v["VLCOMPRA"], v["VL_OUTROS_CUSTOS"]).roundedTo2());
            // The total cost is the sum of rounded parts, so it may differ from the stored value
            // by up to 100 units.
            closeTo(v["VLTC"], v["VLCOMPRA"] + v["VLICMS"] + v["VLISS"] + v["VLIPI"] + v["VL_OUTROS_CUSTOS"], cent,
                    name + QStringLiteral(" total cost"));
            // The empty suffix, "2" and "3" select the three price tables.
            for (const QString& n : {QString(), QStringLiteral("2"), QStringLiteral("3")}) {
                const Money price = v[QStringLiteral("VLVENDA") + n];
                const Money percent = v[QStringLiteral("PCTLPU") + n];
                const Money profit = v[QStringLiteral("VLPU") + n];
                // Strictly above: a price equal to the total cost fails.
                QVERIFY2(price > v["VLTC"], qPrintable(name));
                // Profit is checked both from the price and from the percentage, so price,
                // percentage and profit must all agree with one another.
                closeTo(profit, pricing::profitFromPrice(price, v["VLTC"]), cent,
                        name + QStringLiteral(" profit ") + n);
                closeTo(profit, pricing::profitFromPercentage(v["VLTC"], percent), cent,
                        name + QStringLiteral(" profit % ") + n);
            }
        }
        // Also keeps an empty PRODUTO table from passing the loop above without checking anything.
        QVERIFY(products >= 300);
    }

    void barcodesAndCnpjsAreValid()
    {
        data::Statement barcodes(m_server->readTransaction(), QStringLiteral("select CODBARRAS from PRODUTO"));
        barcodes.execute();
        QSet<QString> seen;
        while (barcodes.next()) {
            const QString code = barcodes.value(0).toString();
            // A code starting with '2' is refused even when its check digit is right, the same
            // leading digit the barcode generator avoids.
            QVERIFY2(core::ean13::isValid(code) && !code.startsWith(QLatin1Char('2')), qPrintable(code));
            // Barcodes must also be unique across the catalogue.
            QVERIFY(!seen.contains(code));
            seen.insert(code);
        }
        data::Statement suppliers(m_server->readTransaction(), QStringLiteral("select CNPJ from FORNECEDOR"));
        suppliers.execute();
        while (suppliers.next()) {
            const QString cnpj = suppliers.value(0).toString();
            // The length check refuses formatted or shortened CNPJs before the check digits are
            // tested.
            QVERIFY2(cnpj.size() == 14 && core::cnpj::isValid(cnpj), qPrintable(cnpj));
        }
    }
};

QTEST_GUILESS_MAIN(TstDemoCatalogue)
#include "tst_demo_catalogue.moc"
