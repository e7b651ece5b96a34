#pragma once

#include "data/dataset.h"
#include "forms/screen_shell.h"
#include "reports/ui/report_screen_context.h"

#include <memory>

class QButtonGroup;

namespace reports {

// "RELATÓRIOS COMPLEMENTARES": the products in a stock situation, or the
// best sellers, printed in their A4 reports.
class TFRelatProdOutros final : public forms::ScreenShell {
    Q_OBJECT
public:
    TFRelatProdOutros(ReportScreenContext context, QWidget* parent = nullptr);

    QButtonGroup* choices() const { return m_choices; }
    data::Dataset& products() const { return *m_products; }

    void print();

private:
    ReportScreenContext m_context;
    std::unique_ptr<data::Dataset> m_products;
    QButtonGroup* m_choices;
};

} // namespace reports
