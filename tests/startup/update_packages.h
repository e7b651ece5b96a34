/*
 * Builds signed, in-memory update packages for startup tests. SigningKey makes a fresh Ed25519 key
 * pair with libsodium and signs a package's SHA-256 digest, returning the detached signature in
 * Base64. makeArchive writes a list of regular files and symlinks into a pax-restricted tar held
 * in memory. The signature covers the archive's exact bytes, so signing must follow the final
 * archive.
 */
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QString>

#include <archive.h>
#include <archive_entry.h>
#include <sodium.h>

// A throwaway Ed25519 key pair and the signatures the update server would publish.
struct SigningKey {
    SigningKey()
    {
        // libsodium must initialise before any key generation or signing; a negative result aborts
        // the whole test run through qFatal.
        if (sodium_init() < 0)
            qFatal("libsodium");
        publicKey.resize(crypto_sign_PUBLICKEYBYTES);
        secretKey.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                            reinterpret_cast<unsigned char*>(secretKey.data()));
    }

    // Base64 signature of the package's SHA-256.
    QString sign(const QByteArray& package) const
    {
        const QByteArray digest = QCryptographicHash::hash(package, QCryptographicHash::Sha256);
        // The detached signature has the fixed size crypto_sign_BYTES; passing nullptr skips
        // reporting its length.
        QByteArray signature(crypto_sign_BYTES, '\0');
        // The digest, not the package bytes themselves, is what gets signed.
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(digest.constData()), digest.size(),
                             reinterpret_cast<const unsigned char*>(secretKey.constData()));
        return QString::fromLatin1(signature.toBase64());
    }

    QByteArray publicKey;
    QByteArray secretKey;
};

// One entry of a test archive: a file with its contents, or a link to target.
struct ArchiveEntry {
    QString name;
    QByteArray contents;
    QString symlinkTarget;
};

// A tar archive (the installer reads every format the archive library knows).
inline QByteArray makeArchive(const QList<ArchiveEntry>& entries)
{
    // The writer fills this 1 MiB buffer and reports the bytes it wrote in used, which trims the
    // buffer at the end.
    QByteArray buffer(1 << 20, '\0');
    size_t used = 0;
    archive* writer = archive_write_new();
    archive_write_set_format_pax_restricted(writer);
    archive_write_open_memory(writer, buffer.data(), buffer.size(), &used);
    for (const ArchiveEntry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.toUtf8().constData());
        // An empty symlinkTarget marks a regular file; a link's contents are ignored.
        if (e.symlinkTarget.isEmpty()) {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0755);
            archive_entry_set_size(entry, e.contents.size());
        } else {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_perm(entry, 0777);
            archive_entry_set_symlink(entry, e.symlinkTarget.toUtf8().constData());
        }
        archive_write_header(writer, entry);
        // Only regular files carry a data block after the header.
        if (e.symlinkTarget.isEmpty())
            archive_write_data(writer, e.contents.constData(), e.contents.size());
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    buffer.resize(qsizetype(used));
    return buffer;
}
