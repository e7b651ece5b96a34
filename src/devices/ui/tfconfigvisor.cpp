/*
 * Settings screen for the customer display. It chooses how the display is reached: none, a serial
 * port, a device file taking ESC/POS, or a network address and port. It also sets the serial or
 * network details and the code page, then tests them or saves them in ConfigZoz.ini. The kind
 * combo's index is converted straight to and from CustomerDisplayKind. enableFields runs on every
 * kind change and after every showSettings, so only the fields the chosen kind uses stay active.
 * Disabled fields still hold and save their values, since shown reads them all. m_saved keeps the
 * settings last loaded or saved.
 */
#include "devices/ui/tfconfigvisor.h"

#include "devices/customer_display.h"
#include "devices/ui/serial_line_fields.h"
#include "platform/ini_file.h"
#include "platform/operation_error.h"
#include "platform/terminal_config.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSpinBox>

namespace devices {

using platform::MessageIcon;

TFConfigVisor::TFConfigVisor(platform::MessageService& messages, platform::InstallRoot root, QWidget* parent)
    : ScreenShell(messages, parent), m_root(std::move(root))
{
    setTitle(QStringLiteral("VISOR DO CLIENTE"));
    m_kind = new QComboBox;
    m_kind->setObjectName(QStringLiteral("cbTipo"));
    // Items are read as CustomerDisplayKind values by index, so their order must follow that
    // enum's order.
    m_kind->addItems({QStringLiteral("Nenhum"), QStringLiteral("Visor em porta serial"),
                      QStringLiteral("ESC/POS no dispositivo (ex.: /dev/usb/lp1)"),
                      QStringLiteral("ESC/POS em rede (endereço e porta)")});
    m_host = new QLineEdit;
    m_host->setObjectName(QStringLiteral("edEndereco"));
    m_host->setPlaceholderText(QStringLiteral("192.168.0.51"));
    m_port = new QSpinBox;
    m_port->setObjectName(QStringLiteral("edPortaRede"));
    // Zero is excluded, so the network port always names a real TCP port.
    m_port->setRange(1, 65535);
    m_codePage = new QComboBox;
    m_codePage->setObjectName(QStringLiteral("cbPaginaCodigo"));
    // shown maps index 1 to Wpc1252 and any other index to Pc860, and showSettings maps back the
    // same way.
    m_codePage->addItems({QStringLiteral("PC860 (Português)"), QStringLiteral("WPC1252 (Windows Latin 1)")});

    auto* grid = new QGridLayout;
    int row = 0;
    const auto add = [&](const QString& caption, QWidget* field) {
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(field, row++, 1);
    };
    add(QStringLiteral("Tipo de visor:"), m_kind);
    // The serial rows sit between the kind row and the network rows, sharing the row counter that
    // add also advances.
    m_line = new SerialLineFields(grid, row, QStringLiteral("Porta serial ou dispositivo:"), this);
    add(QStringLiteral("Endereço (IP ou nome):"), m_host);
    add(QStringLiteral("Porta:"), m_port);
    add(QStringLiteral("Página de código:"), m_codePage);
    body()->addLayout(grid);
    auto* note =
        new QLabel(QStringLiteral("O visor mostra o item e o preço a cada leitura, o total ao finalizar, o troco "
                                  "após o pagamento e \"CAIXA LIVRE\" quando não há venda. Se os acentos saírem "
                                  "trocados no teste, escolha a outra página de código."));
    note->setWordWrap(true);
    body()->addWidget(note);
    body()->addStretch();

    buttonRow()->addStretch();
    addButton(QStringLiteral("Testar visor"), "btTestar", [this] { testDisplay(); });
    addButton(QStringLiteral("Salvar"), "btSalvar", [this] { save(); });

    // Every change of kind refreshes which fields are enabled.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] { enableFields(); });
    m_saved = readCustomerDisplaySettings(m_root);
    showSettings(m_saved);
}

CustomerDisplaySettings TFConfigVisor::shown() const
{
    CustomerDisplaySettings s;
    s.kind = CustomerDisplayKind(m_kind->currentIndex());
    s.line = m_line->shown();
    s.host = m_host->text().trimmed();
    s.port = m_port->value();
    s.codePage = m_codePage->currentIndex() == 1 ? printers::CodePage::Wpc1252 : printers::CodePage::Pc860;
    return s;
}

void TFConfigVisor::showSettings(const CustomerDisplaySettings& s)
{
    m_kind->setCurrentIndex(int(s.kind));
    m_line->show(s.line);
    m_host->setText(s.host);
    m_port->setValue(s.port);
    m_codePage->setCurrentIndex(s.codePage == printers::CodePage::Wpc1252 ? 1 : 0);
    // Called directly because setting the kind to the index already shown emits no change signal,
    // which would leave the fields' states stale.
    enableFields();
}

void TFConfigVisor::enableFields()
{
    const auto kind = CustomerDisplayKind(m_kind->currentIndex());
    // The device field serves both a serial port and an ESC/POS device file, while the framing
    // fields apply only to a serial port.
    m_line->device()->setEnabled(kind == CustomerDisplayKind::Serial || kind == CustomerDisplayKind::Device);
    m_line->setFramingEnabled(kind == CustomerDisplayKind::Serial);
    m_host->setEnabled(kind == CustomerDisplayKind::Network);
    m_port->setEnabled(kind == CustomerDisplayKind::Network);
    // The code page matters for every kind except None.
    m_codePage->setEnabled(kind != CustomerDisplayKind::None);
}

void TFConfigVisor::save()
{
    const CustomerDisplaySettings settings = shown();
    // The check comes before the write, and m_saved changes only after the write returns.
    checkCustomerDisplaySettings(settings);
    platform::changeConfigZoz(m_root, [&](platform::IniFile& ini) { writeCustomerDisplaySettings(ini, settings); });
    m_saved = settings;
    messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Gravação efetuada com sucesso!"));
}

void TFConfigVisor::testDisplay()
{
    const CustomerDisplaySettings settings = shown();
    // None has no device to open, so the test refuses it with a warning before touching anything.
    if (settings.kind == CustomerDisplayKind::None)
        throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                                       QStringLiteral("Escolha o tipo de visor para testar."));
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        // The display is opened and written inside the cursor's scope, so the wait cursor covers
        // both steps, and the object is destroyed before the confirmation shows.
        CustomerDisplay display(settings);
        // The accented line shows whether the chosen code page renders Portuguese letters
        // correctly, which the note on screen asks the user to judge.
        display.show({QStringLiteral("TESTE DO VISOR"), QStringLiteral("ÁÉÍÓÚ ÂÊÔ ÃÕ Ç")});
    }
    messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Texto de teste enviado para o visor do cliente."));
}

} // namespace devices
