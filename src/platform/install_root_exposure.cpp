/*
 * Finds which of the install root's paths group or other users may write, and words the warning
 * for them. writableByOthers checks the root folder and its configuration files through stat, and
 * writableByOthersWarning joins the result into one Portuguese message.
 */
#include "platform/install_root_exposure.h"

#include "platform/install_root.h"

#include <QFile>

#include <sys/stat.h>

namespace platform {

namespace {

bool othersMayWrite(const QString& path)
{
    struct stat status {};
    // stat follows symbolic links, so the target's mode is checked; a path that cannot be stat'ed,
    // such as a missing file, counts as not exposed.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

} // namespace

QStringList writableByOthers(const InstallRoot& root)
{
    // Only the root and its configuration files; the database files and the folders below are not
    // checked.
    const QStringList candidates{root.path(),       root.dbIni(),   root.configZozIni(), root.pingIni(),
                                 root.nrVendaIni(), root.tempIni(), root.vnvIni(),       root.configFile()};
    QStringList exposed;
    for (const QString& path : candidates) {
        if (othersMayWrite(path))
            exposed << path;
    }
    return exposed;
}

QString writableByOthersWarning(const QStringList& paths)
{
    if (paths.isEmpty())
        return {};
    // One path per line, joined with CRLF as MessageService takes line breaks.
    return QStringLiteral("Atenção: outros usuários deste computador podem alterar a pasta ou os arquivos de "
                          "configuração do Balcora:\r\n\r\n%1\r\n\r\n"
                          "Qualquer um deles pode mudar o banco de dados usado e as configurações do programa. "
                          "Peça ao responsável pelo computador que retire a permissão de escrita de grupo e de "
                          "outros usuários (por exemplo: chmod go-w).")
        .arg(paths.join(QStringLiteral("\r\n")));
}

} // namespace platform
