#pragma once

#include "forms/search_outputs.h"
#include "stock/price_history_search.h"

#include <QDate>

#include <functional>

class QAction;

namespace stock {

// "RELATÓRIO DE REAJUSTE DE PREÇOS DE PRODUTOS": the price history
// (HISTPROD) by the adjustment's code, the product's code, barcode or name,
// or a period of adjustment dates ending no later than today; a pop-up
// menu on the grid shows every adjustment of the row's product or of its
// day; "Imprimir" prints the rows shown (pprHistProd).
class TFLocHistProd final : public forms::SearchScreen {
    Q_OBJECT
public:
    // history: a dataset of HISTPROD, owned by the screen.
    TFLocHistProd(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> history,
                  std::function<QDate()> today, forms::SearchOutputs outputs = {}, QWidget* parent = nullptr);

    static const QString ReportTag;

    QAction* ofProductEntry() const { return m_ofProduct; }
    QAction* ofDayEntry() const { return m_ofDay; }

protected:
    std::optional<data::SearchProblem> checkCriteria(const data::SearchCriteria& criteria) const override;
    bool prepareStatement(const data::SearchCriteria* criteria, data::SearchStatement& statement) override;
    void printReport(int choice) override;

private:
    enum class Scope { Product, Day };
    void showAdjustmentsOf(Scope scope);

    PriceHistorySearch m_search;
    std::function<QDate()> m_today;
    forms::SearchOutputs m_outputs;
    QAction* m_ofProduct;
    QAction* m_ofDay;
};

} // namespace stock
