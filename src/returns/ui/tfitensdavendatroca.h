#pragma once

#include "returns/exchange.h"

#include <QDialog>

#include <optional>

class QTableWidget;

namespace returns {

// "ITENS DA VENDA": the items of the earlier sale, read-only. Enter (or a
// double click on a row with a barcode) hands back the row's barcode; a
// double click on a row without one chooses that row itself.
class TFItensDaVendaTroca final : public QDialog {
    Q_OBJECT
public:
    explicit TFItensDaVendaTroca(const QList<SoldItem>& items, QWidget* parent = nullptr);

    QTableWidget* grid() const { return m_grid; }
    // The barcode to put into the returned-item field.
    const std::optional<QString>& chosenBarcode() const { return m_barcode; }
    // The row chosen directly (an item without a barcode).
    const std::optional<int>& chosenRow() const { return m_row; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(int row, bool byDoubleClick);

    QList<SoldItem> m_items;
    QTableWidget* m_grid;
    std::optional<QString> m_barcode;
    std::optional<int> m_row;
};

} // namespace returns
