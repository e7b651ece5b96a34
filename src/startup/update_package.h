#pragma once

#include <QByteArray>
#include <QString>

namespace platform {
class InstallRoot;
}

namespace startup {

// How a package is installed, by its file name's extension (case matters):
// ".exe" is the installer itself, ".rar" an archive holding it.
enum class PackageKind { Installer, Archive, Unknown };
PackageKind packageKind(const QString& fileName);

// Whether signatureBase64 is a valid Ed25519 signature, by publicKey, of the
// SHA-256 of the file's contents.
bool packageSignatureValid(const QString& file, const QString& signatureBase64, const QByteArray& publicKey);

// Installs a downloaded package (downloaded under a temporary name) into the
// install root as fileName and returns the installer to start. Nothing is
// unpacked, moved or kept unless the signature verifies. An archive is
// unpacked into a fresh folder first: only plain files, each under its base
// name, and none twice; a link, a device or a name that climbs out of its
// folder refuses the whole archive. Only a complete, accepted unpacking
// replaces files in the install root. Throws platform::OperationError with
// what the user is told; the downloaded file is removed on a refusal.
QString installPackage(const platform::InstallRoot& root, const QString& downloaded, const QString& fileName,
                       const QString& signatureBase64, const QByteArray& publicKey, const QString& site);

// The refusals installPackage throws, for the screens that show them.
QString unsignedPackageText();
QString extractionFailedText();
QString unknownExtensionText(const QString& site);

} // namespace startup
