#pragma once

#include <QDialog>

class QLabel;
class QTextBrowser;

namespace forms {

// The help screen ("AJUDA + DICAS") a registry opens: a title and the help
// text of one file of the install root's Ajuda folder, read-only. A file that
// cannot be read leaves the single line of loadFailedText().
class TFTips final : public QDialog {
    Q_OBJECT
public:
    TFTips(const QString& title, const QString& helpFile, QWidget* parent = nullptr);

    static QString loadFailedText();

    QLabel* heading() const { return m_heading; }
    QTextBrowser* text() const { return m_text; }

private:
    void load(const QString& helpFile);

    QLabel* m_heading;
    QTextBrowser* m_text;
    QString m_folder; // of the page shown
};

} // namespace forms
