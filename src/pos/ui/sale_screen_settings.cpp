/*
 * Reads and writes the sale screen's settings in the FORMVENDAS section of the ini file. The
 * search mode is stored as its display name, and the grid colour as an integer string.
 */
#include "pos/ui/sale_screen_settings.h"

#include "platform/ini_file.h"
#include "platform/ui/ini_colour.h"

namespace pos {

namespace {

const QString Section = QStringLiteral("FORMVENDAS");
const QString SearchModeKey = QStringLiteral("LOCITEM");
const QString ColourKey = QStringLiteral("COLOR");
// Each mode that read() compares against the stored name.
constexpr SaleSearchMode Modes[] = {SaleSearchMode::Barcode, SaleSearchMode::RegistryCode, SaleSearchMode::Description};

} // namespace

// Barcode, and any value not matched above, falls through to the barcode name.
QString saleSearchModeName(SaleSearchMode mode)
{
    switch (mode) {
    case SaleSearchMode::RegistryCode:
        return QStringLiteral("Qtd. * Cód. Cadastro");
    case SaleSearchMode::Description:
        return QStringLiteral("Descrição do Produto");
    case SaleSearchMode::Barcode:
        break;
    }
    return QStringLiteral("Qtd. * Cód. Barras");
}

QColor SaleScreenSettings::gridColour() const { return platform::iniColour(gridColourValue); }

void SaleScreenSettings::setGridColour(const QColor& colour) { gridColourValue = platform::iniColourValue(colour); }

// The default mode's name is the fallback, so text that matches no mode leaves the default in
// place.
SaleScreenSettings SaleScreenSettings::read(const platform::IniFile& config)
{
    SaleScreenSettings settings;
    const QString mode = config.readString(Section, SearchModeKey, saleSearchModeName(settings.searchMode));
    for (SaleSearchMode m : Modes)
        if (mode == saleSearchModeName(m))
            settings.searchMode = m;
    // A missing colour key keeps the default colour value.
    settings.gridColourValue = config.readInt64(Section, ColourKey, settings.gridColourValue);
    return settings;
}

void SaleScreenSettings::write(platform::IniFile& config) const
{
    config.writeString(Section, SearchModeKey, saleSearchModeName(searchMode));
    // Writes the colour as a decimal string, which readInt64 reads back.
    config.writeString(Section, ColourKey, QString::number(gridColourValue));
}

} // namespace pos
