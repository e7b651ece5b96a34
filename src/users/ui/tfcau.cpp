/*
 * Builds the access-control dialog. It reads every rule row of the owned dataset into a two-level
 * tree: one top-level node per module carries NRCAD, and one child per right carries its kind and
 * value. A double click on a child passes NRCAD and the kind to flipAccessRule, then redraws the
 * child from the value that call returns. Typing in the search box rebuilds a list of matching
 * module nodes, and the event filter lets Up, Down and Enter in that box step through the list or
 * jump to the current entry.
 */
#include "users/ui/tfcau.h"

#include "platform/access_rights.h"
#include "users/access_rule_flip.h"
#include "users/group_access_rights.h"
#include "data/dataset.h"
#include "data/db_error.h"
#include "forms/screen_action.h"
#include "forms/screen_title.h"
#include "platform/message_service.h"
#include "platform/session.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace users {

using platform::MessageIcon;

namespace {

// The three roles kept on a node's column 0 never collide. KeyRole holds NRCAD on a module node,
// RightValueRole (UserRole + 1, in the header) holds the stored value on a right node, and
// KindRole (UserRole + 2) holds the RightKind on a right node.
constexpr int KeyRole = Qt::UserRole;
constexpr int KindRole = Qt::UserRole + 2;

struct RightColumn {
    platform::RightKind kind;
    QString caption;
};

// The order of this table is the order of each module's children; the kind picks the column read
// through accessRuleColumn and the caption becomes the child's text.
const RightColumn RightColumns[] = {
    {platform::RightKind::Access, QStringLiteral("Acesso")},
    {platform::RightKind::Insert, QStringLiteral("Inclusão")},
    {platform::RightKind::Change, QStringLiteral("Alteração")},
    {platform::RightKind::Delete, QStringLiteral("Exclusão")},
};

// Only a value converting to 1 counts as allowed; empty, null and 0 are all drawn as refused.
bool isAllowed(const QVariant& value) { return value.isValid() && !value.isNull() && value.toInt() == 1; }

// A rule value the screen shows and changes: 1, 0 or empty.
bool isRuleValue(const QVariant& value)
{
    return !value.isValid() || value.isNull() || value.toInt() == 0 || value.toInt() == 1;
}

QIcon rightIcon(bool allowed)
{
    // A 16 by 16 transparent pixmap gets a disc inset by 1 pixel, so its 14-pixel diameter keeps
    // the antialiased edge inside the image; a tick is drawn over it when allowed, a cross
    // otherwise.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(allowed ? QColor(46, 160, 67) : QColor(207, 34, 46));
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (allowed) {
        painter.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5.5)}));
    } else {
        painter.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        painter.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    }
    return QIcon(pixmap);
}

} // namespace

TFCAU::TFCAU(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> rules, QWidget* parent)
    : QDialog(parent), m_services(services), m_rules(std::move(rules))
{
    setObjectName(QStringLiteral("FCAU"));
    setWindowTitle(QStringLiteral("CONTROLE DE ACESSO DE USUÁRIOS"));

    auto* title = forms::makeScreenTitle(QStringLiteral("CONTROLE DE ACESSO DE USUÁRIOS"));

    auto* note = new QLabel(platform::withPlainLineBreaks(QStringLiteral(
        "As restrições e/ou permissões aqui configuradas serão aplicadas aos usuários.\r\n"
        "Administradores possuem todas as permissões no sistema. OBS.: Duplo clique para permitir/negar.")));
    note->setObjectName(QStringLiteral("lblNota"));
    note->setWordWrap(true);

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("edLocalizar"));
    m_search->setPlaceholderText(QStringLiteral("Parte da descrição do módulo"));
    // The filter hands this box's Up, Down, Return and Enter keys to eventFilter before the box
    // sees them.
    m_search->installEventFilter(this);
    auto* locateButton = new QPushButton(QStringLiteral("Localizar"));
    locateButton->setObjectName(QStringLiteral("btLocalizar"));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Módulo:")));
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(locateButton);

    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("tvModulos"));
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumSize(520, 420);
    m_tree->setUniformRowHeights(true);

    auto* expandButton = new QPushButton(QStringLiteral("Expandir todos"));
    expandButton->setObjectName(QStringLiteral("btExpandir"));
    auto* collapseButton = new QPushButton(QStringLiteral("Contrair todos"));
    collapseButton->setObjectName(QStringLiteral("btContrair"));
    auto* treeButtons = new QHBoxLayout;
    treeButtons->addWidget(expandButton);
    treeButtons->addWidget(collapseButton);
    treeButtons->addStretch();

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 0, 12, 0);
    body->setSpacing(8);
    body->addWidget(note);
    body->addLayout(searchRow);
    body->addWidget(m_tree, 1);
    body->addLayout(treeButtons);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 12);
    root->setSpacing(10);
    root->addWidget(title);
    root->addLayout(body, 1);

    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { flip(item); });
    connect(m_search, &QLineEdit::textChanged, this, &TFCAU::findMatches);
    connect(locateButton, &QPushButton::clicked, this, &TFCAU::locate);
    connect(expandButton, &QPushButton::clicked, m_tree, &QTreeWidget::expandAll);
    connect(collapseButton, &QPushButton::clicked, m_tree, &QTreeWidget::collapseAll);

    // Runs last, once m_tree exists. A failing read shows the database error text and leaves
    // whatever nodes were already built.
    loadTree();
}

