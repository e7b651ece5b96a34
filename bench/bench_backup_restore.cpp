// Backs up a large shop (100,000 products, 5,000 customers, 200,000 sale rows
// by default) through the service manager, restores it over the database and
// checks every table's row count and numeric sums came back equal. Prints the
// time of each step.
//
//   balcora-bench-backup-restore [SALE_ROWS]
#include "large_shop.h"

#include "data/database_setup.h"
#include "maintenance/database_copies.h"
#include "support/table_fingerprint.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const data::ConnectionParams params{dir.filePath(QStringLiteral("BALCORA.FDB")), QStringLiteral("sysdba"), {}};
    bench::LargeShopSize size;
    size.saleRows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;

    data::createMigratedDatabase(params, data::SchemaKind::Server);
    {
        data::Database db;
        db.attach(params);
        bench::fillLargeShop(db, size, [&out](const QString& step, qint64 ms) {
            out << QStringLiteral("  %1: %2 ms\n").arg(step, -28).arg(ms);
            out.flush();
        });
        db.detach();
    }
    const QStringList before = test_support::tableFingerprint(params);

    QElapsedTimer timer;
    timer.start();
    const QString backup = dir.filePath(QStringLiteral("copia.fbk"));
    maintenance::backUpDatabase(params, backup, {});
    out << QStringLiteral("Cópia: %1 ms, %2 MB\n")
               .arg(timer.elapsed())
               .arg(QFileInfo(backup).size() / 1048576.0, 0, 'f', 1);
    out.flush();

    timer.restart();
    maintenance::restoreDatabase(params, backup, {});
    out << QStringLiteral("Restauração: %1 ms\n").arg(timer.elapsed());

    const QStringList after = test_support::tableFingerprint(params);
    if (after != before) {
        out << "As tabelas restauradas diferem das copiadas.\n";
        return 1;
    }
    out << QStringLiteral("%1 tabelas iguais (linhas e somas).\n").arg(after.size());
    return 0;
}
