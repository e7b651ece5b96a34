#pragma once

#include <QDialog>

class QFileSystemModel;
class QListView;
class QStatusBar;
class QTreeView;

namespace maintenance {

// The chooser of the backup to restore: a folder list "Diretório", the
// folder's backups ("*.fbk") in "Conteúdo", and the chosen file's date in
// the status bar.
class BackupChooser final : public QDialog {
    Q_OBJECT
public:
    BackupChooser(const QString& folder, QWidget* parent = nullptr);

    void setFolder(const QString& folder);
    // Clicking a file: its full path is chosen and its date shown.
    void choose(const QString& file);
    QString chosen() const { return m_chosen; }

    QListView* fileList() const { return m_files; }
    QStatusBar* statusBar() const { return m_status; }

private:
    QFileSystemModel* m_folderModel;
    QFileSystemModel* m_fileModel;
    QTreeView* m_folders;
    QListView* m_files;
    QStatusBar* m_status;
    QString m_chosen;
};

} // namespace maintenance
