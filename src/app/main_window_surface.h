#pragma once

#include "app/main_window_style.h"

#include <QWidget>

class QLabel;

namespace platform {
class IniFile;
}

namespace app {

// The main window's surface under the menu and the toolbar: the window
// colour, the wallpaper picture, the free texts lblTEXTO1 and lblTEXTO2, the
// cash register's name lblTEXTOCAIXA and the machine number lblNrMaq.
class MainSurface final : public QWidget {
    Q_OBJECT
public:
    // The three free texts.
    enum class FreeText { Text1, Text2, CashRegister };

    explicit MainSurface(QWidget* parent = nullptr);

    // Applies the window colour, the three texts and the wallpaper; a picture
    // that cannot be loaded is left out.
    void applyStyle(const platform::IniFile& config);

    QLabel* text1() const { return m_text1; }
    QLabel* text2() const { return m_text2; }
    QLabel* cashRegisterText() const { return m_cashRegister; }
    QLabel* machineNumber() const { return m_machineNumber; }
    QLabel* wallpaper() const { return m_wallpaper; }
    QColor colour() const { return m_colour; }

    // The styles as shown now; each change is applied at once (the
    // appearance editor previews on the window itself).
    QLabel* label(FreeText text) const;
    const style::TextStyle& textStyle(FreeText text) const;
    void setTextStyle(FreeText text, const style::TextStyle& style);
    void setColour(const QColor& colour);
    const style::WallpaperStyle& wallpaperStyle() const { return m_wallpaperStyle; }
    // Loads the picture again when its file changed; a file that cannot be
    // loaded shows no picture.
    void setWallpaperStyle(const style::WallpaperStyle& wallpaper);
    bool hasPicture() const { return !m_picture.isNull(); }

    void setMachineNumber(const QString& number);
    // The caption of lblTEXTOCAIXA, in the TEXTO3 style.
    void setCashRegisterName(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeWallpaper();
    void placeMachineNumber();

    QColor m_colour;
    style::TextStyle m_text1Style;
    style::TextStyle m_text2Style;
    style::TextStyle m_cashRegisterStyle;
    style::WallpaperStyle m_wallpaperStyle;
    QPixmap m_picture;
    QLabel* m_wallpaper;
    QLabel* m_text1;
    QLabel* m_text2;
    QLabel* m_cashRegister;
    QWidget* m_machineBadge;
    QLabel* m_machineNumber;
};

} // namespace app
