#pragma once

#include "forms/field.h"

#include <QObject>

class QLineEdit;

namespace platform {
class MessageService;
}

namespace catalogue {

// A CNPJ typed into "##.###.###/####-##": the punctuation is shown, only the
// digits are stored (NULL when none). Leaving the box checks the number:
// one with wrong check digits, or fewer than 14 digits, is refused with
// "CNPJ inválido!" and emptied.
class CnpjField final : public QObject, public forms::Field {
    Q_OBJECT
public:
    CnpjField(data::Dataset& dataset, const QString& column, const QString& label, platform::MessageService& messages,
              forms::FieldOptions options, QWidget* parent);

    QWidget* editor() const override;
    QLineEdit* lineEdit() const { return m_edit; }

protected:
    void display(const QVariant& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString digits() const;
    void left();

    platform::MessageService& m_messages;
    QLineEdit* m_edit;
    bool m_checking = false;
};

} // namespace catalogue
