/*
 * Loads, stores and checks the counter scale settings kept in the [BALANCASERIAL] section of
 * ConfigZoz.ini. The protocol table pairs each protocol with the key written to the file and the
 * caption for the settings screen, so reading and writing map protocols through the same list.
 * Reading starts from the ScaleSettings defaults and keeps each default whose key is missing or
 * unknown. The serial line keys are left to the serial line functions.
 */
#include "devices/scale_settings.h"

#include "platform/ini_file.h"
#include "platform/operation_error.h"

namespace devices {

namespace {

const QString Section = QStringLiteral("BALANCASERIAL");

} // namespace

const QList<ScaleProtocolChoice>& scaleProtocols()
{
    // Built once on first use; its order is the order of the settings screen's protocol box, which
    // maps protocols by index.
    static const QList<ScaleProtocolChoice> choices{
        {ScaleProtocol::Enquiry5, QStringLiteral("ENQ5"),
         QStringLiteral("Pedido ENQ, resposta STX + peso (5 dígitos) + ETX")},
        {ScaleProtocol::Enquiry6, QStringLiteral("ENQ6"),
         QStringLiteral("Pedido ENQ, resposta STX + peso (6 dígitos) + ETX")},
        {ScaleProtocol::Continuous, QStringLiteral("CONTINUO"),
         QStringLiteral("Envio contínuo (ST/US/OL, peso em kg)")},
    };
    return choices;
}

ScaleSettings readScaleSettings(const platform::IniFile& ini)
{
    ScaleSettings s;
    s.enabled = ini.readBool(Section, QStringLiteral("ATIVA"), s.enabled);
    s.line = readSerialLine(ini, Section);
    const QString protocol = ini.readString(Section, QStringLiteral("PROTOCOLO")).trimmed();
    // Keys match case-insensitively after trimming; an unknown or missing key leaves the Enquiry5
    // default.
    for (const ScaleProtocolChoice& c : scaleProtocols())
        if (protocol.compare(c.key, Qt::CaseInsensitive) == 0)
            s.protocol = c.protocol;
    // Out-of-range values are clamped rather than rejected, e.g. 50 reads as 200 and 30000 as
    // 10000; the current default is passed for a missing key.
    s.timeoutMs = qBound(ScaleSettings::MinTimeoutMs, ini.readInt(Section, QStringLiteral("TEMPOLIMITE"), s.timeoutMs),
                         ScaleSettings::MaxTimeoutMs);
    return s;
}

ScaleSettings readScaleSettings(const platform::InstallRoot& root)
{
    return readScaleSettings(platform::IniFile(root.configZozIni()));
}

void writeScaleSettings(platform::IniFile& ini, const ScaleSettings& s)
{
    ini.writeBool(Section, QStringLiteral("ATIVA"), s.enabled);
    writeSerialLine(ini, Section, s.line);
    // Each of the three protocols has a choice in the table, so PROTOCOLO is always written.
    for (const ScaleProtocolChoice& c : scaleProtocols())
        if (c.protocol == s.protocol)
            ini.writeString(Section, QStringLiteral("PROTOCOLO"), c.key);
    ini.writeInt(Section, QStringLiteral("TEMPOLIMITE"), s.timeoutMs);
}

void checkScaleSettings(const ScaleSettings& s)
{
    checkSerialLine(s.line, QStringLiteral("a balança"));
    // This is the same range the reader clamps to, but here a value outside it is refused instead
    // of changed.
    if (s.timeoutMs < ScaleSettings::MinTimeoutMs || s.timeoutMs > ScaleSettings::MaxTimeoutMs)
        throw platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("O tempo limite da balança deve estar entre %1 e %2 ms.")
                                           .arg(ScaleSettings::MinTimeoutMs)
                                           .arg(ScaleSettings::MaxTimeoutMs));
}

} // namespace devices
