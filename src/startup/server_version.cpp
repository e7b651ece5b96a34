/*
 * Compares the version recorded in the server's VSERV table with this program's version and turns
 * each mismatch into a message box. It also writes the program version into VSERV on the server
 * machine. checkServerVersion decides the outcome, serverVersionMessage words it for the caller,
 * and recordServerVersion keeps the table's current row in step.
 */
#include "startup/server_version.h"

#include "data/connection.h"
#include "data/data_module.h"
#include "data/dataset.h"

namespace startup {

namespace {

const QString VersionTable = QStringLiteral("VSERV");
const QString VersionColumn = QStringLiteral("VERSAO");

// The closing word of the texts, with an exclamation mark or a period as the wording asks.
QString ending(bool exclaims) { return exclaims ? QStringLiteral("prosseguir!") : QStringLiteral("prosseguir."); }

QString versionLines(const QString& programVersion, const QString& serverVersion)
{
    return QStringLiteral("\r\n\r\nSua Versão: ") + programVersion + QStringLiteral("\r\n") +
           QStringLiteral("Versão do Servidor: ") + serverVersion;
}

} // namespace

ServerVersionCheck checkServerVersion(data::Connection& server, const QString& programVersion)
{
    // The catalog is asked first, so a database without VSERV yields TableMissing rather than a
    // failing query.
    const bool tableExists =
        server
            .queryValue(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = ?"),
                        {VersionTable})
            .toInt() > 0;
    if (!tableExists)
        return {ServerVersionCheck::Outcome::TableMissing, {}};
    // An invalid variant is taken as no row in the table.
    const QVariant version = server.queryValue(QStringLiteral("select first 1 VERSAO from VSERV"));
    if (!version.isValid())
        return {ServerVersionCheck::Outcome::TableEmpty, {}};
    const QString text = version.toString();
    return {text == programVersion ? ServerVersionCheck::Outcome::Equal : ServerVersionCheck::Outcome::Differs, text};
}

std::optional<StartupMessage> serverVersionMessage(const ServerVersionCheck& check, const QString& programVersion,
                                                   VersionMessageWording wording)
{
    const QString heading = QStringLiteral("LEIA COM ATENÇÃO AS INFORMAÇÕES ABAIXO!\r\n\r\n");
    // Only the configuration screen ends the outdated text with an exclamation mark.
    const bool screen = wording == VersionMessageWording::ConfigurationScreen;
    switch (check.outcome) {
    case ServerVersionCheck::Outcome::TableMissing:
        return StartupMessage{
            platform::MessageIcon::Error, QStringLiteral("Ocorreu um erro..."),
            heading +
                QStringLiteral("A versão do Balcora no servidor está desatualizada em relação à versão "
                               "instalada neste computador.\r\nVocê terá que atualizar a versão do "
                               "servidor para ") +
                ending(screen) + versionLines(programVersion, QStringLiteral("4.4.x.x ou inferior."))};
    case ServerVersionCheck::Outcome::TableEmpty:
        return StartupMessage{
            platform::MessageIcon::Error, QStringLiteral("Atualização pendente..."),
            heading +
                QStringLiteral("Você precisa inicializar o Balcora no servidor para que as atualizações "
                               "no Banco de Dados sejam efetuadas!") +
                versionLines(programVersion, QStringLiteral("Não foi possível identificar."))};
    case ServerVersionCheck::Outcome::Differs:
        return StartupMessage{
            platform::MessageIcon::Error, QStringLiteral("Ocorreu um erro..."),
            heading +
                QStringLiteral("Há divergências entre a versão do Balcora instalada neste computador e a "
                               "versão instalada no servidor.\r\nInstale as atualizações necessárias para ") +
                ending(wording != VersionMessageWording::StartupByAddress) +
                versionLines(programVersion, check.serverVersion)};
    case ServerVersionCheck::Outcome::Equal:
        break;
    }
    // Equal versions produce no message, so the caller goes on.
    return std::nullopt;
}

void recordServerVersion(data::DataModule& server, const QString& programVersion)
{
    const std::unique_ptr<data::Dataset> versions = server.dataset(VersionTable);
    versions->open();
    // An empty table gets its first row. Otherwise the current row is edited only when it holds
    // another version, so a matching version writes nothing.
    if (versions->isEmpty()) {
        versions->insert();
    } else {
        if (versions->value(VersionColumn).toString() == programVersion)
            return;
        versions->edit();
    }
    versions->setValue(VersionColumn, programVersion);
    versions->post();
}

} // namespace startup
