#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QUrl;

namespace app {

// "Sobre o Sistema": the program, its version, the database it works on and
// this terminal's number; and how to reach the maker.
class TFSobre final : public QDialog {
    Q_OBJECT
public:
    // Opens a web address with the desktop's default handler.
    using UrlOpener = std::function<void(const QUrl& url)>;

    TFSobre(const QString& version, const QString& databaseName, const QString& machineNumber, UrlOpener openUrl,
            QWidget* parent = nullptr);

    static QString makerSite();

    QLabel* versionLine() const { return m_version; }
    QLabel* databaseLine() const { return m_database; }
    QLabel* terminalLine() const { return m_terminal; }
    QLabel* siteLink() const { return m_site; }

private:
    QLabel* m_version;
    QLabel* m_database;
    QLabel* m_terminal;
    QLabel* m_site;
};

} // namespace app
