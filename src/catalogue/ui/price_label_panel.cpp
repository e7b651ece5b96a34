/*
 * A group box with an editable grid over a PriceLabelList. reload() copies the list's items into
 * grid rows and keeps each row's item key in m_keys. The Count column is the only editable one,
 * and a changed count is written back to the list through its row's key. Delete removes the
 * current row's item and add() appends a product. Each list call runs inside
 * forms::runScreenAction, and the grid is rebuilt from the list afterwards, so the list, not the
 * grid, holds the rows.
 */
#include "catalogue/ui/price_label_panel.h"

#include "core/ptbr.h"
#include "forms/grid_columns.h"
#include "forms/screen_action.h"
#include "platform/message_service.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace catalogue {

namespace {

// Grid column indexes in display order; ColumnCount sizes the table.
enum Column { Code, Barcode, Name, Unit, Price, Count, ColumnCount };

QTableWidgetItem* readOnly(const QString& text, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* item = new QTableWidgetItem(text);
    // Clears the editable flag, so AllEditTriggers can only open cells built without it, which are
    // the Count cells.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

} // namespace

PriceLabelPanel::PriceLabelPanel(PriceLabelList& list, platform::MessageService& messages, QWidget* parent)
    : QGroupBox(QStringLiteral("ITENS SELECIONADOS PARA IMPRESSÃO DA ETIQUETA"), parent), m_list(list),
      m_messages(messages)
{
    setObjectName(QStringLiteral("pnlEtiquetas"));
    m_grid = new QTableWidget(0, ColumnCount);
    m_grid->setObjectName(QStringLiteral("dbgEtiquetas"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Código de Barras"),
                                       QStringLiteral("Nome do Produto"), QStringLiteral("Unid."),
                                       QStringLiteral("Valor de Venda"), QStringLiteral("Qtde. de Etiquetas")});
    forms::setUpRowGrid(m_grid);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any trigger, typing included, starts editing a Count cell.
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Stretch);
    // The grid is held between four and six default rows high.
    m_grid->setMinimumHeight(m_grid->verticalHeader()->defaultSectionSize() * 4);
    m_grid->setMaximumHeight(m_grid->verticalHeader()->defaultSectionSize() * 6);
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // m_filling skips the itemChanged signals raised by setItem while reload fills the grid,
        // so filling never writes counts back to the list.
        if (!m_filling && item->column() == Count)
            countTyped(item->row());
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_grid);
}

void PriceLabelPanel::reload()
{
    forms::runScreenAction(m_messages, [this] {
        const QList<LabelListItem> items = m_list.items();
        m_filling = true;
        // Rebuilt together with the rows, so that m_keys[r] is the list key of grid row r.
        m_keys.clear();
        m_grid->setRowCount(int(items.size()));
        for (int r = 0; r < items.size(); ++r) {
            const LabelListItem& it = items[r];
            m_keys.append(it.key);
            m_grid->setItem(r, Code, readOnly(QString::number(it.product.code), Qt::AlignRight));
            m_grid->setItem(r, Barcode, readOnly(it.product.barcode));
            m_grid->setItem(r, Name, readOnly(it.product.name));
            m_grid->setItem(r, Unit, readOnly(it.product.unit));
            m_grid->setItem(r, Price, readOnly(core::ptbr::money(it.product.price), Qt::AlignRight));
            // A missing count shows as an empty cell.
            auto* count = new QTableWidgetItem(it.count ? QString::number(*it.count) : QString());
            count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, Count, count);
        }
        m_filling = false;
    });
}

void PriceLabelPanel::add(const LabelProduct& product)
{
    if (forms::runScreenAction(m_messages, [&] { m_list.add(product); })) {
        reload();
        // Moves to the Count cell of the last row, ready for the number of labels to be typed.
        m_grid->setCurrentCell(m_grid->rowCount() - 1, Count);
    }
}

void PriceLabelPanel::countTyped(int row)
{
    // Empty text means no count and is accepted; otherwise the text must parse as an integer of 0
    // or more. For example, "3" saves 3 and "" saves nullopt, while "-1" or "2a" shows the error
    // and reload puts back the stored value.
    const QString text = m_grid->item(row, Count)->text().trimmed();
    bool ok = text.isEmpty();
    const int count = ok ? 0 : text.toInt(&ok);
    if (!ok || count < 0) {
        m_messages.show(platform::MessageIcon::Error, QStringLiteral("Erro"),
                        QStringLiteral("Informe um número inteiro de etiquetas!"));
        reload();
        return;
    }
    forms::runScreenAction(m_messages, [&] {
        m_list.setCount(m_keys.at(row), text.isEmpty() ? std::nullopt : std::optional<int>(count));
    });
}

void PriceLabelPanel::removeCurrent()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_keys.size())
        return;
    // Reloads and moves the cursor only when runScreenAction returns true.
    if (forms::runScreenAction(m_messages, [&] { m_list.remove(m_keys.at(row)); })) {
        reload();
        // Stays on the same row, or moves to the new last row when the last one was removed; with
        // no rows left this gives row -1.
        m_grid->setCurrentCell(qMin(row, m_grid->rowCount() - 1), Count);
    }
}

// Delete and Insert are handled on the grid itself; all other keys pass on to QGroupBox.
bool PriceLabelPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) { // a cell being edited takes its keys itself
            removeCurrent();
            return true;
        }
        if (key == Qt::Key_Insert)
            return true; // the list grows only by "Adicionar"
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace catalogue
