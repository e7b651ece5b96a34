#pragma once

#include "forms/screen_services.h"
#include "forms/screen_shell.h"
#include "shop/company_registry.h"

#include <QHash>

#include <functional>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace forms {
class ScreenCatalog;
}

namespace shop {

// The registry of the shop itself ("CADASTRO DO ESTABELECIMENTO"): its one
// EMPRESA row, shown read-only until "Alterar", written by "Salvar". With no
// row yet the screen opens ready to fill in. After a save, while no cash
// register is registered, it offers to register one.
class TFCadEmpresa final : public forms::ScreenShell {
    Q_OBJECT
public:
    // Asks for a picture file; an empty path cancels.
    using PictureChooser = std::function<QString(QWidget* parent)>;

    TFCadEmpresa(const forms::ScreenServices& services, data::Connection& server, const forms::ScreenCatalog& screens,
                 PictureChooser choosePicture, QWidget* parent = nullptr);

    // The open-file dialog of the desktop, for bitmaps and other pictures.
    static QString choosePictureFile(QWidget* parent);

    // The box of a column ("NMFANT", "CNPJ", ...).
    QLineEdit* edit(const QString& column) const { return m_edits.value(column); }
    QLabel* picture() const { return m_picture; }
    QComboBox* pixKeyType() const { return m_pixKeyType; }
    QComboBox* pixAccount() const { return m_pixAccount; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool hasUnsavedChanges() const override;
    void discardChanges() override;

private:
    QLineEdit* addEdit(QFormLayout* form, const QString& column, const QString& label, int maxLength);
    void load();
    void showRecord();
    void setEditing(bool editing);
    void change();
    void save();
    void checkCnpj();
    void insertPicture();
    void removePicture();
    void showPicture();
    CompanyRecord recordOnScreen() const;

    forms::ScreenServices m_services;
    CompanyRegistry m_registry;
    const forms::ScreenCatalog& m_screens;
    PictureChooser m_choosePicture;
    CompanyRecord m_record;
    QByteArray m_pictureBytes;
    bool m_editing = false;
    bool m_loaded = false;

    QHash<QString, QLineEdit*> m_edits;
    QLabel* m_picture;
    QPushButton* m_insertPicture;
    QPushButton* m_removePicture;
    QComboBox* m_pixKeyType;
    QComboBox* m_pixAccount;
    QPushButton* m_change;
    QPushButton* m_save;
};

} // namespace shop
