#pragma once

#include "catalogue/sales_by_day.h"
#include "forms/screen_shell.h"
#include "reports/ui/chart_output.h"
#include "stock/price_adjustment.h"

#include <QDate>

#include <functional>
#include <optional>

class QBarSeries;
class QChart;
class QChartView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace data {
class Connection;
}

namespace stock {
class ProductChoiceList;
}

namespace catalogue {

// "GRÁFICO DO CONTROLE DE ESTOQUE": the quantity of one product sold on each
// day of a period, one bar per day with the day and the total under it.
// The product is found by its barcode or name as they are typed. The chart
// can be printed and saved as a PNG image; six check boxes choose what it shows.
class TFGrafCEst final : public forms::ScreenShell {
    Q_OBJECT
public:
    using ProductFinder = std::function<QList<stock::ProductChoice>(stock::PriceAdjustment::Lookup, const QString&)>;
    using Today = std::function<QDate()>;

    TFGrafCEst(platform::MessageService& messages, data::Connection& server, ProductFinder findProducts,
               reports::ChartOutput output = reports::ChartOutput(), Today today = {}, QWidget* parent = nullptr);

    QChartView* chartView() const { return m_view; }
    QChart* chart() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void productTyped(QLineEdit* box, stock::PriceAdjustment::Lookup lookup);
    void productLeft();
    void analyse();
    void showOptions();
    QCheckBox* option(const QString& text, const char* objectName, bool checked);

    data::Connection& m_server;
    ProductFinder m_findProducts;
    reports::ChartOutput m_output;
    Today m_today;
    std::optional<ChartProduct> m_product;
    QList<stock::ProductChoice> m_choices;

    QLineEdit* m_barcode;
    QLineEdit* m_name;
    QLineEdit* m_code;
    QLineEdit* m_unit;
    QLineEdit* m_stock;
    stock::ProductChoiceList* m_list;
    QLineEdit* m_from;
    QLineEdit* m_to;
    QCheckBox* m_barValues;
    QCheckBox* m_legend;
    QCheckBox* m_gridLines;
    QCheckBox* m_title;
    QCheckBox* m_animation;
    QCheckBox* m_valueAxis;
    QChartView* m_view;
    QProgressBar* m_progress;
    QLabel* m_status;
};

} // namespace catalogue
