#pragma once

#include <QString>

namespace startup {

// Where DATABASE of DB.ini puts the database.
struct DatabaseLocation {
    enum class Form {
        Local,   // a path on this machine: this machine is the server
        Address, // "address:path" (the server part starts with a digit)
        Name,    // "name:path"
    };

    Form form;
    // The server as the network knows it: the text before the first ":",
    // less any "/port". Empty for Local.
    QString server;
    // What the network test and the server monitor try: the server, with
    // ":port" when the connection names the server's port (a number or a
    // service name such as "gds_db").
    QString probeTarget;
};

// A local path is an absolute path or a drive-letter path ("C:\..." in any
// letter case). Anything else names a server.
DatabaseLocation locateDatabase(const QString& connectionString);

// The server part of what a user typed as the server ("SERVIDOR/3051" gives "SERVIDOR").
QString serverHost(const QString& server);

} // namespace startup