TFCAU::~TFCAU() = default;

void TFCAU::loadTree()
{
    m_tree->clear();
    try {
        m_rules->open(); // in NRCAD order
        m_rules->recordCount();
        for (int row = 0; row < m_rules->fetchedCount(); ++row) {
            // Each row becomes a top-level node whose text is DESCRMODULO, and its NRCAD rides
            // along in KeyRole for flip to read back.
            auto* rule = new QTreeWidgetItem(m_tree, {m_rules->valueAt(row, QStringLiteral("DESCRMODULO")).toString()});
            rule->setData(0, KeyRole, m_rules->valueAt(row, QStringLiteral("NRCAD")));
            for (const RightColumn& right : RightColumns) {
                const QVariant value = m_rules->valueAt(row, users::accessRuleColumn(right.kind));
                // A column holding anything other than 1, 0 or empty gets no child node, so that
                // right is neither shown nor flippable for this module.
                if (!isRuleValue(value))
                    continue;
                auto* child = new QTreeWidgetItem(rule, {right.caption});
                child->setData(0, KindRole, static_cast<int>(right.kind));
                drawRight(child, value);
            }
        }
    } catch (const data::DbError& error) {
        m_services.messages.show(MessageIcon::Error, QStringLiteral("Erro"), error.text());
    }
}

void TFCAU::drawRight(QTreeWidgetItem* right, const QVariant& value)
{
    // Storing the value keeps the node's data in step with its icon and tooltip, which both derive
    // from isAllowed.
    right->setData(0, RightValueRole, value);
    right->setIcon(0, rightIcon(isAllowed(value)));
    right->setToolTip(0, isAllowed(value) ? QStringLiteral("Permitido") : QStringLiteral("Negado"));
}

void TFCAU::flip(QTreeWidgetItem* right)
{
    // Top-level module nodes have no parent, so double clicks on them do nothing.
    if (!right || !right->parent())
        return;
    const QVariant rule = right->parent()->data(0, KeyRole);
    const auto kind = static_cast<platform::RightKind>(right->data(0, KindRole).toInt());
    forms::runScreenAction(m_services.messages, [&] {
        // drawRight runs only with the value flipAccessRule returns, so if that call throws, the
        // node keeps its previous value and icon.
        drawRight(right, users::flipAccessRule(m_rules->connection(), m_services.session, rule, kind));
    });
}

void TFCAU::findMatches(const QString& text)
{
    // With an empty list and m_match at -1, Up and Down do nothing and Enter reports no module
    // until a search finds something.
    m_matches.clear();
    m_match = -1;
    if (text.isEmpty())
        return;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* rule = m_tree->topLevelItem(i);
        if (rule->text(0).contains(text, Qt::CaseInsensitive))
            m_matches << rule;
    }
    selectMatch(0);
}

void TFCAU::selectMatch(int index)
{
    if (m_matches.isEmpty())
        return;
    // Adding the size before the modulo wraps both ways: with 3 matches, index -1 gives (-1 + 3) %
    // 3 = 2 and index 3 gives 6 % 3 = 0.
    m_match = (index + m_matches.size()) % m_matches.size();
    m_tree->setCurrentItem(m_matches[m_match]);
    m_tree->scrollToItem(m_matches[m_match]);
}

void TFCAU::locate()
{
    if (m_matches.isEmpty()) {
        m_services.messages.show(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Módulo não localizado!"));
        m_search->setFocus();
        return;
    }
    // Reselects the current match, so the tree returns to it even if the user moved the selection
    // after searching.
    selectMatch(m_match);
    m_tree->setFocus();
}

bool TFCAU::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            // Down steps to the next match and Up to the previous, wrapping through selectMatch;
            // returning true keeps the key from the line edit.
            selectMatch(m_match + (key == Qt::Key_Down ? 1 : -1));
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            locate();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace users
