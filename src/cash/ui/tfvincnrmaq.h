#pragma once

#include "forms/screen_shell.h"
#include "platform/computer_name.h"

#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QTableView;

namespace data {
class Dataset;
class DatasetModel;
} // namespace data
namespace forms {
class ScreenCatalog;
}

namespace cash {

class TerminalRegistry;
class TerminalSettings;

// The binding of this computer to a terminal number ("VINCULAÇÃO DE
// TERMINAIS"): the terminal numbers with the computer each is bound to.
class TFVincNrMAQ final : public forms::ScreenShell {
    Q_OBJECT
public:
    using NameReader = std::function<platform::ComputerName()>;

    // terminals: a dataset of NRMAQ, owned by the screen; helpFile: the help
    // text "Ajuda" shows.
    TFVincNrMAQ(platform::MessageService& messages, std::unique_ptr<data::Dataset> terminals,
                TerminalRegistry& registry, TerminalSettings& terminal, const forms::ScreenCatalog& screens,
                QString helpFile, NameReader readName = &platform::readComputerName, QWidget* parent = nullptr);
    ~TFVincNrMAQ() override;

    QLineEdit* computerName() const { return m_computer; }
    QTableView* grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void bind();
    void registerTerminals();
    void showHelp();
    void reload(const QVariant& code);

    std::unique_ptr<data::Dataset> m_terminals;
    TerminalRegistry& m_registry;
    TerminalSettings& m_terminal;
    const forms::ScreenCatalog& m_screens;
    QString m_helpFile;
    NameReader m_readName;
    data::DatasetModel* m_model;
    QLineEdit* m_computer;
    QTableView* m_grid;
};

} // namespace cash
