/*
 * Turns the update descriptor into entries and chooses which one, if any, to offer against the
 * running version.
 */
#include "startup/update_descriptor.h"

#include "platform/ini_file.h"
#include "platform/safe_file_name.h"

namespace startup {

QList<UpdateEntry> readUpdateEntries(const platform::IniFile& descriptor)
{
    // A missing or zero count gives no entries. Entry n reads each key prefix plus n, each from
    // its own section; the third entry, for example, reads AT3, OB3 and LINK3.
    const int count = descriptor.readInt(QStringLiteral("RESUMO_ATUALIZ"), QStringLiteral("NR_ATUALIZ"), 0);
    QList<UpdateEntry> entries;
    for (int n = 1; n <= count; ++n) {
        const auto key = [n](const char* prefix) { return QString::fromLatin1(prefix) + QString::number(n); };
        UpdateEntry entry;
        entry.version = descriptor.readString(QStringLiteral("ATUALIZACOES_DISP"), key("AT"), QStringLiteral("0"));
        // Only exactly 1 marks an entry mandatory.
        entry.mandatory = descriptor.readInt(QStringLiteral("OBRIG_ATU"), key("OB"), 0) == 1;
        entry.link = descriptor.readString(QStringLiteral("URL"), key("LINK"));
        entry.fileName = platform::safeFileName(descriptor.readString(QStringLiteral("ARQUIVO"), key("ARQ")));
        entry.sizeMb = descriptor.readString(QStringLiteral("TAMDAVERSAO"), key("TAM"));
        entry.released = QDate::fromString(descriptor.readString(QStringLiteral("DATALANC"), key("DT")),
                                           QStringLiteral("dd/MM/yyyy"));
        entry.notesLink = descriptor.readString(QStringLiteral("NOTASDAVERSAO"), key("NV"));
        entry.signature = descriptor.readString(QStringLiteral("ASSINATURA"), key("ASS"));
        entries << entry;
    }
    return entries;
}

bool isNewerVersion(const QString& offered, const QString& running)
{
    // Compares UTF-16 code units: "2.1.0" beats "2.0.9" at the third character, and equal texts
    // are not newer.
    return QString::compare(offered, running, Qt::CaseSensitive) > 0;
}

std::optional<UpdateEntry> selectUpdate(const QList<UpdateEntry>& entries, const QString& runningVersion)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const UpdateEntry& entry = entries[i];
        const bool newer = isNewerVersion(entry.version, runningVersion);
        // With entries A (newer), B (newer, mandatory) and C (newer), B is returned. Without B, C
        // is returned, because a non-mandatory entry is offered only when it is the last one.
        if (newer && entry.mandatory)
            return entry;
        if (i == entries.size() - 1 && newer)
            return entry;
    }
    return std::nullopt;
}

} // namespace startup
