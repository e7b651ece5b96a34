/*
 * A settings screen for the receipt printer: its widgets mirror ReceiptPrinterSettings field by
 * field, shown() reads them into a struct, and showSettings writes a struct back into them.
 * m_saved holds the last settings read or saved and is the baseline for the unsaved-changes check.
 * Save validates the shown settings and writes them to ConfigZoz.ini; the test page validates the
 * same shown settings and prints through the same factory as normal printing, without saving.
 */
#include "printers/ui/tfconfigimpcupom.h"

#include "platform/ini_file.h"
#include "platform/operation_error.h"
#include "platform/terminal_config.h"
#include "printers/test_page.h"
#include "printers/ui/receipt_printer_factory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>

namespace printers {

using platform::MessageIcon;

TFConfigImpCupom::TFConfigImpCupom(platform::MessageService& messages, platform::InstallRoot root,
                                   data::DataModule& local, QWidget* parent)
    : ScreenShell(messages, parent), m_root(std::move(root)), m_local(local)
{
    setTitle(QStringLiteral("IMPRESSORA DE CUPOM"));
    m_kind = new QComboBox;
    m_kind->setObjectName(QStringLiteral("cbTipo"));
    // The item order must match ReceiptPrinterKind, since shown() and showSettings convert
    // directly between the index and the kind.
    m_kind->addItems({QStringLiteral("Impressora do sistema"),
                      QStringLiteral("ESC/POS no dispositivo (ex.: /dev/usb/lp0)"),
                      QStringLiteral("ESC/POS em rede (endereço e porta)")});
    m_device = new QLineEdit;
    m_device->setObjectName(QStringLiteral("edDispositivo"));
    m_device->setPlaceholderText(QStringLiteral("/dev/usb/lp0"));
    m_host = new QLineEdit;
    m_host->setObjectName(QStringLiteral("edEndereco"));
    m_host->setPlaceholderText(QStringLiteral("192.168.0.50"));
    m_port = new QSpinBox;
    m_port->setObjectName(QStringLiteral("edPorta"));
    // The spin box clamps its value, so a stored port of 0 shows as 1 and the screen then reports
    // unsaved changes.
    m_port->setRange(1, 65535);
    m_codePage = new QComboBox;
    m_codePage->setObjectName(QStringLiteral("cbPaginaCodigo"));
    m_codePage->addItems({QStringLiteral("PC860 (Português)"), QStringLiteral("WPC1252 (Windows Latin 1)")});
    m_drawer = new QCheckBox(QStringLiteral("Abrir a gaveta após venda em dinheiro"));
    m_drawer->setObjectName(QStringLiteral("cbGaveta"));
    m_status = new QCheckBox(QStringLiteral("Consultar a impressora antes de imprimir (sem papel, offline)"));
    m_status->setObjectName(QStringLiteral("cbConsultaStatus"));

    auto* grid = new QGridLayout;
    int row = 0;
    // Each call puts a label and its field on a new row; the two check boxes below take column 1
    // with no label.
    const auto add = [&](const QString& caption, QWidget* field) {
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(field, row++, 1);
    };
    add(QStringLiteral("Tipo de impressora:"), m_kind);
    add(QStringLiteral("Dispositivo:"), m_device);
    add(QStringLiteral("Endereço (IP ou nome):"), m_host);
    add(QStringLiteral("Porta:"), m_port);
    add(QStringLiteral("Página de código:"), m_codePage);
    grid->addWidget(m_drawer, row++, 1);
    grid->addWidget(m_status, row++, 1);
    body()->addLayout(grid);
    body()->addWidget(new QLabel(
        QStringLiteral("Se os acentos saírem trocados na página de teste, escolha a outra página de código.")));
    body()->addStretch();

    buttonRow()->addStretch();
    addButton(QStringLiteral("Imprimir página de teste"), "btPaginaTeste", [this] { printTestPage(); });
    addButton(QStringLiteral("Salvar"), "btSalvar", [this] { save(); });

    // Connected before showSettings, so any later change of kind updates which fields are enabled.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] { enableFields(); });
    m_saved = readReceiptPrinterSettings(m_root);
    showSettings(m_saved);
}

ReceiptPrinterSettings TFConfigImpCupom::shown() const
{
    ReceiptPrinterSettings s;
    s.kind = ReceiptPrinterKind(m_kind->currentIndex());
    // Text is trimmed here as the reader trims it, so stray spaces alone do not count as an
    // unsaved change.
    s.device = m_device->text().trimmed();
    s.host = m_host->text().trimmed();
    s.port = m_port->value();
    // Index 1 is WPC1252; any other index maps to PC860, matching the reader's fallback.
    s.codePage = m_codePage->currentIndex() == 1 ? CodePage::Wpc1252 : CodePage::Pc860;
    s.openDrawer = m_drawer->isChecked();
    s.queryStatus = m_status->isChecked();
    return s;
}

void TFConfigImpCupom::showSettings(const ReceiptPrinterSettings& s)
{
    m_kind->setCurrentIndex(int(s.kind));
    m_device->setText(s.device);
    m_host->setText(s.host);
    m_port->setValue(s.port);
    m_codePage->setCurrentIndex(s.codePage == CodePage::Wpc1252 ? 1 : 0);
    m_drawer->setChecked(s.openDrawer);
    m_status->setChecked(s.queryStatus);
    // Called directly because setCurrentIndex emits no signal when the index does not change, for
    // example a System setting on a box already at 0.
    enableFields();
}

void TFConfigImpCupom::enableFields()
{
    const auto kind = ReceiptPrinterKind(m_kind->currentIndex());
    m_device->setEnabled(kind == ReceiptPrinterKind::Device);
    m_host->setEnabled(kind == ReceiptPrinterKind::Network);
    m_port->setEnabled(kind == ReceiptPrinterKind::Network);
    // Code page, drawer and status matter only for ESC/POS; disabled fields keep their values and
    // are still saved.
    for (QWidget* w : std::initializer_list<QWidget*>{m_codePage, m_drawer, m_status})
        w->setEnabled(kind != ReceiptPrinterKind::System);
}

void TFConfigImpCupom::save()
{
    const ReceiptPrinterSettings settings = shown();
    // Invalid settings throw here, before anything is written, and m_saved changes only after the
    // write returns.
    checkReceiptPrinterSettings(settings);
    platform::changeConfigZoz(m_root, [&](platform::IniFile& ini) { writeReceiptPrinterSettings(ini, settings); });
    m_saved = settings;
    messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Gravação efetuada com sucesso!"));
}

void TFConfigImpCupom::printTestPage()
{
    // Uses the settings as shown, so a set-up can be tried before it is saved.
    const ReceiptPrinterSettings settings = shown();
    checkReceiptPrinterSettings(settings);
    const QString pdf = m_root.entry(QStringLiteral("tmp/PaginaTesteCupom.pdf"));
    PrintOutcome output = PrintOutcome::Printed;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor even when print throws, and the printer made below is a
        // temporary destroyed as soon as print returns.
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        // The drawer opens too when the option is on, so the whole set-up is tried at once.
        output = receiptPrinterFor(settings, m_local, this, pdf)->print(receiptTestPage(settings), true);
    }
    // Both outcomes end in an information message; errors from the check or from print leave this
    // method as OperationError.
    if (output == PrintOutcome::SavedAsPdf)
        messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                        QStringLiteral("Nenhuma impressora instalada. Página de teste salva em:\r\n") + pdf);
    else
        messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                        QStringLiteral("Página de teste enviada para a impressora de cupom."));
}

} // namespace printers
