#pragma once

#include "forms/screen_shell.h"

#include <QDate>

#include <functional>

class QFileSystemModel;
class QLineEdit;
class QTreeView;

namespace maintenance {

// The backup screen: a destination folder, a file name (today as yyyymmdd by
// default) and the destination it makes. "Copiar Base de Dados" asks before
// overwriting a backup of the same name and opens the progress screen.
class TFBackup final : public forms::ScreenShell {
    Q_OBJECT
public:
    // startBackup opens the progress screen for the destination file and the name typed.
    TFBackup(platform::MessageService& messages, const QString& backupsFolder, const QDate& today,
             std::function<void(const QString& destination, const QString& name)> startBackup,
             QWidget* parent = nullptr);

    void setFolder(const QString& folder);
    void copy();

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* destinationEdit() const { return m_destination; }

private:
    void showDestination();

    std::function<void(const QString&, const QString&)> m_startBackup;
    QFileSystemModel* m_folders;
    QTreeView* m_folderList;
    QLineEdit* m_name;
    QLineEdit* m_destination;
    QString m_folder;
};

} // namespace maintenance
