/*
 * Maps receipt printer settings to and from the IMPRESSORACUPOM section of an ini file, and
 * validates them. KindNames is the one table used both ways, turning a TIPO word into a kind on
 * reading and a kind back into its word on writing, and codePageName writes the PAGINACODIGO word
 * the reader recognises. Checking is kept apart from reading, so an unusable stored set-up still
 * loads and is refused when it is saved or printed.
 */
#include "printers/receipt_printer_settings.h"

#include "platform/ini_file.h"
#include "platform/operation_error.h"

namespace printers {

namespace {

const QString Section = QStringLiteral("IMPRESSORACUPOM");

struct KindName {
    ReceiptPrinterKind kind;
    const char* name;
};
constexpr KindName KindNames[] = {
    {ReceiptPrinterKind::System, "SISTEMA"},
    {ReceiptPrinterKind::Device, "DISPOSITIVO"},
    {ReceiptPrinterKind::Network, "REDE"},
};

QString codePageName(CodePage page)
{
    return page == CodePage::Wpc1252 ? QStringLiteral("WPC1252") : QStringLiteral("PC860");
}

platform::OperationError refused(const QString& text)
{
    return {platform::MessageIcon::Error, QStringLiteral("Erro"), text};
}

} // namespace

ReceiptPrinterSettings readReceiptPrinterSettings(const platform::IniFile& ini)
{
    ReceiptPrinterSettings s;
    // The word is trimmed and compared case-insensitively, so " rede" reads as Network; an unknown
    // or blank TIPO keeps System.
    const QString kind = ini.readString(Section, QStringLiteral("TIPO")).trimmed();
    for (const KindName& k : KindNames)
        if (kind.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
            s.kind = k.kind;
    // Device and port fall back to the struct's defaults, /dev/usb/lp0 and 9100, when their keys
    // are missing.
    s.device = ini.readString(Section, QStringLiteral("DISPOSITIVO"), s.device).trimmed();
    s.host = ini.readString(Section, QStringLiteral("ENDERECO")).trimmed();
    s.port = ini.readInt(Section, QStringLiteral("PORTA"), s.port);
    // Only WPC1252, in any case, selects Wpc1252; PC860, a blank or any other word leaves Pc860.
    if (ini.readString(Section, QStringLiteral("PAGINACODIGO"))
            .trimmed()
            .compare(QStringLiteral("WPC1252"), Qt::CaseInsensitive) == 0)
        s.codePage = CodePage::Wpc1252;
    s.openDrawer = ini.readBool(Section, QStringLiteral("ABREGAVETA"), s.openDrawer);
    s.queryStatus = ini.readBool(Section, QStringLiteral("CONSULTASTATUS"), s.queryStatus);
    return s;
}

ReceiptPrinterSettings readReceiptPrinterSettings(const platform::InstallRoot& root)
{
    return readReceiptPrinterSettings(platform::IniFile(root.configZozIni()));
}

void writeReceiptPrinterSettings(platform::IniFile& ini, const ReceiptPrinterSettings& s)
{
    for (const KindName& k : KindNames)
        if (k.kind == s.kind)
            ini.writeString(Section, QStringLiteral("TIPO"), QLatin1String(k.name));
    ini.writeString(Section, QStringLiteral("DISPOSITIVO"), s.device.trimmed());
    ini.writeString(Section, QStringLiteral("ENDERECO"), s.host.trimmed());
    ini.writeInt(Section, QStringLiteral("PORTA"), s.port);
    // Written in the spelling the reader matches, so a write followed by a read keeps the code
    // page.
    ini.writeString(Section, QStringLiteral("PAGINACODIGO"), codePageName(s.codePage));
    ini.writeBool(Section, QStringLiteral("ABREGAVETA"), s.openDrawer);
    ini.writeBool(Section, QStringLiteral("CONSULTASTATUS"), s.queryStatus);
}

// System needs nothing; Device needs a non-blank path; Network needs a non-blank host and a port
// from 1 to 65535, so 0 or 70000 is refused.
void checkReceiptPrinterSettings(const ReceiptPrinterSettings& s)
{
    switch (s.kind) {
    case ReceiptPrinterKind::System:
        return;
    case ReceiptPrinterKind::Device:
        if (s.device.trimmed().isEmpty())
            throw refused(QStringLiteral("Informe o dispositivo da impressora de cupom (por exemplo, /dev/usb/lp0)."));
        return;
    case ReceiptPrinterKind::Network:
        if (s.host.trimmed().isEmpty())
            throw refused(QStringLiteral("Informe o endereço (IP ou nome) da impressora de cupom."));
        if (s.port < 1 || s.port > 65535)
            throw refused(QStringLiteral("A porta da impressora de cupom deve estar entre 1 e 65535."));
        return;
    }
}

} // namespace printers
