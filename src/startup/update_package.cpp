/*
 * Checks and installs a downloaded update package. installPackage first checks the file name and
 * the Ed25519 signature over the package's SHA-256, removing the download on any refusal. An
 * installer is then moved into the install root and made executable. An archive is unpacked
 * through libarchive into a temporary folder inside the root, its files are moved into the root,
 * and the archive itself is kept there. Refusals are thrown as OperationError with the texts
 * defined at the end.
 */
#include "startup/update_package.h"

#include "platform/install_root.h"
#include "platform/operation_error.h"
#include "platform/safe_file_name.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>
#include <sodium.h>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace startup {

namespace {

platform::OperationError refusal(const QString& text)
{
    return platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"), text);
}

bool moveReplacing(const QString& from, const QString& to)
{
    // std::rename replaces an existing target on POSIX systems but fails across file systems,
    // which is why unpacking happens in a folder under the install root.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A name inside an archive that stays inside its folder: relative, and no
// ".." step.
bool staysInside(const QString& name)
{
    QString path = name;
    // Backslashes count as separators too, so "..\x" is caught. A ':' as the second character
    // refuses drive paths such as "C:/x".
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1Char('/')) || (path.size() > 1 && path[1] == QLatin1Char(':')))
        return false;
    const QStringList steps = path.split(QLatin1Char('/'));
    return !steps.contains(QStringLiteral(".."));
}

using ArchiveReader = std::unique_ptr<archive, decltype(&archive_read_free)>;

// Unpacks every plain file of the archive into folder under its base name;
// false when the archive holds anything else or cannot be read whole.
bool unpackPlainFiles(const QString& archivePath, const QString& folder, QStringList& names)
{
    // The unique_ptr frees the reader on every early return.
    ArchiveReader reader(archive_read_new(), &archive_read_free);
    archive_read_support_format_all(reader.get());
    archive_read_support_filter_all(reader.get());
    // Reads in 64 KiB blocks; format and compression are detected from the data.
    if (archive_read_open_filename(reader.get(), QFile::encodeName(archivePath).constData(), 65536) != ARCHIVE_OK)
        return false;
    QSet<QString> seen;
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        const char* utf8 = archive_entry_pathname_utf8(entry);
        // The UTF-8 name is null when the entry's name cannot be converted; the raw name is then
        // decoded in the local encoding.
        const QString name = utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(archive_entry_pathname(entry));
        if (!staysInside(name) || archive_entry_hardlink(entry) || archive_entry_symlink(entry))
            return false;
        // Folders are not created: their files land flat under their base names, which is why
        // duplicate base names are refused below.
        if (archive_entry_filetype(entry) == AE_IFDIR)
            continue;
        if (archive_entry_filetype(entry) != AE_IFREG)
            return false;
        const QString base = platform::safeFileName(name);
        if (base.isEmpty() || seen.contains(base))
            return false;
        seen.insert(base);
        QFile out(folder + QLatin1Char('/') + base);
        // NewOnly fails if the file already exists, so nothing in the fresh folder is overwritten.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int read = ARCHIVE_OK;
        while ((read = archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK) {
            // Each block carries its offset, so seeking before each write keeps the holes of
            // sparse entries in place.
            if (!out.seek(offset) || out.write(static_cast<const char*>(block), qint64(size)) != qint64(size))
                return false;
        }
        // Any result other than end of data, a warning included, refuses the archive.
        if (read != ARCHIVE_EOF || !out.flush())
            return false;
        out.close();
        // The owner's execute bit as packed; nothing writable by others.
        const bool executable = (archive_entry_perm(entry) & 0100) != 0;
        // A packed 0755 gives rwxr-xr-x and 0644 gives rw-r--r--; write bits for group and others
        // are never set.
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                           QFileDevice::ReadOther |
                           (executable ? QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther
                                       : QFileDevice::Permissions()));
        names << base;
    }
    // A header warning or error ends the loop without reaching end of archive, and that refuses
    // it.
    return status == ARCHIVE_EOF;
}

