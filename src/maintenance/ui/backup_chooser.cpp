/*
 * A dialog for picking a .fbk backup. A folder tree drives a file list. Clicking or confirming a
 * file stores its absolute path and shows its modification time in the status bar. setFolder keeps
 * the list and the tree on the same folder whichever side changes it. Ok accepts only once a file
 * has been chosen.
 */
#include "maintenance/ui/backup_chooser.h"

#include "core/ptbr.h"
#include "maintenance/ui/folder_tree.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeView>

namespace maintenance {

BackupChooser::BackupChooser(const QString& folder, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("RESTAURAR CÓPIA DE SEGURANÇA DA BASE"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Diretório")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Conteúdo")), 0, 1);

    const FolderTree folders = makeFolderTree(this);
    m_folderModel = folders.model;
    m_folders = folders.view;
    m_folders->setObjectName(QStringLiteral("dlbDiretorio"));
    m_folders->setMinimumSize(320, 320);
    grid->addWidget(m_folders, 1, 0);

    m_fileModel = new QFileSystemModel(this);
    // Only files are listed, and with name-filter disabling off, names that do not match are
    // hidden rather than greyed out.
    m_fileModel->setFilter(QDir::Files);
    m_fileModel->setNameFilters({QStringLiteral("*.fbk")});
    m_fileModel->setNameFilterDisables(false);
    m_files = new QListView;
    m_files->setObjectName(QStringLiteral("flbConteudo"));
    m_files->setModel(m_fileModel);
    m_files->setMinimumSize(320, 320);
    grid->addWidget(m_files, 1, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Ok"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    grid->addWidget(buttons, 2, 0, 1, 2);
    m_status = new QStatusBar;
    m_status->setSizeGripEnabled(false);
    grid->addWidget(m_status, 3, 0, 1, 2);

    connect(m_folders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { setFolder(m_folderModel->filePath(index)); });
    connect(m_files, &QListView::clicked, this,
            [this](const QModelIndex& index) { choose(m_fileModel->filePath(index)); });
    // Ok first takes the list's current item, so a keyboard selection counts as well as a click.
    // With no chosen file, the dialog stays open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        const QModelIndex current = m_files->currentIndex();
        if (current.isValid())
            choose(m_fileModel->filePath(current));
        if (!m_chosen.isEmpty())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setFolder(folder);
}

void BackupChooser::setFolder(const QString& folder)
{
    // setRootPath starts watching the folder and returns its index, which becomes the list's root.
    m_files->setRootIndex(m_fileModel->setRootPath(folder));
    const QModelIndex index = m_folderModel->index(folder);
    // The tree is moved only when its current item differs, so setting it through currentChanged
    // does not loop. An unknown folder leaves the tree as it is.
    if (index.isValid() && m_folders->currentIndex() != index) {
        m_folders->setCurrentIndex(index);
        m_folders->scrollTo(index);
    }
}

void BackupChooser::choose(const QString& file)
{
    const QFileInfo info(file);
    // Folders and paths that no longer exist are ignored, and the previous choice is kept.
    if (!info.isFile())
        return;
    m_chosen = info.absoluteFilePath();
    m_status->showMessage(QStringLiteral(" Arquivo criado em: ") + core::ptbr::dateTime(info.lastModified()));
}

} // namespace maintenance
