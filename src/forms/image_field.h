#pragma once

#include "forms/field.h"

#include <functional>

class QLabel;
class QPushButton;

namespace platform {
class MessageService;
}

namespace forms {

// A picture kept as the bytes of its file in a binary blob column: shown
// scaled to the frame, chosen from a file ("Carregar...") or removed
// ("Remover", leaving NULL). A file that is not a picture is refused.
class ImageField final : public Field {
public:
    // A chooser asks for a file and gives its path (empty when cancelled).
    using FileChooser = std::function<QString(QWidget* parent)>;

    ImageField(data::Dataset& dataset, const QString& column, const QString& label, FileChooser chooser,
               platform::MessageService& messages, FieldOptions options, QWidget* parent);

    // The chooser of the desktop: an open-file dialog of pictures.
    static QString choosePictureFile(QWidget* parent);

    QWidget* editor() const override;
    QWidget* focusTarget() const override;
    QLabel* picture() const { return m_picture; }
    void chooseFile();
    void remove();

protected:
    void display(const QVariant& value) override;

private:
    void show(const QByteArray& bytes);

    FileChooser m_chooseFile;
    platform::MessageService& m_messages;
    QWidget* m_editor;
    QLabel* m_picture;
    QPushButton* m_choose;
    QPushButton* m_remove;
};

} // namespace forms
