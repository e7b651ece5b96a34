// Times the opening of the product registry over a shop of 1,000,000
// products: from the screen's construction to its first rows on screen,
// beside the bare query of those rows in the same run. One opening per
// process: run it several times and take the median (goal: 100 ms).
//
//   balcora-bench-product-registry FILE
//
// FILE is built (a server database with 1,000,000 products) when it does
// not exist yet and reused by the next runs.
#include "catalogue/ui/tfcadproduto.h"
#include "data/data_module.h"
#include "data/database_setup.h"
#include "data/statement.h"
#include "forms/screen_catalog.h"
#include "large_shop.h"
#include "platform/access_rights.h"
#include "platform/install_root.h"
#include "platform/message_service.h"
#include "platform/session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);

// Whatever the screen would show goes to the bench's output.
class PrintedMessages final : public platform::MessageService {
public:
    void show(platform::MessageIcon, const QString& caption, const QString& text) override
    {
        out << caption << ": " << text << "\n";
    }
    bool ask(platform::MessageIcon icon, const QString& caption, const QString& text, platform::DefaultButton) override
    {
        show(icon, caption, text);
        return false;
    }
};

void buildShop(const data::ConnectionParams& params)
{
    QElapsedTimer timer;
    timer.start();
    data::createMigratedDatabase(params, data::SchemaKind::Server);
    data::Database db;
    db.attach(params);
    bench::fillLargeShop(db, {.products = 1000000, .customers = 100, .shifts = 10, .saleRows = 1000},
                         [](const QString& step, qint64 ms) {
                             out << QStringLiteral("  %1: %2 ms\n").arg(step, -28).arg(ms);
                             out.flush();
                         });
    out << "Base criada em " << timer.elapsed() << " ms\n";
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        out << "uso: balcora-bench-product-registry ARQUIVO\n";
        return 2;
    }
    const QString file = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const data::ConnectionParams params{file, QStringLiteral("sysdba"), QString()};
    if (!QFileInfo::exists(file))
        buildShop(params);

    data::DataModule dm(data::Role::Server);
    dm.connect(params);
    {
        QElapsedTimer bare;
        bare.start();
        data::Statement first(dm.connection().readTransaction(),
                              QStringLiteral("select first 100 * from PRODUTO order by NMPROD"));
        first.execute();
        int rows = 0;
        while (first.next())
            ++rows;
        out << QStringLiteral("consulta dos %1 primeiros produtos: %2 ms\n")
                   .arg(rows)
                   .arg(bare.nsecsElapsed() / 1e6, 0, 'f', 1);
    }

    PrintedMessages messages;
    platform::AllowAllRights rights;
    platform::Session session;
    forms::ScreenCatalog screens(messages);
    QTemporaryDir root;
    QElapsedTimer timer;
    timer.start();
    catalogue::TFCadProduto screen(forms::ScreenServices{messages, rights, session}, screens,
                                   platform::InstallRoot(root.path()), catalogue::askForBarcode,
                                   dm.dataset(QStringLiteral("PRODUTO")));
    screen.show();
    QCoreApplication::processEvents();
    out << QStringLiteral("abrir o cadastro de produtos: %1 ms (%2 linhas lidas, primeira: %3)\n")
               .arg(timer.nsecsElapsed() / 1e6, 0, 'f', 1)
               .arg(screen.dataset().fetchedCount())
               .arg(screen.dataset().value(QStringLiteral("NMPROD")).toString());
    return 0;
}
