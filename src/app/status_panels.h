#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace app {

// The main window's status panels, in groups that stay together (a caption
// and its value): on one line while the window is wide enough, on two when
// it is not, so no caption is clipped on a smaller monitor.
class StatusPanels final : public QWidget {
    Q_OBJECT
public:
    explicit StatusPanels(QWidget* parent = nullptr);

    void addGroup(const QList<QLabel*>& labels);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int oneLineWidth() const;
    int rowsFor(int width) const;
    void arrange(int rows);

    QList<QWidget*> m_groups;
    QHBoxLayout* m_lines[2];
    int m_rows = 1;
    bool m_placed = false;
};

} // namespace app
