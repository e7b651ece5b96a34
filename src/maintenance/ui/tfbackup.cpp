/*
 * Builds the backup screen from a folder tree, a file name field and a read-only destination
 * field. Picking a folder or editing the name recomputes the destination with backupDestination,
 * from the current folder and the name after safeFileName. copy checks the name, asks before
 * replacing an existing file, and passes the destination and the name to the startBackup callback,
 * which does the actual copy.
 */
#include "maintenance/ui/tfbackup.h"

#include "maintenance/backup_names.h"
#include "maintenance/ui/folder_tree.h"
#include "platform/operation_error.h"
#include "platform/safe_file_name.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace maintenance {

TFBackup::TFBackup(platform::MessageService& messages, const QString& backupsFolder, const QDate& today,
                   std::function<void(const QString&, const QString&)> startBackup, QWidget* parent)
    : ScreenShell(messages, parent), m_startBackup(std::move(startBackup))
{
    setTitle(QStringLiteral("CÓPIA DE SEGURANÇA DA BASE DE DADOS (BACKUP)"));
    body()->addWidget(new QLabel(QStringLiteral("Selecione o destino do arquivo")));
    const FolderTree folders = makeFolderTree(this);
    m_folders = folders.model;
    m_folderList = folders.view;
    m_folderList->setObjectName(QStringLiteral("dlbDestino"));
    m_folderList->setMinimumSize(560, 300);
    body()->addWidget(m_folderList, 1);
    // Tree selection feeds setFolder, and setFolder in turn sets the tree's current index. Its
    // equality check keeps the two from calling each other in a loop.
    connect(m_folderList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { setFolder(m_folders->filePath(index)); });

    auto* form = new QFormLayout;
    m_name = new QLineEdit(defaultBackupName(today));
    m_name->setObjectName(QStringLiteral("edNomeArquivo"));
    m_destination = new QLineEdit;
    m_destination->setObjectName(QStringLiteral("edDestino"));
    m_destination->setReadOnly(true);
    form->addRow(QStringLiteral("Nome do arquivo"), m_name);
    form->addRow(QStringLiteral("Destino do arquivo"), m_destination);
    body()->addLayout(form);
    // Every edit of the name recomputes the shown destination.
    connect(m_name, &QLineEdit::textChanged, this, &TFBackup::showDestination);

    buttonRow()->addStretch();
    addButton(QStringLiteral("Copiar Base de Dados"), "btCopiar", [this] { copy(); });
    addButton(QStringLiteral("Fechar"), "btFechar", [this] { accept(); });

    // Runs last because showDestination reads both line edits, which must already exist.
    setFolder(backupsFolder);
    fitToScreen();
}

void TFBackup::setFolder(const QString& folder)
{
    m_folder = folder;
    const QModelIndex index = m_folders->index(folder);
    // A folder that is missing from the model, or already current, leaves the tree untouched.
    // m_folder still changes, so the destination follows the requested folder either way.
    if (index.isValid() && m_folderList->currentIndex() != index) {
        m_folderList->setCurrentIndex(index);
        m_folderList->scrollTo(index);
    }
    showDestination();
}

void TFBackup::showDestination()
{
    const QString name = platform::safeFileName(m_name->text());
    // An empty safe name clears the field instead of showing a path with no file name.
    m_destination->setText(name.isEmpty() ? QString() : backupDestination(m_folder, name));
}

void TFBackup::copy()
{
    const QString name = platform::safeFileName(m_name->text());
    // A name that safeFileName reduces to nothing stops here with an OperationError, and no backup
    // starts.
    if (name.isEmpty())
        throw platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("Informe o nome do arquivo!!!"));
    const QString destination = backupDestination(m_folder, name);
    // The question is asked only when the file already exists, with Yes as the default. Declining
    // shows the cancellation notice and starts nothing.
    if (QFileInfo::exists(destination) &&
        !messages().ask(
            platform::MessageIcon::Question, QStringLiteral("Confirmação"),
            QStringLiteral("Existe uma cópia da base com o mesmo nome do arquivo. Ao confirmar, tudo o que "
                           "estiver na cópia da base será reposto com os arquivos atuais. Deseja SOBREPOR a "
                           "cópia da base?"),
            platform::DefaultButton::Yes)) {
        messages().show(platform::MessageIcon::Information, QStringLiteral("Informação"),
                        QStringLiteral("Cópia cancelada!!!"));
        return;
    }
    // The callback receives both the full path and the name, because the report is named after the
    // name.
    m_startBackup(destination, name);
}

} // namespace maintenance
