#pragma once

#include "core/money.h"
#include "core/quantity.h"
#include "devices/customer_display_settings.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace devices {

// What the customer display shows: two lines of DisplayColumns columns
// (longer text is cut).
struct DisplayText {
    QString top;
    QString bottom;

    bool operator==(const DisplayText&) const = default;
};
constexpr int DisplayColumns = 20;

DisplayText idleText(); // "CAIXA LIVRE"
DisplayText itemText(const QString& name, core::Quantity quantity, const QString& unit, core::Money total);
DisplayText totalText(core::Money total);
DisplayText changeText(core::Money change);

// The bytes that put `text` on the display: each line moved to (US $) and
// written in full, cut or padded to its columns, in the code page's bytes.
QByteArray displayBytes(const DisplayText& text, printers::CodePage page);
// Said once after the display is reached: initialise (ESC @) and choose
// the code page (ESC t n).
QByteArray displayStart(printers::CodePage page);

// The display as the settings say, reached when first shown something and
// again after a failure. Failures throw platform::OperationError.
class CustomerDisplay {
public:
    explicit CustomerDisplay(CustomerDisplaySettings settings);
    ~CustomerDisplay();

    bool isConfigured() const { return m_settings.kind != CustomerDisplayKind::None; }
    void show(const DisplayText& text);

private:
    CustomerDisplaySettings m_settings;
    std::function<void(const QByteArray&)> m_send;
    std::function<void()> m_close;
};

} // namespace devices
