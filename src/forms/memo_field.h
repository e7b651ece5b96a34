#pragma once

#include "forms/field.h"

class QPlainTextEdit;

namespace forms {

// Several lines of text (a text blob or a wide VARCHAR, whose length it
// keeps to). An empty text is NULL.
class MemoField final : public Field {
public:
    MemoField(data::Dataset& dataset, const QString& column, const QString& label, FieldOptions options,
              QWidget* parent);

    QWidget* editor() const override;
    QPlainTextEdit* textEdit() const { return m_edit; }

protected:
    void display(const QVariant& value) override;

private:
    void changed();

    QPlainTextEdit* m_edit;
    int m_maxLength = 0; // 0: no limit
};

} // namespace forms
