/*
 * Reads, writes and validates the customer display's settings in the VISORCLIENTE section of an
 * ini file. One table maps each kind to the word stored under TIPO and serves both directions, so
 * reading and writing agree on spelling. Reading keeps the struct's defaults for anything absent
 * or unrecognised. Checking is a separate step, and CustomerDisplay::show runs it before
 * connecting.
 */
#include "devices/customer_display_settings.h"

#include "platform/ini_file.h"
#include "platform/operation_error.h"

namespace devices {

namespace {

const QString Section = QStringLiteral("VISORCLIENTE");

struct KindName {
    CustomerDisplayKind kind;
    const char* name;
};
constexpr KindName KindNames[] = {
    {CustomerDisplayKind::None, "NENHUM"},
    {CustomerDisplayKind::Serial, "SERIAL"},
    {CustomerDisplayKind::Device, "DISPOSITIVO"},
    {CustomerDisplayKind::Network, "REDE"},
};

const QString What = QStringLiteral("o visor do cliente");

platform::OperationError refused(const QString& text)
{
    return {platform::MessageIcon::Error, QStringLiteral("Erro"), text};
}

} // namespace

CustomerDisplaySettings readCustomerDisplaySettings(const platform::IniFile& ini)
{
    CustomerDisplaySettings s;
    // A TIPO that is empty or unknown matches no name and leaves the kind at None, which keeps the
    // display off.
    const QString kind = ini.readString(Section, QStringLiteral("TIPO")).trimmed();
    for (const KindName& k : KindNames)
        if (kind.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
            s.kind = k.kind;
    s.line = readSerialLine(ini, Section);
    s.host = ini.readString(Section, QStringLiteral("ENDERECO")).trimmed();
    // The struct's default port is passed as the fallback, so a missing PORTA keeps the receipt
    // printer's default.
    s.port = ini.readInt(Section, QStringLiteral("PORTA"), s.port);
    // Any PAGINACODIGO other than WPC1252, including PC860 or nothing at all, leaves the default
    // Pc860.
    if (ini.readString(Section, QStringLiteral("PAGINACODIGO"))
            .trimmed()
            .compare(QStringLiteral("WPC1252"), Qt::CaseInsensitive) == 0)
        s.codePage = printers::CodePage::Wpc1252;
    return s;
}

CustomerDisplaySettings readCustomerDisplaySettings(const platform::InstallRoot& root)
{
    return readCustomerDisplaySettings(platform::IniFile(root.configZozIni()));
}

void writeCustomerDisplaySettings(platform::IniFile& ini, const CustomerDisplaySettings& s)
{
    for (const KindName& k : KindNames)
        if (k.kind == s.kind)
            ini.writeString(Section, QStringLiteral("TIPO"), QLatin1String(k.name));
    // All keys are written whatever the kind, so switching kinds keeps the values entered for the
    // other kinds.
    writeSerialLine(ini, Section, s.line);
    ini.writeString(Section, QStringLiteral("ENDERECO"), s.host.trimmed());
    ini.writeInt(Section, QStringLiteral("PORTA"), s.port);
    ini.writeString(Section, QStringLiteral("PAGINACODIGO"),
                    s.codePage == printers::CodePage::Wpc1252 ? QStringLiteral("WPC1252") : QStringLiteral("PC860"));
}

void checkCustomerDisplaySettings(const CustomerDisplaySettings& s)
{
    switch (s.kind) {
    case CustomerDisplayKind::None:
        return;
    case CustomerDisplayKind::Serial:
        checkSerialLine(s.line, What);
        return;
    case CustomerDisplayKind::Device:
        // A device display keeps its path in the serial line's device field, which readSerialLine
        // fills in.
        if (s.line.device.trimmed().isEmpty())
            throw refused(QStringLiteral("Informe o dispositivo do visor do cliente."));
        return;
    case CustomerDisplayKind::Network:
        if (s.host.trimmed().isEmpty())
            throw refused(QStringLiteral("Informe o endereço (IP ou nome) do visor do cliente."));
        // This is the range of a TCP port, so 0 is refused as well.
        if (s.port < 1 || s.port > 65535)
            throw refused(QStringLiteral("A porta do visor do cliente deve estar entre 1 e 65535."));
        return;
    }
}

} // namespace devices
