#pragma once

#include "forms/screen_shell.h"

#include <functional>

class QLineEdit;

namespace maintenance {

// The restore screen: the backup to restore, chosen with "Selecionar";
// "Restaurar" asks before replacing the database and opens the progress screen.
class TFRestore final : public forms::ScreenShell {
    Q_OBJECT
public:
    // chooseBackup returns the file chosen, empty when none; startRestore opens the progress screen.
    TFRestore(platform::MessageService& messages, std::function<QString()> chooseBackup,
              std::function<void(const QString& backupFile)> startRestore, QWidget* parent = nullptr);

    void select();
    void restore();

    QLineEdit* backupEdit() const { return m_backup; }

private:
    std::function<QString()> m_chooseBackup;
    std::function<void(const QString&)> m_startRestore;
    QLineEdit* m_backup;
};

} // namespace maintenance
