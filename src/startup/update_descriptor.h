#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace platform {
class IniFile;
}

namespace startup {

// One version the update server offers.
struct UpdateEntry {
    QString version;        // AT<n>
    bool mandatory = false; // OB<n> = 1
    QString link;           // LINK<n>: address of the package
    QString fileName;       // ARQ<n>, reduced to a plain file name
    QString sizeMb;         // TAM<n>, as given
    QDate released;         // DT<n>
    QString notesLink;      // NV<n>
    QString signature;      // ASS<n>: Ed25519 signature of the package's SHA-256, base64
};

// The entries of the update descriptor (vnv.ini), numbered from 1 up to
// RESUMO_ATUALIZ/NR_ATUALIZ.
QList<UpdateEntry> readUpdateEntries(const platform::IniFile& descriptor);

// Versions compare as texts, character by character code: "newer" sorts after.
bool isNewerVersion(const QString& offered, const QString& running);

// The first newer mandatory entry; otherwise the last entry when it is newer;
// otherwise none.
std::optional<UpdateEntry> selectUpdate(const QList<UpdateEntry>& entries, const QString& runningVersion);

} // namespace startup
