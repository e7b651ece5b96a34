// Times the product search on a shop of 1,000,000 products, one operation per
// process so that a benchmark runner can take whole-process figures:
//
//   balcora-bench-product-search fill FILE             a new server database with 1,000,000 products
//   balcora-bench-product-search starts FILE [PREFIX]  "Que inicie com" on the name
//   balcora-bench-product-search contains FILE [TEXT]  "Que contém" on the name (through the name index)
//   balcora-bench-product-search like FILE [TEXT]      the same with the plain LIKE over every name
//   balcora-bench-product-search compare FILE [N]      N texts (40) of each length searched both ways in one
//                                                      run: medians, p95 and their ratio, results compared
//   balcora-bench-product-search export FILE OUT.xlsx  the 99,999 products named "PRODUTO 0…" to a spreadsheet
//   balcora-bench-product-search scan FILE             one pass over the table, the floor of a "contains"
//   balcora-bench-product-search index FILE            brings an older database to the latest schema,
//                                                      its name index filled from the products
//
// A search prints the time to the first rows the grid shows (one block of
// the dataset, more than 50 rows), the time of the count the status bar shows
// and their sum.
#include "large_shop.h"

#include "data/data_module.h"
#include "data/database_setup.h"
#include "data/schema_migrator.h"
#include "data/search_query.h"
#include "reports/spreadsheet_export.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextStream>

#include <map>