QString installArchive(const platform::InstallRoot& root, const QString& archivePath, const QString& installerName)
{
    // The XXXXXX becomes a unique folder name starting with a dot; the folder and anything left in
    // it are deleted when unpacked goes out of scope.
    QTemporaryDir unpacked(root.path() + QStringLiteral("/.atualizacao-XXXXXX"));
    QStringList names;
    // The expected installer must be among the unpacked plain files, or nothing is moved.
    if (!unpacked.isValid() || !unpackPlainFiles(archivePath, unpacked.path(), names) || !names.contains(installerName))
        throw refusal(extractionFailedText());
    for (const QString& name : std::as_const(names))
        if (!moveReplacing(unpacked.filePath(name), root.path() + QLatin1Char('/') + name))
            throw refusal(extractionFailedText());
    return root.path() + QLatin1Char('/') + installerName;
}

} // namespace

PackageKind packageKind(const QString& fileName)
{
    if (fileName.endsWith(QLatin1String(".exe"), Qt::CaseSensitive))
        return PackageKind::Installer;
    if (fileName.endsWith(QLatin1String(".rar"), Qt::CaseSensitive))
        return PackageKind::Archive;
    return PackageKind::Unknown;
}

bool packageSignatureValid(const QString& file, const QString& signatureBase64, const QByteArray& publicKey)
{
    const QByteArray signature = QByteArray::fromBase64(signatureBase64.toLatin1());
    // A signature that does not decode to 64 bytes, a key that is not 32 bytes or a failed library
    // start rejects the package. sodium_init returns 1 when already initialised, so calling it
    // every time does no harm.
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES || sodium_init() < 0)
        return false;
    QFile package(file);
    QCryptographicHash sha256(QCryptographicHash::Sha256);
    if (!package.open(QIODevice::ReadOnly) || !sha256.addData(&package))
        return false;
    const QByteArray digest = sha256.result();
    // The signature covers the 32-byte digest, not the file bytes, so the signer must sign the
    // same SHA-256.
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(digest.constData()),
                                       static_cast<unsigned long long>(digest.size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

QString installPackage(const platform::InstallRoot& root, const QString& downloaded, const QString& fileName,
                       const QString& signatureBase64, const QByteArray& publicKey, const QString& site)
{
    const PackageKind kind = packageKind(fileName);
    const QString name = platform::safeFileName(fileName);
    // A name that safeFileName changes is refused, just like an unknown extension.
    if (kind == PackageKind::Unknown || name != fileName) {
        QFile::remove(downloaded);
        throw refusal(unknownExtensionText(site));
    }
    if (!packageSignatureValid(downloaded, signatureBase64, publicKey)) {
        QFile::remove(downloaded);
        throw refusal(unsignedPackageText());
    }
    const QString package = root.path() + QLatin1Char('/') + name;
    if (kind == PackageKind::Installer) {
        if (!moveReplacing(downloaded, package)) {
            QFile::remove(downloaded);
            throw refusal(QStringLiteral("Não foi possível gravar o instalador em %1.").arg(package));
        }
        // rwxr-xr-x, so the installer can be started.
        QFile::setPermissions(package, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);
        return package;
    }
    // The installer is the archive's name with "exe" for its last three characters.
    const QString installer = name.left(name.size() - 3) + QStringLiteral("exe");
    try {
        const QString started = installArchive(root, downloaded, installer);
        // Once its contents are in place, the archive itself moves into the root under its own
        // name.
        moveReplacing(downloaded, package);
        return started;
    } catch (...) {
        QFile::remove(downloaded);
        throw;
    }
}

QString unsignedPackageText()
{
    return QStringLiteral("A atualização baixada não tem uma assinatura válida e foi descartada.\r\n\r\n"
                          "Nada foi instalado. Tente novamente mais tarde ou baixe a atualização no site.");
}

QString extractionFailedText() { return QStringLiteral("Ocorreu um erro ao tentar extrair o arquivo baixado!"); }

QString unknownExtensionText(const QString& site)
{
    return QStringLiteral("A extensão do arquivo não foi identificada.\r\n\r\nVocê terá que baixar a atualização "
                          "manualmente no site: \r\n") +
           site;
}

} // namespace startup
