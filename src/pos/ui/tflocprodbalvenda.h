#pragma once

#include "forms/screen_shell.h"
#include "platform/install_root.h"

#include <functional>

class QLineEdit;

namespace forms {
class ScreenCatalog;
}

namespace pos {

struct ScaleLayout;

// The label printed by the scale, typed or scanned at the checkout ("INFORME
// O CÓDIGO GERADO PELA BALANÇA"). Enter decodes it with the terminal's
// layout; a label that cannot be read keeps the screen open.
class TFLocProdBalVenda final : public forms::ScreenShell {
    Q_OBJECT
public:
    // Gives the code-field entry a label stands for ("6,17*1234"), or throws
    // platform::OperationError.
    using Decoder = std::function<QString(const ScaleLayout& layout, const QString& label)>;

    TFLocProdBalVenda(platform::MessageService& messages, const forms::ScreenCatalog& screens,
                      platform::InstallRoot root, Decoder decode, QWidget* parent = nullptr);

    QLineEdit* labelField() const { return m_label; }
    // The decoded entry once the screen closed with one.
    QString entry() const { return m_entry; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void decode();

    const forms::ScreenCatalog& m_screens;
    platform::InstallRoot m_root;
    Decoder m_decode;
    QLineEdit* m_label;
    QString m_entry;
    bool m_checked = false;
};

} // namespace pos
