/*
 * Builds the restore screen: a read-only field with the chosen backup path, and buttons to select,
 * restore and leave. Both the choice and the restore come from callbacks: chooseBackup supplies a
 * path and startRestore runs the restore. restore first requires a chosen file, then a
 * confirmation that current records will be replaced and that no client is connected.
 */
#include "maintenance/ui/tfrestore.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace maintenance {

TFRestore::TFRestore(platform::MessageService& messages, std::function<QString()> chooseBackup,
                     std::function<void(const QString&)> startRestore, QWidget* parent)
    : ScreenShell(messages, parent), m_chooseBackup(std::move(chooseBackup)), m_startRestore(std::move(startRestore))
{
    setTitle(QStringLiteral("RESTAURAÇÃO DA BASE DE DADOS"));
    auto* box = new QGroupBox(QStringLiteral("Cópia a Ser Restaurada"));
    auto* boxLayout = new QVBoxLayout(box);
    m_backup = new QLineEdit;
    m_backup->setObjectName(QStringLiteral("edArquivo"));
    // Read-only, so its text only ever comes from select.
    m_backup->setReadOnly(true);
    m_backup->setMinimumWidth(560);
    boxLayout->addWidget(m_backup);
    body()->addWidget(box);
    buttonRow()->addStretch();
    addButton(QStringLiteral("Selecionar"), "btSelecionar", [this] { select(); });
    addButton(QStringLiteral("Restaurar"), "btRestaurar", [this] { restore(); });
    addButton(QStringLiteral("Sair"), "btSair", [this] { accept(); });
    fitToScreen();
}

void TFRestore::select()
{
    const QString chosen = m_chooseBackup();
    // An empty result means nothing was chosen, so any earlier choice is kept.
    if (!chosen.isEmpty())
        m_backup->setText(chosen);
}

void TFRestore::restore()
{
    // Without a chosen file an error is shown and nothing runs.
    if (m_backup->text().isEmpty()) {
        messages().show(platform::MessageIcon::Error, QStringLiteral("Erro"),
                        QStringLiteral("Selecione um arquivo!!!"));
        return;
    }
    // The default button is Yes; declining returns without any message.
    if (!messages().ask(
            platform::MessageIcon::Warning, QStringLiteral("Atenção"),
            QStringLiteral("Os registros atuais do Banco de Dados serão substituídos pelos registros do "
                           "arquivo selecionado.\rAntes de prosseguir, certifique-se de que nenhuma máquina "
                           "cliente esteja conectada ao banco!\rDeseja prosseguir?"),
            platform::DefaultButton::Yes))
        return;
    m_startRestore(m_backup->text());
}

} // namespace maintenance
