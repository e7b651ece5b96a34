#pragma once

#include "devices/serial_line.h"

#include <QObject>

class QComboBox;
class QGridLayout;
class QLineEdit;

namespace devices {

// The fields of a serial line (port, speed, data bits, parity, stop bits)
// as rows of a settings screen's grid.
class SerialLineFields final : public QObject {
    Q_OBJECT
public:
    // Adds its rows to `grid` from `row` on; `row` ends after them.
    SerialLineFields(QGridLayout* grid, int& row, const QString& deviceCaption, QObject* parent);

    SerialLine shown() const;
    void show(const SerialLine& line);
    // The framing fields only; the port stays as it is.
    void setFramingEnabled(bool enabled);
    QLineEdit* device() const { return m_device; }

private:
    QLineEdit* m_device;
    QComboBox* m_speed;
    QComboBox* m_dataBits;
    QComboBox* m_parity;
    QComboBox* m_stopBits;
};

} // namespace devices
