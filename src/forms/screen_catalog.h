#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace platform {
class MessageService;
}

namespace forms {

// What a screen is opened with.
struct ScreenRequest {
    ScreenRequest(QString screenClass, QWidget* parentWindow) : screen(std::move(screenClass)), parent(parentWindow) {}

    QString screen; // class name: "TFCadUser", "TFLocProduto", ...
    QWidget* parent;
    QString callerTag;              // put into the screen's edQuemChamou
    QString title;                  // replaces the screen's own title when set
    QString document;               // the file a help screen shows
    bool explanationHidden = false; // the resynchronisation screen opened by hand
};

// The screens the main window and its screens open, by class name. Each is
// created when opened, shown modally and freed when closed. A screen that
// this version of the program does not have yet answers with
// "Módulo ainda não disponível nesta versão.".
class ScreenCatalog {
public:
    using Opener = std::function<void(const ScreenRequest&)>;

    explicit ScreenCatalog(platform::MessageService& messages);

    void add(const QString& screen, Opener opener);
    bool contains(const QString& screen) const { return m_openers.contains(screen); }
    // Every screen registered, in alphabetical order.
    QStringList names() const;
    void open(const ScreenRequest& request) const;

private:
    platform::MessageService& m_messages;
    QHash<QString, Opener> m_openers;
};

QString unavailableModuleText();

} // namespace forms
