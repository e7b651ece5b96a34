/*
 * Declares the screen that edits the main window's look and the sale screen's settings, working on
 * the shared MainSurface it is given rather than on a copy. The colour and picture dialogs come in
 * as std::function values, so the constructor's caller decides what asking the user means. The
 * static chooseColourWithDialog and choosePictureWithDialog have the same signatures as
 * ColourChooser and PictureChooser, so they can be passed in directly. The public accessors only
 * hand out widgets that the screen already built; they create nothing.
 */
#pragma once

#include "app/main_window_surface.h"
#include "forms/screen_shell.h"
#include "platform/install_root.h"

#include <QColor>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSlider;
class QSpinBox;
class QToolButton;
class QVBoxLayout;

namespace shop {
class ReceiptMessage;
}

namespace app {

// "CONFIGURAR JANELAS": the look of the main window (its colour, the three
// free texts and the wallpaper), previewed on the window itself as each
// control changes and written to ConfigZoz.ini by "Salvar configurações";
// and the sale screen's settings and the receipt message.
class TFCentralizar final : public forms::ScreenShell {
    Q_OBJECT
public:
    using ColourChooser = std::function<QColor(const QColor& initial, QWidget* parent)>;
    using PictureChooser = std::function<QString(QWidget* parent)>;

    // messages, surface and receiptMessage are kept as references, so each must outlive the
    // screen; root is copied into m_root.
    TFCentralizar(platform::MessageService& messages, MainSurface& surface, platform::InstallRoot root,
                  shop::ReceiptMessage& receiptMessage, ColourChooser chooseColour, PictureChooser choosePicture,
                  QWidget* parent = nullptr);

    // Matches ColourChooser, so it can be given as the constructor's chooseColour argument.
    static QColor chooseColourWithDialog(const QColor& initial, QWidget* parent);
    // Matches PictureChooser, so it can be given as the constructor's choosePicture argument.
    static QString choosePictureWithDialog(QWidget* parent);

    // The controls of one of the three texts (0, 1, 2: TEXTO1, TEXTO2, TEXTO3).
    struct TextControls {
        // Every member starts as nullptr, so a default-constructed TextControls holds no widgets
        // until the builder fills it.
        QLineEdit* text = nullptr;
        QFontComboBox* font = nullptr;
        QSpinBox* size = nullptr;
        QComboBox* style = nullptr;
        QComboBox* alignment = nullptr;
        QCheckBox* autoSize = nullptr;
        QCheckBox* wordWrap = nullptr;
        QCheckBox* transparent = nullptr;
        QPushButton* textColour = nullptr;
        QPushButton* boxColour = nullptr;
        QLabel* left = nullptr;
        QLabel* top = nullptr;
        QPushButton* moveLeft = nullptr;
        QPushButton* moveRight = nullptr;
        QPushButton* moveUp = nullptr;
        QPushButton* moveDown = nullptr;
        QPushButton* narrower = nullptr;
        QPushButton* wider = nullptr;
        QPushButton* shorter = nullptr;
        QPushButton* taller = nullptr;
    };
    // std::array's operator[] does no bounds check, so index must be 0, 1 or 2.
    const TextControls& textControls(int index) const { return m_texts[static_cast<size_t>(index)]; }
    // QList::value returns nullptr for an index out of range, so a wrong index gives null rather
    // than a crash.
    QToolButton* groupHeader(int index) const { return m_groupHeaders.value(index); }
    QWidget* groupBody(int index) const { return m_groupBodies.value(index); }
    QSlider* stepSlider() const { return m_step; }
    QLabel* stepCaption() const { return m_stepCaption; }
    QSlider* opacitySlider() const { return m_opacity; }
    QLineEdit* picturePath() const { return m_picturePath; }
    QComboBox* placement() const { return m_placement; }
    // std::array::at throws std::out_of_range for any index above 2.
    QRadioButton* itemLocation(int index) const { return m_itemLocation.at(static_cast<size_t>(index)); }
    QComboBox* receiptModel() const { return m_receiptModel; }
    QPlainTextEdit* receiptMessage() const { return m_message; }
    QPushButton* saveMessageButton() const { return m_saveMessage; }
    QPushButton* saveButton() const { return m_save; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildTextGroup(int index);
    QWidget* buildPictureGroup();
    QWidget* buildSaleGroup();
    void addGroup(QVBoxLayout* layout, const QString& title, QWidget* body);
    void openGroup(int index);

    void fillFromWindow();
    void applyText(int index);
    void changeText(int index, const std::function<void(style::TextStyle&)>& change);
    void applyWallpaper(const std::function<void(style::WallpaperStyle&)>& change);
    void showWallpaperNumbers();
    void showTextNumbers(int index);

    void writeItemLocation(int index);
    void chooseSaleColour();
    void limitMessage();
    void saveMessage();
    void saveSettings();

    platform::MessageService& m_messages;
    MainSurface& m_surface;
    platform::InstallRoot m_root;
    shop::ReceiptMessage& m_receiptMessage;
    ColourChooser m_chooseColour;
    PictureChooser m_choosePicture;
    bool m_filling = false;

    // Uses the same index as textControls.
    std::array<TextControls, 3> m_texts;
    // Header and body of a group share one index, the one groupHeader and groupBody take.
    QList<QToolButton*> m_groupHeaders;
    QList<QWidget*> m_groupBodies;
    QSlider* m_step;
    QLabel* m_stepCaption;
    QSlider* m_opacity;
    QLineEdit* m_picturePath;
    QComboBox* m_placement;
    QCheckBox* m_center;
    QCheckBox* m_incremental;
    QCheckBox* m_proportional;
    QCheckBox* m_stretch;
    QCheckBox* m_pictureAutoSize;
    QLabel* m_pictureWidth;
    QLabel* m_pictureHeight;
    QLabel* m_pictureLeft;
    QLabel* m_pictureTop;
    // The empty braces start all three pointers as null.
    std::array<QRadioButton*, 3> m_itemLocation{};
    QComboBox* m_receiptModel;
    QPlainTextEdit* m_message;
    QPushButton* m_saveMessage;
    QPushButton* m_save;
    QLabel* m_status;
};

} // namespace app
