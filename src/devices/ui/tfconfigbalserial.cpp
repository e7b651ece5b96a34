/*
 * Settings screen for the counter scale. It builds the form, shows the settings read from
 * ConfigZoz.ini, and offers a test and a save. shown collects the form into ScaleSettings and
 * showSettings does the reverse. m_saved holds the settings last loaded or saved, so unsaved
 * changes show up as a difference from the form. The test reads a weight using the settings on
 * screen. Errors thrown by the port or the scale pass out of the button's action.
 */
#include "devices/ui/tfconfigbalserial.h"

#include "core/ptbr.h"
#include "devices/scale_reader.h"
#include "devices/ui/serial_line_fields.h"
#include "platform/ini_file.h"
#include "platform/operation_error.h"
#include "platform/terminal_config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QSpinBox>

namespace devices {

using platform::MessageIcon;

TFConfigBalSerial::TFConfigBalSerial(platform::MessageService& messages, platform::InstallRoot root, QWidget* parent)
    : ScreenShell(messages, parent), m_root(std::move(root))
{
    setTitle(QStringLiteral("BALANÇA SERIAL"));
    m_enabled = new QCheckBox(QStringLiteral("Pesar na balança os produtos vendidos por quilo (KG)"));
    m_enabled->setObjectName(QStringLiteral("cbAtiva"));
    m_protocol = new QComboBox;
    m_protocol->setObjectName(QStringLiteral("cbProtocolo"));
    for (const ScaleProtocolChoice& c : scaleProtocols())
        m_protocol->addItem(c.caption);
    m_timeout = new QSpinBox;
    m_timeout->setObjectName(QStringLiteral("edTempoLimite"));
    m_timeout->setRange(ScaleSettings::MinTimeoutMs, ScaleSettings::MaxTimeoutMs);
    m_timeout->setSingleStep(100);
    m_timeout->setSuffix(QStringLiteral(" ms"));

    auto* grid = new QGridLayout;
    int row = 0;
    // The check box spans both columns, and the serial line rows start on the next row.
    grid->addWidget(m_enabled, row++, 0, 1, 2);
    m_line = new SerialLineFields(grid, row, QStringLiteral("Porta serial:"), this);
    grid->addWidget(new QLabel(QStringLiteral("Protocolo:")), row, 0);
    grid->addWidget(m_protocol, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tempo limite da leitura:")), row, 0);
    grid->addWidget(m_timeout, row++, 1);
    body()->addLayout(grid);
    auto* note =
        new QLabel(QStringLiteral("Na tela 'Vendas', o código de um produto vendido por quilo (KG) sem quantidade "
                                  "informada (\"QTD*\") toma o peso da balança. O peso precisa estar estável."));
    note->setWordWrap(true);
    body()->addWidget(note);
    body()->addStretch();

    buttonRow()->addStretch();
    addButton(QStringLiteral("Testar balança"), "btTestar", [this] { testScale(); });
    addButton(QStringLiteral("Salvar"), "btSalvar", [this] { save(); });

    // The widgets exist by now for showSettings to fill, and m_saved matches the form, so the
    // screen opens with no unsaved changes.
    m_saved = readScaleSettings(m_root);
    showSettings(m_saved);
}

ScaleSettings TFConfigBalSerial::shown() const
{
    ScaleSettings s;
    s.enabled = m_enabled->isChecked();
    s.line = m_line->shown();
    // For an out-of-range index, e.g. -1 on an empty box, QList::value yields a value-initialized
    // choice whose protocol is Enquiry5, so the list is never read past its end.
    s.protocol = scaleProtocols().value(m_protocol->currentIndex()).protocol;
    s.timeoutMs = m_timeout->value();
    return s;
}

void TFConfigBalSerial::showSettings(const ScaleSettings& s)
{
    m_enabled->setChecked(s.enabled);
    m_line->show(s.line);
    // Maps by position in scaleProtocols, the order the box was filled in; an unmatched protocol
    // leaves the current selection.
    for (int i = 0; i < scaleProtocols().size(); ++i)
        if (scaleProtocols().at(i).protocol == s.protocol)
            m_protocol->setCurrentIndex(i);
    m_timeout->setValue(s.timeoutMs);
}

void TFConfigBalSerial::save()
{
    const ScaleSettings settings = shown();
    // A disabled scale is saved without checks, so an incomplete line can be stored while the
    // scale is off.
    if (settings.enabled)
        checkScaleSettings(settings);
    // m_saved changes only after the write returns, so an exception from it leaves the changes
    // counted as unsaved.
    platform::changeConfigZoz(m_root, [&](platform::IniFile& ini) { writeScaleSettings(ini, settings); });
    m_saved = settings;
    messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Gravação efetuada com sucesso!"));
}

void TFConfigBalSerial::testScale()
{
    core::Quantity weight;
    {
        // The scope guard restores the cursor even when readWeight throws, and the block ends the
        // wait cursor before the result message appears.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        // The enabled box is not required, so a scale can be tried before it is turned on.
        weight = readWeight(shown());
    }
    messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Peso lido na balança: %1 kg").arg(core::ptbr::quantity(weight)));
}

} // namespace devices
