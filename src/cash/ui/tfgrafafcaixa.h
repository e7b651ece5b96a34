#pragma once

#include "cash/ui/tflocafcaixagraf.h"
#include "forms/screen_shell.h"
#include "reports/ui/chart_output.h"

#include <functional>
#include <optional>

class QChart;
class QChartView;

namespace data {
class Connection;
}

namespace cash {

// "GRÁFICO DO FECHAMENTO DO CAIXA": the final balance of each shift a search
// found, one point per shift at its closing date. "Selecionar Data" opens
// the search; the chart can be printed and saved as a PNG image.
class TFGrafAFCaixa final : public forms::ScreenShell {
    Q_OBJECT
public:
    // Opens the chart search and answers with its last search (nothing when
    // none ran).
    using ShiftPicker = std::function<std::optional<ShiftSelection>(QWidget* parent)>;

    TFGrafAFCaixa(platform::MessageService& messages, data::Connection& server, ShiftPicker pickShifts,
                  reports::ChartOutput output = reports::ChartOutput(), QWidget* parent = nullptr);

    QChartView* chartView() const { return m_view; }
    QChart* chart() const;
    // Draws the shifts selected.
    void showShifts(const ShiftSelection& selection);

private:
    data::Connection& m_server;
    ShiftPicker m_pickShifts;
    reports::ChartOutput m_output;
    QChartView* m_view;
};

} // namespace cash
