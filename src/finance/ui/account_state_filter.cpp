/*
 * Adds an account-state choice to a search screen's filter panel and narrows the search statement
 * by it. The constructor finds its widgets by object name, so the screen must already have
 * pnlFiltro with a grid layout, plus cbLocalizarPor and cbOpcaoFiltro. For search positions listed
 * in m_whole the state choice is disabled and ignored, and the filter option is forced to equals.
 * narrow rewrites select, count and source with the same added condition.
 */
#include "finance/ui/account_state_filter.h"

#include "forms/search_screen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace finance {

namespace {

// Index of the "equals" entry in cbOpcaoFiltro.
constexpr int EqualsOption = 0;

// The state each entry keeps; none for "2-Todas".
const QString StateOf[] = {QStringLiteral("ABERTA"), QStringLiteral("FECHADA"), QString()};

} // namespace

AccountStateFilter::AccountStateFilter(forms::SearchScreen& screen, QString stateColumn, QString keyColumn,
                                       QList<int> wholeColumns)
    : QObject(&screen), m_screen(screen), m_stateColumn(std::move(stateColumn)), m_keyColumn(std::move(keyColumn)),
      m_whole(std::move(wholeColumns))
{
    m_choice = new QComboBox;
    m_choice->setObjectName(QStringLiteral("cbSituacao"));
    m_choice->addItems(
        {QStringLiteral("0-Contas Abertas"), QStringLiteral("1-Contas Fechadas"), QStringLiteral("2-Todas")});
    m_choice->setCurrentIndex(0);
    // Beside the filter option, in the search's own panel.
    auto* filters = qobject_cast<QGridLayout*>(screen.findChild<QGroupBox*>(QStringLiteral("pnlFiltro"))->layout());
    filters->addWidget(new QLabel(QStringLiteral("Situação da Conta:")), 0, 4, Qt::AlignRight);
    filters->addWidget(m_choice, 0, 5, Qt::AlignLeft);

    auto* column = screen.findChild<QComboBox*>(QStringLiteral("cbLocalizarPor"));
    connect(column, &QComboBox::currentIndexChanged, this, &AccountStateFilter::columnChosen);
    QWidget::setTabOrder(column, m_choice);
    // Applies the rule to the search column already chosen, before any change signal fires.
    columnChosen(column->currentIndex());
}

void AccountStateFilter::columnChosen(int position)
{
    const bool whole = m_whole.contains(position);
    m_choice->setEnabled(!whole);
    if (whole)
        m_screen.findChild<QComboBox*>(QStringLiteral("cbOpcaoFiltro"))->setCurrentIndex(EqualsOption);
}

void AccountStateFilter::narrow(data::SearchStatement& s, int position, const QString& column) const
{
    const QString order = QStringLiteral(" order by ") + column + QStringLiteral(", ") + m_keyColumn;
    // A whole-column search ignores the state; qBound keeps the index in range, so an index of -1
    // picks "ABERTA".
    const QString state = m_whole.contains(position) ? QString() : StateOf[qBound(0, m_choice->currentIndex(), 2)];
    // Any trailing order by is cut off and replaced by the search column then the key, so rows
    // with equal values keep a fixed order.
    const qsizetype at = s.select.lastIndexOf(QStringLiteral(" order by "));
    const QString select = at < 0 ? s.select : s.select.left(at);
    // E.g. source "from CAR" becomes "from CAR where SITCAR = ?", while one with " where NMCLI
    // like ?" gets " and SITCAR = ?".
    const QString joint =
        s.source.contains(QStringLiteral(" where ")) ? QStringLiteral(" and ") : QStringLiteral(" where ");
    const QString more = state.isEmpty() ? QString() : joint + m_stateColumn + QStringLiteral(" = ?");
    s.select = select + more + order;
    s.count += more;
    s.source += more;
    // The state parameter is appended last, matching its placeholder at the end of the condition.
    if (!state.isEmpty())
        s.params << state;
}

} // namespace finance
