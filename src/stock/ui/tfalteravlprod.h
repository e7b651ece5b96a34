#pragma once

#include "data/dataset.h"
#include "forms/screen_services.h"
#include "forms/screen_shell.h"
#include "stock/price_adjustment.h"
#include "stock/price_history_search.h"

#include <array>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QTableWidget;
class QWidget;

namespace data {
class DatasetModel;
}
namespace forms {
class FrozenColumns;
}

namespace stock {

class ProductChoiceList;

// "REAJUSTE INDIVIDUAL DE PREÇOS": one product at a time, found by its
// barcode or name as they are typed; its current costs and prices beside
// the new ones, which follow the price adjustment's rules as each is left,
// the rates of change, and the product's earlier adjustments with the
// values each replaced. "Confirmar" writes the adjustment through the price
// adjustment operation.
class TFAlteraVlProd final : public forms::ScreenShell {
    Q_OBJECT
public:
    // history: a dataset of HISTPROD, owned by the screen.
    TFAlteraVlProd(const forms::ScreenServices& services, PriceAdjustment& adjustment,
                   std::unique_ptr<data::Dataset> history, QWidget* parent = nullptr);
    ~TFAlteraVlProd() override;

    data::Dataset& history() const { return *m_history; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A set of cost and price boxes (current or new).
    struct Boxes {
        QLineEdit* purchase = nullptr;
        std::array<QLineEdit*, TaxCount> taxPercent{};
        std::array<QLineEdit*, TaxCount> taxAmount{};
        QLineEdit* otherCosts = nullptr;
        QLineEdit* totalCost = nullptr;
        std::array<QLineEdit*, TableCount> price{};
        std::array<QLineEdit*, TableCount> profit{};
        std::array<QLineEdit*, TableCount> percent{};
    };

    QWidget* costGroup(const QString& title, Boxes& boxes, const char* prefix, bool typed);
    QWidget* saleGroup(const QString& title, Boxes& boxes, const char* prefix, bool typed);
    QWidget* ratesGroup();
    QWidget* historyArea();

    void startAdjustment();
    void cancelAdjustment();
    void confirm();
    void setAdjusting(bool adjusting);
    void clearEverything();

    void productTyped(QLineEdit* box, PriceAdjustment::Lookup lookup);
    void moveInList(int step);
    void productLeft(QLineEdit* box);
    void chooseListed(int row);
    void showProduct(const ProductPrices& product);

    void connectNewValues();
    void valueLeft(const std::function<ProfitQuestion()>& rule, QLineEdit* box);
    static void showValues(Boxes& boxes, const NewPriceValues& values);
    void showCurrentValues(const CostsAndPrices& values);
    void showNewValues();
    void showRates();
    void showPreviousValues();

    PriceAdjustment& m_adjustment;
    std::unique_ptr<data::Dataset> m_history;
    PriceHistorySearch m_search;
    PriceAdjustmentSheet m_sheet;
    std::optional<ProductPrices> m_product;
    QList<ProductChoice> m_choices;
    std::optional<qint64> m_pendingKey; // drawn by a confirmation that failed
    bool m_busy = false;                // a rule or a load is running

    QLineEdit* m_barcode;
    QLineEdit* m_name;
    QLabel* m_code;
    ProductChoiceList* m_list;
    Boxes m_currentBoxes;
    Boxes m_newBoxes;
    QWidget* m_newCosts;
    QWidget* m_newSales;
    QLabel* m_purchaseChange;
    QLabel* m_purchaseChangePercent;
    QLabel* m_costChange;
    QLabel* m_costChangePercent;
    QTableView* m_grid;
    data::DatasetModel* m_model;
    std::unique_ptr<forms::FrozenColumns> m_frozen;
    QSpinBox* m_fixed;
    QList<std::pair<QString, QLabel*>> m_previous; // "_ANT" column and its label
    QPushButton* m_start;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
};

} // namespace stock
