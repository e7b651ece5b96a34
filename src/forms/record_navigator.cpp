/*
 * Creates four buttons, each bound to one Dataset move member. Every click runs its move inside
 * runScreenAction. enableOnRow turns all four on or off together, from one test of the dataset's
 * position and the caller's permission.
 */
#include "forms/record_navigator.h"

#include "data/dataset.h"
#include "forms/screen_action.h"

#include <QPushButton>

#include <tuple>

namespace forms {

RecordNavigator::RecordNavigator(data::Dataset& rows, platform::MessageService& messages, QObject* parent)
    : QObject(parent), m_rows(rows)
{
    // Each entry holds the caption, the object name and the Dataset member the button calls. The
    // bool the move returns is ignored.
    const std::tuple<const char*, const char*, bool (data::Dataset::*)()> moves[] = {
        {"|<", "btPrimeiro", &data::Dataset::first},
        {"<", "btAnterior", &data::Dataset::prior},
        {">", "btProximo", &data::Dataset::next},
        {">|", "btUltimo", &data::Dataset::last},
    };
    for (const auto& [text, objectName, move] : moves) {
        auto* b = new QPushButton(QString::fromLatin1(text));
        b->setObjectName(QString::fromLatin1(objectName));
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(">|")) + 24);
        connect(b, &QPushButton::clicked, this,
                [this, &messages, step = move] { runScreenAction(messages, [this, step] { (m_rows.*step)(); }); });
        m_buttons << b;
    }
}

void RecordNavigator::enableOnRow(bool allowed)
{
    // Needs an open dataset, a current row index of 0 or more and at least one fetched row. Any
    // failing test disables all four, whatever allowed says.
    const bool onRow = m_rows.isOpen() && m_rows.currentRow() >= 0 && m_rows.fetchedCount() > 0;
    for (QPushButton* b : m_buttons)
        b->setEnabled(allowed && onRow);
}

} // namespace forms
