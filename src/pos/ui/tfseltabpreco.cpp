/*
 * Offers three price tables with the first preselected, and "Ok" accepts. chosen maps the current
 * row to a PriceTable: row 1 gives II and row 2 gives III. Any other row gives I, including -1
 * when nothing is selected.
 */
#include "pos/ui/tfseltabpreco.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

TFSelTabPreco::TFSelTabPreco(platform::MessageService& messages, QWidget* parent) : ScreenShell(messages, parent)
{
    setTitle(QStringLiteral("SELECIONE A TABELA DE PREÇOS"));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("lbTabelas"));
    m_list->addItems(
        {QStringLiteral("0 - Tabela I"), QStringLiteral("1 - Tabela II"), QStringLiteral("2 - Tabela III")});
    m_list->setCurrentRow(0);
    body()->addWidget(m_list);
    buttonRow()->addStretch();
    addButton(QStringLiteral("Ok"), "btOk", [this] { accept(); });
}

PriceTable TFSelTabPreco::chosen() const
{
    switch (m_list->currentRow()) {
    case 1:
        return PriceTable::II;
    case 2:
        return PriceTable::III;
    default:
        return PriceTable::I;
    }
}

} // namespace pos
