#pragma once

#include "cash/shift_history.h"
#include "forms/screen_shell.h"

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace data {
class Dataset;
}

namespace cash {

// The shifts a chart draws: what was searched and in which register.
struct ShiftSelection {
    ShiftQuery query;
    QString cashRegister;
};

// "LOCALIZAR ABERTURA/FECHAMENTO DO CAIXA": the closed shifts of one
// register in a period of opening or closing dates, or all of them, for the
// shift chart.
class TFLocAfCaixaGraf final : public forms::ScreenShell {
    Q_OBJECT
public:
    // shifts: a dataset of AFCAIXA, owned by the screen.
    TFLocAfCaixaGraf(platform::MessageService& messages, std::unique_ptr<data::Dataset> shifts,
                     const QStringList& cashRegisters, QWidget* parent = nullptr);
    ~TFLocAfCaixaGraf() override;

    // The last search that ran; nothing until one did.
    const std::optional<ShiftSelection>& selection() const { return m_selection; }
    data::Dataset& shifts() const { return *m_shifts; }
    QComboBox* registerName() const { return m_name; }
    QComboBox* searchField() const { return m_field; }
    QLineEdit* from() const { return m_from; }
    QLineEdit* to() const { return m_to; }

private:
    void search();
    void showAll();
    void list(const ShiftQuery& query);

    std::unique_ptr<data::Dataset> m_shifts;
    std::optional<ShiftSelection> m_selection;
    QComboBox* m_name;
    QComboBox* m_field;
    QLineEdit* m_from;
    QLineEdit* m_to;
    QTableView* m_grid;
    QLabel* m_countPanel;
};

} // namespace cash
