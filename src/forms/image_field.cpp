/*
 * Binds a picture column. The editor holds a fixed frame and two buttons, and display decodes the
 * row's bytes into the frame. chooseFile reads a file picked through the given chooser and stores
 * it only when it decodes as an image, while remove stores NULL. Both then call load, so the frame
 * shows what the row holds afterwards.
 */
#include "forms/image_field.h"

#include "data/dataset.h"
#include "forms/screen_action.h"
#include "platform/message_service.h"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace forms {

namespace {

// The frame size in pixels; pictures are scaled to 4 pixels less each way to stay inside its
// border.
constexpr QSize FrameSize(160, 120);

} // namespace

ImageField::ImageField(data::Dataset& dataset, const QString& column, const QString& label, FileChooser chooser,
                       platform::MessageService& messages, FieldOptions options, QWidget* parent)
    : Field(dataset, column, label, options), m_chooseFile(std::move(chooser)), m_messages(messages),
      m_editor(new QWidget(parent)), m_picture(new QLabel), m_choose(new QPushButton(QStringLiteral("Carregar..."))),
      m_remove(new QPushButton(QStringLiteral("Remover")))
{
    m_editor->setObjectName(QStringLiteral("im") + column);
    m_picture->setObjectName(QStringLiteral("img") + column);
    m_picture->setFixedSize(FrameSize);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setAlignment(Qt::AlignCenter);
    m_choose->setObjectName(QStringLiteral("btCarregar") + column);
    m_remove->setObjectName(QStringLiteral("btRemover") + column);
    auto* grid = new QGridLayout(m_editor);
    grid->setContentsMargins(0, 0, 0, 0);
    // The picture spans both rows on the left; the two buttons stack on its right.
    grid->addWidget(m_picture, 0, 0, 2, 1);
    grid->addWidget(m_choose, 0, 1, Qt::AlignTop);
    grid->addWidget(m_remove, 1, 1, Qt::AlignTop);
    setEditable(true);
    // Both handlers have m_editor as their context, so they end with it; choosing a file runs
    // through runScreenAction with the message service.
    QObject::connect(m_choose, &QPushButton::clicked, m_editor,
                     [this] { runScreenAction(m_messages, [this] { chooseFile(); }); });
    QObject::connect(m_remove, &QPushButton::clicked, m_editor, [this] { remove(); });
}

QString ImageField::choosePictureFile(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Escolher imagem"), QString(),
                                        QStringLiteral("Imagens (*.png *.jpg *.jpeg *.bmp *.gif)"));
}

QWidget* ImageField::editor() const { return m_editor; }

QWidget* ImageField::focusTarget() const { return m_choose; }

void ImageField::display(const QVariant& value)
{
    // A NULL or invalid value gives empty bytes, which decode to no image and clear the frame.
    show(value.isValid() && !value.isNull() ? value.toByteArray() : QByteArray());
}

void ImageField::show(const QByteArray& bytes)
{
    const QImage image = QImage::fromData(bytes);
    if (image.isNull()) {
        m_picture->clear();
        return;
    }
    // The aspect ratio is kept: an 800×200 picture is drawn 156×39.
    m_picture->setPixmap(
        QPixmap::fromImage(image.scaled(FrameSize - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void ImageField::chooseFile()
{
    // The chooser gets the editor as its parent; an empty path means it was cancelled.
    const QString path = m_chooseFile(m_editor);
    if (path.isEmpty())
        return;
    QFile file(path);
    // A file that cannot be opened gives empty bytes and is refused like any file that is not a
    // picture.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (QImage::fromData(bytes).isNull()) {
        m_messages.show(platform::MessageIcon::Warning, QStringLiteral("Atenção"),
                        QStringLiteral("O arquivo escolhido não é uma imagem!"));
        return;
    }
    // store writes nothing unless the dataset is inserting or editing, and load then shows the
    // row's value, so in other states the frame keeps the old picture.
    store(bytes);
    load();
}

void ImageField::remove()
{
    // Writes NULL, under the same state rule as chooseFile.
    store({});
    load();
}

} // namespace forms
