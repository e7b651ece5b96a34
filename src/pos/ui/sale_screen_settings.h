#pragma once

#include <QColor>
#include <QString>

namespace platform {
class IniFile;
}

namespace pos {

// How an item is looked up from the sale screen's entry field.
enum class SaleSearchMode { Barcode, RegistryCode, Description };

// The caption of a search mode, as the entry field shows it and
// ConfigZoz.ini keeps it ("Qtd. * Cód. Barras", ...).
QString saleSearchModeName(SaleSearchMode mode);

// The sale screen's section of this terminal's ConfigZoz.ini (FORMVENDAS).
struct SaleScreenSettings {
    SaleSearchMode searchMode = SaleSearchMode::Barcode; // LOCITEM
    // COLOR as stored (0x00BBGGRR, or a system colour), kept as it was read so
    // a system colour is written back as one.
    qint64 gridColourValue = 12615680;

    // The grid's background; invalid for "none" (the style's own).
    QColor gridColour() const;
    void setGridColour(const QColor& colour);

    // Missing or unknown values read as their defaults.
    static SaleScreenSettings read(const platform::IniFile& config);
    void write(platform::IniFile& config) const;
};

} // namespace pos
