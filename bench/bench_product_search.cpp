// Times the product search on a shop of 1,000,000 products, one operation per
// process so that a benchmark runner can take whole-process figures:
//
//   balcora-bench-product-search fill FILE             a new server database with 1,000,000 products
//   balcora-bench-product-search starts FILE [PREFIX]  "Que inicie com" on the name
//   balcora-bench-product-search contains FILE [TEXT]  "Que contém" on the name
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
#include <QTextStream>

namespace {

QTextStream out(stdout);

double msSince(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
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

int search(data::DataModule& dm, data::MatchOption option, const QString& value)
{
    data::SearchQuery query(dm.connection().metadata(QStringLiteral("PRODUTO")), Columns);
    data::SearchCriteria criteria;
    criteria.column = 1;
    criteria.option = option;
    criteria.value = value;
    criteria.order = 0;
    const data::SearchStatement statement = query.build(criteria);
    const std::unique_ptr<data::Dataset> products = dm.dataset(QStringLiteral("PRODUTO"));

    QElapsedTimer timer;
    timer.start();
    products->setQuery(statement.select, statement.params);
    const double first = msSince(timer);
    const int shown = products->fetchedCount();
    // As the screen counts, once the first rows show: by the database unless
    // every row was read.
    timer.restart();
    const qlonglong count = products->canFetchMore()
        ? dm.connection().queryValue(statement.count, statement.params).toLongLong()
        : products->fetchedCount();
    const double counted = msSince(timer);
    out << QStringLiteral("primeiras linhas: %1 ms (%2 linhas); contagem: %3 ms (%4 registros); total: %5 ms\n")
               .arg(first, 0, 'f', 2)
               .arg(shown)
               .arg(counted, 0, 'f', 2)
               .arg(count)
               .arg(first + counted, 0, 'f', 2);
    return shown >= qMin<qlonglong>(50, count) ? 0 : 1;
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
        out << "uso: balcora-bench-product-search fill|starts|contains|export FILE [VALOR|SAIDA.xlsx]\n";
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
