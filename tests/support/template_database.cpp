/*
 * Builds a migrated database once per schema key under the template folder and hands out copies of
 * it. templateDatabase caches the path per kind in this process, makeTemplate reuses a file that
 * an earlier run already made, and skipDiskSync turns off forced writes on each file it is given.
 */
#include "template_database.h"

#include "data/database_setup.h"
#include "data/db_error.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>

#include <ibase.h>

namespace test_support {

namespace {

QString kindName(data::SchemaKind kind)
{
    return kind == data::SchemaKind::Server ? QStringLiteral("server") : QStringLiteral("local");
}

// The schema level plus a digest of its scripts, so a script edited in place
// also gets a template of its own.
QString schemaKey(data::SchemaKind kind)
{
    const int level = data::SchemaMigrator::latestLevel(kind); // also loads the scripts
    QStringList files;
    QDirIterator it(QStringLiteral(":/schema/") + kindName(kind), {QStringLiteral("*.sql")}, QDir::Files);
    while (it.hasNext())
        files << it.next();
    // Sorted so the digest does not depend on the order in which the iterator lists the scripts.
    files.sort();
    QCryptographicHash digest(QCryptographicHash::Sha1);
    for (const QString& name : files) {
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly))
            throw data::DbError(QStringLiteral("Script ilegível: %1").arg(name));
        // The name goes into the digest too, so renaming a script also changes the key.
        digest.addData(name.toUtf8());
        digest.addData(f.readAll());
    }
    // For example, level 12 of the server schema gives "server-12-" followed by the first 12 hex
    // digits of the SHA-1.
    return QStringLiteral("%1-%2-%3")
        .arg(kindName(kind))
        .arg(level)
        .arg(QString::fromLatin1(digest.result().toHex().left(12)));
}

QString makeTemplate(data::SchemaKind kind)
{
    const QDir dir(QStringLiteral(BALCORA_TEST_TEMPLATE_DIR));
    if (!dir.mkpath(QStringLiteral(".")))
        throw data::DbError(QStringLiteral("Pasta inacessível: %1").arg(dir.path()));
    const QString file = dir.filePath(schemaKey(kind) + QStringLiteral("-nosync.fdb"));
    if (QFile::exists(file))
        return file;

    // Built under a name of its own and renamed into place, so a test program
    // running at the same time never copies a half-made file.
    const QString partial = QStringLiteral("%1.%2-%3.partial")
                                .arg(file)
                                .arg(QCoreApplication::applicationPid())
                                .arg(QRandomGenerator::global()->generate());
    data::createMigratedDatabase({partial, QStringLiteral("sysdba"), {}}, kind);
    skipDiskSync(partial);
    // If the rename fails but the file is there anyway, made in the meantime by another run, that
    // file is used as it is.
    if (!QFile::rename(partial, file)) {
        QFile::remove(partial);
        if (!QFile::exists(file))
            throw data::DbError(QStringLiteral("Não foi possível criar %1").arg(file));
    }
    return file;
}

} // namespace

QString templateDatabase(data::SchemaKind kind)
{
    static QMutex mutex;
    static QHash<int, QString> made;
    // The lock makes threads that ask at the same time build each kind's template only once.
    const QMutexLocker lock(&mutex);
    auto it = made.constFind(static_cast<int>(kind));
    if (it == made.constEnd())
        it = made.insert(static_cast<int>(kind), makeTemplate(kind));
    return *it;
}

void skipDiskSync(const QString& file)
{
    const QByteArray path = file.toUtf8();
    const QByteArray user = QByteArrayLiteral("sysdba");
    QByteArray dpb;
    // A database parameter block is a version byte followed by clusters of tag, length byte and
    // value; force_write 0 lets the engine skip synchronous writes.
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_user_name)).append(char(user.size())).append(user);
    dpb.append(char(isc_dpb_force_write)).append(char(1)).append(char(0));
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_attach_database(status, static_cast<short>(path.size()), path.constData(), &db, static_cast<short>(dpb.size()),
                        dpb.constData());
    // A status vector whose first entry is 1 and whose second is nonzero reports an error.
    if (status[0] == 1 && status[1] != 0)
        throw data::DbError(QStringLiteral("Não foi possível abrir %1").arg(file));
    isc_detach_database(status, &db);
}

void copyTemplateDatabase(data::SchemaKind kind, const QString& target)
{
    if (!QFile::copy(templateDatabase(kind), target))
        throw data::DbError(QStringLiteral("Não foi possível copiar o modelo para %1").arg(target));
    // Set to owner read-write, so the copy can be attached and changed.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace test_support
