/*
 * Builds the search-mode picker as a three-row list with nothing selected; "Confirmar" records the
 * selected row, or no choice, and closes the dialog as accepted.
 */
#include "pos/ui/tfalteracampoprocura.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace pos {

TFAlteraCampoProcura::TFAlteraCampoProcura(platform::MessageService& messages, QWidget* parent)
    : ScreenShell(messages, parent)
{
    setTitle(QStringLiteral("LOCALIZAÇÃO RÁPIDA DE ITEM"));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("lbCampos"));
    m_list->addItems({QStringLiteral("0 - Por Código de Barras"), QStringLiteral("1 - Por Código de Cadastro"),
                      QStringLiteral("2 - Nome do Produto")});
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
    body()->addWidget(m_list);
    buttonRow()->addStretch();
    addButton(QStringLiteral("Confirmar"), "btConfirmar", [this] {
        // Qt keeps a current row apart from the selection, so an empty selection counts as no
        // choice even when some row is current.
        const int row = m_list->selectedItems().isEmpty() ? -1 : m_list->currentRow();
        m_choice = row >= 0 ? std::optional<int>(row) : std::nullopt;
        accept();
    });
}

} // namespace pos
