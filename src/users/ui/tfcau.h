#pragma once

#include "forms/screen_services.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace data {
class Dataset;
}

namespace users {

// "CONTROLE DE ACESSO DE USUÁRIOS": every access rule (CAU row) as a node
// with its four rights as children; a double click on a right flips it
// between allowed and refused and stores it at once. Only the groups
// "Administrador" and "Programador" change rules.
class TFCAU final : public QDialog {
    Q_OBJECT
public:
    // The data role of a right's node holding its value (1, 0 or empty).
    static constexpr int RightValueRole = Qt::UserRole + 1;

    // rules: a dataset of CAU, owned by the screen.
    TFCAU(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> rules, QWidget* parent = nullptr);
    ~TFCAU() override;

    QTreeWidget* tree() const { return m_tree; }
    // Flips the right a child node stands for.
    void flip(QTreeWidgetItem* right);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadTree();
    void drawRight(QTreeWidgetItem* right, const QVariant& value);
    void findMatches(const QString& text);
    void selectMatch(int index);
    void locate();

    forms::ScreenServices m_services;
    std::unique_ptr<data::Dataset> m_rules;
    QTreeWidget* m_tree;
    QLineEdit* m_search;
    QList<QTreeWidgetItem*> m_matches;
    int m_match = -1;
};

} // namespace users
