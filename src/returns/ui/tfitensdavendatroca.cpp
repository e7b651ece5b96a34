/*
 * Lists the items of the earlier sale in a read-only twelve-column grid with single-row selection.
 * It hands back either a barcode or a row index. Enter always yields the selected row's barcode. A
 * double click yields the barcode too, unless the row has none, in which case it yields the row
 * index. The arrow keys move the selection with clamping, and the dialog closes with accept() once
 * a choice is made.
 */
#include "returns/ui/tfitensdavendatroca.h"

#include "core/ptbr.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace returns {

namespace {

// Numeric columns are right-aligned, everything else keeps the default alignment.
QTableWidgetItem* cell(const QString& text, bool number = false)
{
    auto* item = new QTableWidgetItem(text);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

TFItensDaVendaTroca::TFItensDaVendaTroca(const QList<SoldItem>& items, QWidget* parent)
    : QDialog(parent), m_items(items), m_grid(new QTableWidget(int(items.size()), 12))
{
    setObjectName(QStringLiteral("FItensDaVendaTroca"));
    setWindowTitle(QStringLiteral("ITENS DA VENDA"));
    m_grid->setObjectName(QStringLiteral("grdItens"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Nº da Venda"), QStringLiteral("Cód. Barras"), QStringLiteral("Nome do Produto"),
         QStringLiteral("UN"), QStringLiteral("Qtd."), QStringLiteral("Preço de Venda (R$)"),
         QStringLiteral("Sub Total (R$)"), QStringLiteral("Desc (%)"), QStringLiteral("Desc (R$)"),
         QStringLiteral("Total Cobrado (R$)"), QStringLiteral("Devoluções"), QStringLiteral("Data")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setVisible(false);
    using core::ptbr::money;
    using core::ptbr::quantity;
    // Rows follow items one to one, so a row index is also an index into m_items.
    for (int r = 0; r < items.size(); ++r) {
        const SoldItem& i = items.at(r);
        const QStringList texts{QString::number(i.sale),
                                i.barcode,
                                i.name,
                                i.unit,
                                quantity(i.quantity),
                                money(i.price),
                                money(i.subtotal),
                                money(i.discountPercent),
                                money(i.totalDiscount),
                                money(i.charged),
                                quantity(i.exchanged),
                                core::ptbr::date(i.date)};
        // Columns 4 to 10, from "Qtd." to "Devoluções", are right-aligned. The sale number in
        // column 0 and the date in column 11 are not.
        for (int c = 0; c < texts.size(); ++c)
            m_grid->setItem(r, c, cell(texts[c], c >= 4 && c <= 10));
    }
    m_grid->resizeColumnsToContents();
    // The first row is pre-selected, so Enter with no navigation takes it.
    if (!items.isEmpty())
        m_grid->selectRow(0);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { choose(row, true); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    resize(1180, 320);
}

void TFItensDaVendaTroca::keyPressEvent(QKeyEvent* event)
{
    const int row = m_grid->currentRow();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose(row, false);
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        // Right and Down go to the next row, stopping at the last. Left and Up go to the previous
        // row, stopping at row 0.
        m_grid->selectRow(std::min(row + 1, m_grid->rowCount() - 1));
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        m_grid->selectRow(std::max(row - 1, 0));
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Rows out of range, such as -1 when nothing is current, are ignored and leave the dialog open.
void TFItensDaVendaTroca::choose(int row, bool byDoubleClick)
{
    if (row < 0 || row >= m_items.size())
        return;
    // Only a double click on a row without a barcode sets m_row. Enter on such a row sets
    // m_barcode to the empty barcode.
    if (byDoubleClick && m_items.at(row).barcode.isEmpty())
        m_row = row;
    else
        m_barcode = m_items.at(row).barcode;
    accept();
}

} // namespace returns
