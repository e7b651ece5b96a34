#pragma once

#include <QWidget>

class QLabel;

namespace users {

// The coloured band at the top of the login and authorisation screens: the
// program's name, a heading and a line of text under it.
class LoginBanner final : public QWidget {
    Q_OBJECT
public:
    LoginBanner(const QString& heading, QWidget* parent = nullptr);

    void setLine(const QString& text);
    QLabel* line() const { return m_line; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_line;
};

} // namespace users
