#pragma once

#include "data/search_query.h"

#include <QList>
#include <QObject>
#include <QString>

class QComboBox;

namespace forms {
class SearchScreen;
}

namespace finance {

// "Situação da Conta:" of the account searches ("0-Contas Abertas",
// "1-Contas Fechadas", "2-Todas"), beside the filter option. The columns
// found whole (an account's code, its document) ignore it and match equal.
class AccountStateFilter final : public QObject {
    Q_OBJECT
public:
    AccountStateFilter(forms::SearchScreen& screen, QString stateColumn, QString keyColumn, QList<int> wholeColumns);

    QComboBox* choice() const { return m_choice; }

    // Narrows the statement of a search by column `position` (named
    // `column`) to the chosen state, ordered by that column and the key.
    void narrow(data::SearchStatement& statement, int position, const QString& column) const;

private:
    void columnChosen(int position);

    forms::SearchScreen& m_screen;
    QString m_stateColumn;
    QString m_keyColumn;
    QList<int> m_whole;
    QComboBox* m_choice;
};

} // namespace finance
