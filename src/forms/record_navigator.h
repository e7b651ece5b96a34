#pragma once

#include <QList>
#include <QObject>

class QPushButton;

namespace data {
class Dataset;
}
namespace platform {
class MessageService;
}

namespace forms {

// The buttons "|<", "<", ">" and ">|" (btPrimeiro, btAnterior, btProximo,
// btUltimo) that walk a dataset to its first, prior, next and last row. Each
// is narrow and runs its move as a screen action, so a failed read is shown.
// The screen places them.
class RecordNavigator final : public QObject {
    Q_OBJECT
public:
    RecordNavigator(data::Dataset& rows, platform::MessageService& messages, QObject* parent);

    const QList<QPushButton*>& buttons() const { return m_buttons; }
    // Enabled while the dataset stands on a row and the screen allows moving.
    void enableOnRow(bool allowed = true);

private:
    data::Dataset& m_rows;
    QList<QPushButton*> m_buttons;
};

} // namespace forms
