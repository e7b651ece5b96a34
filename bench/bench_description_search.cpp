// Times the sale screen's description search on a shop of 1,000,000
// products, beside the barcode look-up of a checkout scan, in one process:
//
//   balcora-bench-description-search SERVER [PRODUCTS] [SCANS]
//
// SERVER is a database built by `balcora-bench-checkout-scan fill` or
// `balcora-bench-product-search fill` (names "PRODUTO nnnnnn"): a file
// (embedded engine) or host:path (password in BALCORA_BENCH_PASSWORD).
//
// The search runs as the screen runs it, once per key press: for each of
// PRODUCTS random products (30 by default) the cashier types its number
// digit by digit, each prefix one search. Each text is searched for the
// first 20 rows and for the screen's whole list, by the screen's search
// (through the name index from three characters on) and by the plain LIKE
// over every name in the same run, the two lists compared; the figures are
// given per typed length as well. SCANS barcode look-ups (2,000) follow.
#include "large_shop.h"

#include "data/connection.h"
#include "data/search_query.h"
#include "data/statement.h"
#include "pos/product_description_search.h"
#include "pos/sale_product.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>

#include <map>

namespace {

QTextStream out(stdout);

constexpr int Products = 1000000;
constexpr int FirstRows = 20;

QString figures(const std::vector<double>& ms)
{
    const bench::Percentiles p = bench::percentiles(ms);
    return QStringLiteral("p50 %1 ms, p95 %2 ms (%3 buscas)")
        .arg(p.p50, 0, 'f', 3)
        .arg(p.p95, 0, 'f', 3)
        .arg(ms.size());
}

// The same list by the plain LIKE over every name.
QList<int> plainSearch(data::Connection& server, const QString& text, int limit)
{
    data::Statement st(server.readTransaction(),
                       QStringLiteral("select first ? CODPROD from PRODUTO where NMPROD like cast(? as varchar(8191)) "
                                      "escape '\\' order by NMPROD"));
    st.bindAll({limit, QLatin1Char('%') + data::SearchQuery::escapeLike(text) + QLatin1Char('%')});
    st.execute();
    QList<int> codes;
    while (st.next())
        codes << st.value(0).toInt();
    return codes;
}

QString ratio(const std::vector<double>& program, const std::vector<double>& plain)
{
    const bench::Percentiles a = bench::percentiles(program);
    const bench::Percentiles b = bench::percentiles(plain);
    return QStringLiteral("%1; LIKE puro: %2; razão p50 %3, p95 %4")
        .arg(figures(program), figures(plain))
        .arg(b.p50 > 0 ? a.p50 / b.p50 : 0.0, 0, 'f', 3)
        .arg(b.p95 > 0 ? a.p95 / b.p95 : 0.0, 0, 'f', 3);
}

// Each text searched with the given limit both ways: all timings, and those
// by length. False when the lists differ.
bool searches(data::Connection& server, const QStringList& texts, int limit)
{
    std::vector<double> all;
    std::vector<double> allPlain;
    std::map<qsizetype, std::vector<double>> byLength;
    std::map<qsizetype, std::vector<double>> plainByLength;
    std::map<qsizetype, qsizetype> rows;
    QElapsedTimer timer;
    for (const QString& text : texts) {
        timer.start();
        const QList<pos::SaleProduct> found = pos::findProductsByDescription(server, text, limit);
        const double ms = timer.nsecsElapsed() / 1e6;
        timer.start();
        const QList<int> plain = plainSearch(server, text, limit);
        const double plainMs = timer.nsecsElapsed() / 1e6;
        QList<int> codes;
        for (const pos::SaleProduct& p : found)
            codes << p.code;
        if (codes != plain) {
            out << QStringLiteral("listas diferentes para \"%1\"\n").arg(text);
            return false;
        }
        all.push_back(ms);
        allPlain.push_back(plainMs);
        byLength[text.size()].push_back(ms);
        plainByLength[text.size()].push_back(plainMs);
        rows[text.size()] += found.size();
    }
    out << QStringLiteral("busca por descrição, primeiras %1 linhas: %2\n").arg(limit).arg(ratio(all, allPlain));
    for (const auto& [length, ms] : byLength)
        out << QStringLiteral("  %1 dígito(s), %2 linhas em média: %3\n")
                   .arg(length)
                   .arg(double(rows[length]) / double(ms.size()), 0, 'f', 1)
                   .arg(ratio(ms, plainByLength[length]));
    out.flush();
    return true;
}

int run(const data::ConnectionParams& params, int typed, int scans)
{
    data::Connection server(data::Role::Server);
    server.open(params);
    QRandomGenerator random(20260310);

    QStringList texts;
    for (int i = 0; i < typed; ++i) {
        const QString digits = QStringLiteral("%1").arg(1 + int(random.bounded(Products - 1)), 6, 10, QLatin1Char('0'));
        for (int n = 1; n <= digits.size(); ++n)
            texts << digits.left(n);
    }
    if (!searches(server, texts, FirstRows) || !searches(server, texts, pos::DescriptionSearchLimit))
        return 1;

    std::vector<double> lookups;
    QElapsedTimer timer;
    for (int i = 0; i < scans; ++i) {
        const QString barcode = bench::largeShopBarcode(1 + int(random.bounded(Products)));
        timer.start();
        const bool found = pos::findSaleProduct(server, pos::LookupKey::Barcode, barcode).has_value();
        lookups.push_back(timer.nsecsElapsed() / 1e6);
        if (!found) {
            out << "produto não encontrado: " << barcode << "\n";
            return 1;
        }
    }
    out << QStringLiteral("leitura do código de barras: %1\n").arg(figures(lookups));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        out << "uso: balcora-bench-description-search SERVIDOR [PRODUTOS] [LEITURAS]\n";
        return 2;
    }
    return run(bench::serverParams(args[1]), args.value(2, QStringLiteral("30")).toInt(),
               args.value(3, QStringLiteral("2000")).toInt());
}
