#pragma once

#include "forms/field.h"
#include "forms/search_screens.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace platform {
class MessageService;
}

namespace forms {

// Where a lookup field finds its rows; every name is fixed in the registry's
// code, never typed by the user.
struct LookupSource {
    QString table;      // "GRUPO"
    QString keyColumn;  // "CODGRUPO": what the field's column holds
    QString nameColumn; // "NMGRUPO": shown beside the code
    SearchRequest search;
};

// A code box, the name of the row with that code and a button that opens the
// table's search screen and puts the chosen key into the box. An empty box
// is NULL; a code with no row is not written and leaves the input invalid.
// A database failure while the name is read is shown through messages.
class LookupField final : public Field {
public:
    LookupField(data::Dataset& dataset, const QString& column, const QString& label, LookupSource source,
                SearchScreens* searches, platform::MessageService& messages, FieldOptions options, QWidget* parent);

    QWidget* editor() const override;
    QWidget* focusTarget() const override;
    QLineEdit* codeEdit() const { return m_code; }
    QLabel* nameLabel() const { return m_name; }
    QToolButton* searchButton() const { return m_searchButton; }
    bool hasValidInput() const override { return m_valid; }

protected:
    void display(const QVariant& value) override;

private:
    void changed(const QString& text);
    void search();
    // The name of the row with this key; nothing when there is none.
    std::optional<QString> nameOf(const QVariant& key) const;
    QVariant keyOf(const QString& text) const;

    LookupSource m_source;
    SearchScreens* m_searches;
    platform::MessageService& m_messages;
    QWidget* m_editor;
    QLineEdit* m_code;
    QLabel* m_name;
    QToolButton* m_searchButton;
    bool m_valid = true;
};

} // namespace forms
