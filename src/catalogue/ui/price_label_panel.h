#pragma once

#include "catalogue/price_label_list.h"

#include <QGroupBox>

class QTableWidget;

namespace platform {
class MessageService;
}

namespace catalogue {

// "ITENS SELECIONADOS PARA IMPRESSÃO DA ETIQUETA": the terminal's label list
// under the product search. The label count is typed in its column and
// saved as the cell is left; Delete removes the row under the cursor.
class PriceLabelPanel final : public QGroupBox {
    Q_OBJECT
public:
    PriceLabelPanel(PriceLabelList& list, platform::MessageService& messages, QWidget* parent = nullptr);

    QTableWidget* grid() const { return m_grid; }
    // Reads the list again (after the label screen changed its counts).
    void reload();
    void add(const LabelProduct& product);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void countTyped(int row);
    void removeCurrent();

    PriceLabelList& m_list;
    platform::MessageService& m_messages;
    QTableWidget* m_grid;
    QList<qint64> m_keys; // by grid row
    bool m_filling = false;
};

} // namespace catalogue
