#pragma once

#include "data/dataset.h"
#include "forms/search_outputs.h"
#include "forms/screen_shell.h"

#include <memory>

class QLabel;
class QStatusBar;
class QTableView;

namespace data {
class DatasetModel;
}

namespace finance {

// "DETALHES DA VENDA": the items of the sale a receivable came from, its
// number, payment form, seller, total and item count; "Imprimir" prints
// pprVendasCAR with the receivable's customer. A document that is no sale
// number shows no items.
class TFVerDetalhesCAR final : public forms::ScreenShell {
    Q_OBJECT
public:
    // sales: a dataset of VENDAS, owned by the screen; sale: the receivable's
    // NRDOC; customer: its NMCLI.
    TFVerDetalhesCAR(platform::MessageService& messages, std::unique_ptr<data::Dataset> sales, QString sale,
                     QString customer, forms::SearchOutputs outputs = {}, QWidget* parent = nullptr);
    ~TFVerDetalhesCAR() override;

    data::Dataset& items() const { return *m_sales; }
    QTableView* grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void print();

    std::unique_ptr<data::Dataset> m_sales;
    QString m_sale;
    QString m_customer;
    forms::SearchOutputs m_outputs;
    int m_itemCount = 0;

    QLabel* m_number;
    QLabel* m_payment;
    QLabel* m_seller;
    QLabel* m_total;
    QTableView* m_grid;
    data::DatasetModel* m_model;
    QStatusBar* m_status;
    QLabel* m_count;
};

} // namespace finance
