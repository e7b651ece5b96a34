/*
 * Decodes a scale label typed into one large field. Enter calls decode through run(): it reads the
 * scale layout from the terminal's config ini, passes the layout and the typed text to the
 * injected decoder, keeps the result as the entry and accepts. On the first non-spontaneous show
 * it checks that ini for a layout; without one it offers to open TFConfigBal, or disables the
 * field if refused.
 */
#include "pos/ui/tflocprodbalvenda.h"

#include "forms/screen_catalog.h"
#include "platform/ini_file.h"
#include "pos/scale_label.h"

#include <QFont>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace pos {

TFLocProdBalVenda::TFLocProdBalVenda(platform::MessageService& messages, const forms::ScreenCatalog& screens,
                                     platform::InstallRoot root, Decoder decode, QWidget* parent)
    : ScreenShell(messages, parent), m_screens(screens), m_root(std::move(root)), m_decode(std::move(decode))
{
    setTitle(QStringLiteral("INFORME O CÓDIGO GERADO PELA BALANÇA"));
    m_label = new QLineEdit;
    m_label->setObjectName(QStringLiteral("edCodBal"));
    QFont big = m_label->font();
    big.setPointSize(20);
    m_label->setFont(big);
    m_label->setMaxLength(30);
    body()->addWidget(m_label);
    setSeparatorVisible(false);
    connect(m_label, &QLineEdit::returnPressed, this, [this] { run([this] { this->decode(); }); });
}

void TFLocProdBalVenda::showEvent(QShowEvent* event)
{
    ScreenShell::showEvent(event);
    // m_checked is set before asking, so later shows, including one after TFConfigBal closes,
    // never ask again.
    if (event->spontaneous() || m_checked)
        return;
    m_checked = true;
    if (hasScaleLayout(platform::IniFile(m_root.configZozIni())))
        return;
    if (messages().ask(platform::MessageIcon::Warning, QStringLiteral("Atenção"),
                       QStringLiteral("É necessário configurar o padrão de impressão do código da balança.\r\n"
                                      "Deseja fazê-lo agora?"),
                       platform::DefaultButton::Yes))
        m_screens.open({QStringLiteral("TFConfigBal"), this});
    else
        m_label->setEnabled(false);
}

void TFLocProdBalVenda::decode()
{
    // The layout is reread on each Enter, so one saved from TFConfigBal meanwhile is used.
    const ScaleLayout layout = readScaleLayout(platform::IniFile(m_root.configZozIni()));
    // When the decoder throws, accept is skipped and the screen stays open.
    m_entry = m_decode(layout, m_label->text());
    accept();
}

} // namespace pos
