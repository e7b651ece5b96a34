#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace platform {
class InstallRoot;
class IniFile;
} // namespace platform

namespace startup {

// Where updates come from and the key their packages are signed with, from
// the installation's balcora.conf:
//
//   [Update]
//   Server=http://host[:port]     the descriptor is its /download/novaversao2.txt
//   PublicKey=...                 Ed25519 public key, base64 (32 bytes)
//   Site=https://...              named when a package must be fetched by hand
//
// Packages are accepted over plain HTTP only because each one must carry a
// valid signature of this key.
struct UpdateSettings {
    static UpdateSettings read(const platform::InstallRoot& root);
    static UpdateSettings read(const platform::IniFile& config);

    QUrl server;
    QByteArray publicKey; // empty when missing or not 32 bytes
    QString site;

    bool configured() const { return server.isValid() && !server.isEmpty(); }
    QUrl descriptorUrl() const;
};

} // namespace startup
