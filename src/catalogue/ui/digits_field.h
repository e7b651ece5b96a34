#pragma once

#include "forms/field.h"

#include <QObject>

#include <functional>

class QLineEdit;

namespace platform {
class MessageService;
}

namespace catalogue {

// A number typed into an edit mask: the punctuation is shown, only the
// digits are stored (NULL when none).
struct DigitsFormat {
    QString inputMask;  // Qt's form: "99.999.999/9999-99;_"
    int characters = 0; // width of the box
    // With a check: leaving the box with digits that fail it shows
    // invalidText under "Atenção" and empties the box.
    std::function<bool(QStringView digits)> isValid;
    QString invalidText;
};

DigitsFormat cnpjFormat();   // "CNPJ inválido!"
DigitsFormat cpfFormat();    // "CPF inválido!"
DigitsFormat phoneFormat();  // "(##)####-####"
DigitsFormat mobileFormat(); // "(##)#####-####"

class DigitsField final : public QObject, public forms::Field {
    Q_OBJECT
public:
    DigitsField(data::Dataset& dataset, const QString& column, const QString& label, DigitsFormat format,
                platform::MessageService& messages, forms::FieldOptions options, QWidget* parent);

    QWidget* editor() const override;
    QLineEdit* lineEdit() const { return m_edit; }

protected:
    void display(const QVariant& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString digits() const;
    void left();

    DigitsFormat m_format;
    platform::MessageService& m_messages;
    QLineEdit* m_edit;
    bool m_checking = false;
};

} // namespace catalogue
