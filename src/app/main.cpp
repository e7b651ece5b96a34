#include "app/main_window.h"
#include "data/database.h"
#include "data/db_error.h"
#include "platform/db_credentials.h"
#include "platform/install_root.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Balcora"));
    QApplication::setApplicationVersion(QStringLiteral(BALCORA_VERSION));

    const platform::InstallRoot root = platform::InstallRoot::fromEnvironment();
    const auto credentials = platform::DbCredentials::read(root);
    data::Database server;
    data::Database local;
    try {
        server.attach({root.serverDatabase(), credentials.user(), credentials.password()});
        local.attach({root.localDatabase(), credentials.user(), credentials.password()});
    } catch (const data::DbError& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Erro"), e.text());
        return 1;
    }

    app::TFPrinc window;
    window.show();
    return application.exec();
}
