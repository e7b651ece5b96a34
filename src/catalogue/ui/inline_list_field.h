#pragma once

#include "forms/field.h"

#include <QObject>

class QLineEdit;
class QListWidget;

namespace catalogue {

// Where an inline list finds its rows, and the product columns it fills.
struct InlineListSource {
    QString table;            // "GRUPO"
    QString keyColumn;        // "CODGRUPO" of that table
    QString nameColumn;       // "NMGRUPO" of that table
    QString productKeyColumn; // the product's copy of the key ("CODGRUPO")
};

// A name box of the product (group, manufacturer, supplier) with a list of
// the matching rows under it. Typing lists the rows whose name contains the
// text as it stands (bound, taken literally); Down/Right and Up/Left move
// the list and copy that row's key and name into the product; leaving after
// typing copies the row the list shows as current, and the list hides. An
// emptied box empties both columns; a text no row contains puts the
// product's values back.
class InlineListField final : public QObject, public forms::Field {
    Q_OBJECT
public:
    InlineListField(data::Dataset& dataset, const QString& column, const QString& label, InlineListSource source,
                    forms::FieldOptions options, QWidget* parent);

    QWidget* editor() const override;
    QLineEdit* lineEdit() const { return m_edit; }
    QListWidget* list() const { return m_list; }

    // Copies the row with this key of the source table (a search screen's choice).
    void choose(const QVariant& key);

protected:
    void display(const QVariant& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void requery(const QString& text);
    void move(int step);
    void copyCurrent();
    void copy(const QVariant& key, const QString& name);
    void left();
    void showList();

    InlineListSource m_source;
    QLineEdit* m_edit;
    QListWidget* m_list;
    bool m_typed = false;
};

} // namespace catalogue
