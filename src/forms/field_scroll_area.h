#pragma once

#include <QScrollArea>

namespace forms {

// Holds a panel of fields: as big as the panel while the window has room,
// scrolling it up and down on a smaller monitor, never sideways.
class FieldScrollArea final : public QScrollArea {
    Q_OBJECT
public:
    explicit FieldScrollArea(QWidget* panel, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace forms
