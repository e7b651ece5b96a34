#pragma once

#include <QFlags>
#include <QString>

class QWidget;

namespace data {
class Dataset;
}

namespace forms {

enum class FieldOption {
    Required = 0x1,  // "Salvar" warns while it is empty
    ReadOnly = 0x2,  // shown, never typed into (keys, values the program sets)
    UpperCase = 0x4, // typed letters become capitals
};
Q_DECLARE_FLAGS(FieldOptions, FieldOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(FieldOptions)

// A control of a register screen's field panel bound to one column of the
// screen's dataset: it shows the current row's value and writes what the
// user types straight into the row being edited.
class Field {
public:
    Field(data::Dataset& dataset, QString column, QString label, FieldOptions options);
    virtual ~Field() = default;
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const QString& column() const { return m_column; }
    // As the required-field warning names it ("Sigla").
    const QString& label() const { return m_label; }
    bool isRequired() const { return m_options.testFlag(FieldOption::Required); }
    bool isReadOnly() const { return m_options.testFlag(FieldOption::ReadOnly); }
    // No value in the row, or only blanks.
    bool isEmpty() const;

    virtual QWidget* editor() const = 0;
    // Shows the dataset's current value.
    virtual void load() = 0;

protected:
    data::Dataset& m_dataset;
    QString m_column;
    QString m_label;
    FieldOptions m_options;
};

} // namespace forms
