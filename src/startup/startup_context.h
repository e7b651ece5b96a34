#pragma once

#include "platform/disk_space.h"
#include "platform/install_root.h"
#include "startup/due_items.h"

#include <QDate>
#include <QString>

#include <functional>

namespace data {
class DataModule;
}
namespace platform {
class MachineIdentity;
class MessageService;
class MonitorControl;
class ReachabilityProbe;
class Session;
} // namespace platform

namespace startup {

class DatabaseConnector;
class LocalSync;

// What start-up and the database configuration screen work with.
struct StartupContext {
    platform::InstallRoot root;
    QString programVersion;
    platform::MessageService& messages;
    platform::MachineIdentity& machine;
    platform::ReachabilityProbe& probe;
    platform::MonitorControl& monitor;
    platform::Session& session;
    DatabaseConnector& connector;
    LocalSync& localSync;
    data::DataModule& server;
    data::DataModule& local;
    // The login screen, shown modally; false when it ends the program.
    std::function<bool()> showLogin;
    // The main window's cash-register state panels ("VerSitCaixa").
    std::function<void()> refreshCashRegisterState;
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    // What the start-up checks found, for the reminders check.
    DueItems dueItems;
    // A client's start-up has just reached the server: a status the server
    // monitor left from an earlier run (or none yet) must not take it offline.
    std::function<void()> serverReached;
    // Free room start-up asks of the install root's and the engine's disks.
    qint64 minimumFreeDiskBytes = platform::MinimumFreeDiskBytes;
};

} // namespace startup
