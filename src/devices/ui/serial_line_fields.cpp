/*
 * Builds the five serial line widgets into rows of a caller's grid and converts between those
 * widgets and a SerialLine. Speed, data bits and stop bits are read and set through the combo
 * text. Parity goes through the combo index, so the items must follow Parity's order. The widgets
 * get their parent from the layout they are added to; this object only keeps pointers to them.
 */
#include "devices/ui/serial_line_fields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace devices {

namespace {

// Returns an unparented box, which takes its parent once its layout is installed on a widget.
QComboBox* choices(const char* name, const QStringList& items)
{
    auto* box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    return box;
}

} // namespace

SerialLineFields::SerialLineFields(QGridLayout* grid, int& row, const QString& deviceCaption, QObject* parent)
    : QObject(parent)
{
    m_device = new QLineEdit;
    m_device->setObjectName(QStringLiteral("edPorta"));
    m_device->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
    QStringList speeds;
    for (int s : serialSpeeds())
        speeds << QString::number(s);
    m_speed = choices("cbVelocidade", speeds);
    m_dataBits = choices("cbBitsDados", {QStringLiteral("7"), QStringLiteral("8")});
    m_parity = choices("cbParidade", {QStringLiteral("Nenhuma"), QStringLiteral("Par"), QStringLiteral("Ímpar")});
    m_stopBits = choices("cbBitsParada", {QStringLiteral("1"), QStringLiteral("2")});
    // Each call fills one row, with the label in column 0 and the field in column 1, and advances
    // the caller's row so later rows follow.
    const auto add = [&](const QString& caption, QWidget* field) {
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(field, row++, 1);
    };
    add(deviceCaption, m_device);
    add(QStringLiteral("Velocidade (bauds):"), m_speed);
    add(QStringLiteral("Bits de dados:"), m_dataBits);
    add(QStringLiteral("Paridade:"), m_parity);
    add(QStringLiteral("Bits de parada:"), m_stopBits);
}

SerialLine SerialLineFields::shown() const
{
    SerialLine line;
    line.device = m_device->text().trimmed();
    line.baud = m_speed->currentText().toInt();
    line.dataBits = m_dataBits->currentText().toInt();
    // Parity comes from the index, so the order Nenhuma, Par, Ímpar must match None, Even, Odd.
    line.parity = Parity(m_parity->currentIndex());
    line.stopBits = m_stopBits->currentText().toInt();
    return line;
}

void SerialLineFields::show(const SerialLine& line)
{
    m_device->setText(line.device);
    // On a non-editable combo, a value that is not among the items, such as a speed outside
    // serialSpeeds, leaves the previous selection in place.
    m_speed->setCurrentText(QString::number(line.baud));
    m_dataBits->setCurrentText(QString::number(line.dataBits));
    m_parity->setCurrentIndex(int(line.parity));
    m_stopBits->setCurrentText(QString::number(line.stopBits));
}

void SerialLineFields::setFramingEnabled(bool enabled)
{
    // The device field is left alone so a caller can enable it on its own terms.
    for (QWidget* w : std::initializer_list<QWidget*>{m_speed, m_dataBits, m_parity, m_stopBits})
        w->setEnabled(enabled);
}

} // namespace devices