namespace {

QTextStream out(stdout);

double msSince(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

QString ratioLines(const std::vector<double>& indexed, const std::vector<double>& plain)
{
    const bench::Percentiles a = bench::percentiles(indexed);
    const bench::Percentiles b = bench::percentiles(plain);
    return QStringLiteral("  índice de nomes: p50 %1 ms, p95 %2 ms (%3 buscas)\n"
                          "  LIKE puro:       p50 %4 ms, p95 %5 ms\n"
                          "  razão: p50 %6, p95 %7\n")
        .arg(a.p50, 0, 'f', 2)
        .arg(a.p95, 0, 'f', 2)
        .arg(indexed.size())
        .arg(b.p50, 0, 'f', 2)
        .arg(b.p95, 0, 'f', 2)
        .arg(b.p50 > 0 ? a.p50 / b.p50 : 0.0, 0, 'f', 3)
        .arg(b.p95 > 0 ? a.p95 / b.p95 : 0.0, 0, 'f', 3);
}

const QList<data::SearchColumn> Columns{{QStringLiteral("CODPROD"), QStringLiteral("0-Código de Cadastro")},
                                        {QStringLiteral("NMPROD"), QStringLiteral("2-Nome do Produto")}};

int fill(const data::ConnectionParams& params)
{
    QElapsedTimer timer;
    timer.start();
    data::createMigratedDatabase(params, data::SchemaKind::Server);
    data::Database db;
    db.attach(params);
    bench::LargeShopSize size;
    size.products = 1000000;
    size.customers = 1;
    size.shifts = 1;
    size.saleRows = 0;
    bench::fillLargeShop(db, size, [](const QString& step, qint64 ms) {
        out << QStringLiteral("  %1: %2 ms\n").arg(step, -28).arg(ms);
        out.flush();
    });
    out << "Total: " << timer.elapsed() << " ms\n";
    return 0;
}

// One search as the screen runs it: the statement built (through the name
// index when `indexed`), the first block of rows, then the count.
struct Searched {
    double first = 0; // ms to the statement built and the first rows read
    double counted = 0;
    int shown = 0;
    qlonglong count = 0;
    QList<int> firstCodes;
};

Searched searchOnce(data::DataModule& dm, data::MatchOption option, const QString& value, bool indexed)
{
    data::SearchQuery query(dm.connection().metadata(QStringLiteral("PRODUTO")), Columns);
    data::SearchCriteria criteria;
    criteria.column = 1;
    criteria.option = option;
    criteria.value = value;
    criteria.order = 0;
    const std::unique_ptr<data::Dataset> products = dm.dataset(QStringLiteral("PRODUTO"));

    Searched s;
    QElapsedTimer timer;
    timer.start();
    const data::SearchStatement statement = indexed ? query.build(criteria, dm.connection()) : query.build(criteria);
    products->setQuery(statement.select, statement.params);
    s.first = msSince(timer);
    s.shown = products->fetchedCount();
    for (int r = 0; r < s.shown; ++r)
        s.firstCodes << products->valueAt(r, QStringLiteral("CODPROD")).toInt();
    // As the screen counts, once the first rows show: by the database unless
    // every row was read.
    timer.restart();
    s.count = products->canFetchMore() ? dm.connection().queryValue(statement.count, statement.params).toLongLong()
                                       : products->fetchedCount();
    s.counted = msSince(timer);
    return s;
}

int search(data::DataModule& dm, data::MatchOption option, const QString& value, bool indexed = true)
{
    const Searched s = searchOnce(dm, option, value, indexed);
    out << QStringLiteral("primeiras linhas: %1 ms (%2 linhas); contagem: %3 ms (%4 registros); total: %5 ms\n")
               .arg(s.first, 0, 'f', 2)
               .arg(s.shown)
               .arg(s.counted, 0, 'f', 2)
               .arg(s.count)
               .arg(s.first + s.counted, 0, 'f', 2);
    return s.shown >= qMin<qlonglong>(50, s.count) ? 0 : 1;
}

// Random product numbers of 3 to 6 digits, and name fragments every piece
// of which is common: each searched through the index and with the plain
// LIKE, alternately, the whole search (first rows and count) timed.
int compare(data::DataModule& dm, int perLength)
{
    QRandomGenerator random(20261214);
    std::map<QString, QStringList> groups;
    for (int length = 3; length <= 6; ++length)
        for (int i = 0; i < perLength; ++i)
            groups[QStringLiteral("%1 dígitos").arg(length)]
                << QStringLiteral("%1").arg(int(random.bounded(1000000)), 6, 10, QLatin1Char('0')).left(length);
    for (int i = 0; i < perLength; ++i)
        groups[QStringLiteral("\"O 1…\" (peças comuns)")] << QStringLiteral("O %1").arg(int(random.bounded(10)));

    std::vector<double> allIndexed;
    std::vector<double> allPlain;
    for (const auto& [group, texts] : groups) {
        std::vector<double> indexed;
        std::vector<double> plain;
        for (const QString& text : texts) {
            const Searched a = searchOnce(dm, data::MatchOption::Contains, text, true);
            const Searched b = searchOnce(dm, data::MatchOption::Contains, text, false);
            if (a.count != b.count || a.firstCodes != b.firstCodes) {
                out << QStringLiteral("resultados diferentes para \"%1\": %2 e %3 registros\n")
                           .arg(text)
                           .arg(a.count)
                           .arg(b.count);
                return 1;
            }
            indexed.push_back(a.first + a.counted);
            plain.push_back(b.first + b.counted);
        }
        allIndexed.insert(allIndexed.end(), indexed.begin(), indexed.end());
        allPlain.insert(allPlain.end(), plain.begin(), plain.end());
        out << group << ":\n" << ratioLines(indexed, plain);
        out.flush();
    }
    out << QStringLiteral("todas:\n") << ratioLines(allIndexed, allPlain);
    return 0;
}

int exportRows(data::DataModule& dm, const QString& path)
{
    data::SearchQuery query(dm.connection().metadata(QStringLiteral("PRODUTO")), Columns);
    data::SearchCriteria criteria;
    criteria.column = 1;
    criteria.option = data::MatchOption::StartsWith;
    criteria.value = QStringLiteral("PRODUTO 0");
    const data::SearchStatement statement = query.build(criteria);
    const std::unique_ptr<data::Dataset> products = dm.dataset(QStringLiteral("PRODUTO"));

    QElapsedTimer timer;
    timer.start();
    products->setQuery(statement.select, statement.params);
    QList<data::GridColumn> columns;
    for (const QString& column : dm.connection().metadata(QStringLiteral("PRODUTO")).columns) {
        if (column != QStringLiteral("IMAGEM"))
            columns.append({column, column});
    }
    const QString failure = reports::exportToXlsx(*products, columns, path);
    if (!failure.isEmpty()) {
        out << failure << "\n";
        return 1;
    }
    out << QStringLiteral("exportação: %1 ms (%2 linhas, %3 colunas)\n")
               .arg(msSince(timer), 0, 'f', 1)
               .arg(products->fetchedCount())
               .arg(columns.size());
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        out << "uso: balcora-bench-product-search fill|index|starts|contains|like|compare|export|scan FILE "
               "[VALOR|N|SAIDA.xlsx]\n";
        return 2;
    }
    const QString mode = args[1];
    const data::ConnectionParams params{QFileInfo(args[2]).absoluteFilePath(), QStringLiteral("sysdba"), QString()};
    if (mode == QStringLiteral("fill"))
        return fill(params);
    if (mode == QStringLiteral("index")) {
        data::Database db;
        db.attach(params);
        QElapsedTimer timer;
        timer.start();
        const int scripts = data::SchemaMigrator::migrate(db, data::SchemaKind::Server);
        out << QStringLiteral("%1 script(s) de atualização: %2 ms\n").arg(scripts).arg(timer.elapsed());
        return 0;
    }

    data::DataModule dm(data::Role::Server);
    dm.connect(params);
    if (mode == QStringLiteral("starts"))
        return search(dm, data::MatchOption::StartsWith, args.value(3, QStringLiteral("PRODUTO 12")));
    if (mode == QStringLiteral("contains"))
        return search(dm, data::MatchOption::Contains, args.value(3, QStringLiteral("777")));
    if (mode == QStringLiteral("like"))
        return search(dm, data::MatchOption::Contains, args.value(3, QStringLiteral("777")), false);
    if (mode == QStringLiteral("compare"))
        return compare(dm, args.value(3, QStringLiteral("40")).toInt());
    if (mode == QStringLiteral("export") && args.size() > 3)
        return exportRows(dm, args[3]);
    if (mode == QStringLiteral("scan")) {
        // The floor of any search that reads every name: one pass over the table.
        QElapsedTimer timer;
        timer.start();
        const qlonglong rows = dm.connection().queryValue(QStringLiteral("select count(*) from PRODUTO")).toLongLong();
        out << QStringLiteral("leitura da tabela: %1 ms (%2 registros)\n").arg(msSince(timer), 0, 'f', 2).arg(rows);
        return 0;
    }
    out << "modo desconhecido: " << mode << "\n";
    return 2;
}
