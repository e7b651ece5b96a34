#pragma once

#include "startup/startup_messages.h"

#include <QString>

#include <optional>

namespace data {
class Connection;
class DataModule;
} // namespace data

namespace startup {

// The program version recorded in the server database (VSERV) against this
// program's version, compared as texts.
struct ServerVersionCheck {
    enum class Outcome { TableMissing, TableEmpty, Differs, Equal };

    Outcome outcome;
    QString serverVersion; // VERSAO of VSERV's first row, when there is one
};

ServerVersionCheck checkServerVersion(data::Connection& server, const QString& programVersion);

// Where the mismatch is reported: the punctuation of two texts differs.
enum class VersionMessageWording {
    StartupByAddress,
    StartupByName,       // the versions-differ text ends "prosseguir!"
    ConfigurationScreen, // the outdated and versions-differ texts end "prosseguir!"
};

// The message that ends the connection attempt; none when the versions are equal.
std::optional<StartupMessage> serverVersionMessage(const ServerVersionCheck& check, const QString& programVersion,
                                                   VersionMessageWording wording);

// On the server machine: VSERV's current row (a new one when the table is
// empty) gets the program version when it has another.
void recordServerVersion(data::DataModule& server, const QString& programVersion);

} // namespace startup
