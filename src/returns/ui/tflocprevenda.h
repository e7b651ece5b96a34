#pragma once

#include "forms/search_screen.h"

class QComboBox;
class QPushButton;

namespace returns {

// "LOCALIZAR PRÉ-VENDA": the pre-sale rows (PREVENDA) by number, customer,
// user, sale number or date, open, closed or all. "Selecionar" hands back
// the chosen row; opened by the sale screen ("Vendas") it also offers the
// pre-sale screen ("Adicionar Item na Pré-Venda").
class TFLocPreVenda final : public forms::SearchScreen {
    Q_OBJECT
public:
    // rows: a dataset of PREVENDA, owned by the screen; openPreSales opens
    // the pre-sale screen.
    TFLocPreVenda(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> rows,
                  std::function<void(QWidget*)> openPreSales, QWidget* parent = nullptr);

    void setCaller(const QString& callerTag);
    // NRPREVENDA of the row "Selecionar" chose.
    std::optional<qint32> chosenPreSale() const;

protected:
    bool prepareStatement(const data::SearchCriteria* criteria, data::SearchStatement& statement) override;

private:
    QComboBox* m_state;
    QPushButton* m_addItems;
    std::optional<qint32> m_chosen;
};

} // namespace returns
