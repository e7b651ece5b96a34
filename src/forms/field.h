#pragma once

#include <QFlags>
#include <QString>
#include <QVariant>

class QWidget;

namespace data {
class Dataset;
}

namespace forms {

enum class FieldOption {
    Required = 0x1,  // "Salvar" warns while it is empty
    ReadOnly = 0x2,  // shown, never typed into (keys, values the program sets)
    UpperCase = 0x4, // typed letters become capitals
    LowerCase = 0x8, // typed letters become small letters
};
Q_DECLARE_FLAGS(FieldOptions, FieldOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(FieldOptions)

// A control of a register screen's field panel bound to one column of the
// screen's dataset: it shows the current row's value and writes what the
// user enters straight into the row being edited. Text that is not a value
// of the field ("12,3,4" in a money field) is kept on screen, not written,
// and makes hasValidInput() false until corrected.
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
    virtual bool isEmpty() const;
    virtual bool hasValidInput() const { return true; }

    // The warning "Salvar" shows while the field is required and empty;
    // by default "O campo "<label>" é obrigatório!".
    QString requiredText() const;
    void setRequiredText(const QString& text) { m_requiredText = text; }

    // The control put into the panel, and the one that takes the focus.
    virtual QWidget* editor() const = 0;
    virtual QWidget* focusTarget() const { return editor(); }
    // Shows the dataset's current value, or no value at all.
    void load();
    void clear() { display({}); }
    // Whether the user may change the value now (never for a read-only field).
    void setEditable(bool editable);

protected:
    // Puts a value on screen (NULL: an empty control) without writing it.
    virtual void display(const QVariant& value) = 0;
    // The value to write, unless the field is loading what the row holds.
    void store(const QVariant& value);
    bool isLoading() const { return m_loading; }

    // Runs a load without writing back what it puts on screen.
    template <typename Fn>
    void loading(Fn&& fn)
    {
        const bool was = m_loading;
        m_loading = true;
        fn();
        m_loading = was;
    }

    data::Dataset& m_dataset;
    QString m_column;
    QString m_label;
    FieldOptions m_options;

private:
    QString m_requiredText;
    bool m_loading = false;
};

} // namespace forms
