/*
 * Edits the layout of scale-printed barcodes. The fields are filled from ConfigZoz.ini on opening,
 * or from a preset when one is picked. shown() reads them back as a ScaleLayout, and save writes
 * that through changeConfigZoz, but only once a preset is selected. Each spin box caps its number
 * (total length 0 to 30, prefix 0 to 9), and the kind combo's index converts straight to
 * ScaleValueKind.
 */
#include "pos/ui/tfconfigbal.h"

#include "platform/ini_file.h"
#include "platform/operation_error.h"
#include "platform/terminal_config.h"
#include "pos/scale_label.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos {

using platform::MessageIcon;

TFConfigBal::TFConfigBal(platform::MessageService& messages, platform::InstallRoot root, QWidget* parent)
    : ScreenShell(messages, parent), m_root(std::move(root))
{
    setTitle(QStringLiteral("CÓDIGO DE BARRAS DE BALANÇA"));
    auto* grid = new QGridLayout;
    int row = 0;
    // help makes a "?" button that shows its text in an information message.
    const auto help = [this](const QString& text) {
        auto* b = new QToolButton;
        b->setText(QStringLiteral("?"));
        connect(b, &QToolButton::clicked, this,
                [this, text] { this->messages().show(MessageIcon::Information, QStringLiteral("Informação"), text); });
        return b;
    };
    // Places a caption, its field and an optional help button in the next grid row and advances
    // row; it captures grid and row by reference and is used only inside this constructor, where
    // both live.
    const auto add = [&](const QString& caption, QWidget* field, const QString& helpText = {}) {
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(field, row, 1);
        if (!helpText.isEmpty())
            grid->addWidget(help(helpText), row, 2);
        ++row;
    };
    m_length = number("edTAMCDB", 30);
    m_prefix = number("edPREF", 9);
    m_codeLength = number("edTAMCDP", 12);
    m_zeros = number("edZEROFX", 12);
    m_kind = new QComboBox;
    m_kind->setObjectName(QStringLiteral("cbTPCDB"));
    m_kind->addItems({QStringLiteral("Valor"), QStringLiteral("Peso"), QStringLiteral("Qtd")});
    m_valueLength = number("edTAMPESVL", 12);
    m_decimals = number("edCASDEC", 9);
    m_checkDigit = new QCheckBox(QStringLiteral("Usar Dígito Verificador"));
    m_checkDigit->setObjectName(QStringLiteral("cbDIGVER"));
    add(QStringLiteral("Tamanho do Código de Barras:"), m_length,
        QStringLiteral("Tamanho total, em dígitos, do código de barras da balança."));
    add(QStringLiteral("Prefixo:"), m_prefix,
        QStringLiteral("Número inicial para identificar se o código informado foi gerado pela balança."));
    add(QStringLiteral("Tamanho (nº de dígitos) do Código do Produto:"), m_codeLength,
        QStringLiteral("Quantidade de dígitos para o código do produto."));
    // No help text, so no "?" button for the fixed zeros and for the value length below.
    add(QStringLiteral("Zero Fixo:"), m_zeros);
    add(QStringLiteral("Tipo do Código de Barras:"), m_kind,
        QStringLiteral("Tipo de código de barras, se peso ou valor."));
    add(QStringLiteral("Tamanho:"), m_valueLength);
    add(QStringLiteral("Casas Decimais:"), m_decimals, QStringLiteral("Número de casas decimais no código de barras."));
    // The check box takes the row after the last add, with no caption, and its help goes in column
    // 2.
    grid->addWidget(m_checkDigit, row, 1);
    grid->addWidget(help(QStringLiteral("Marque se o código de barras já vem com o dígito verificador.")), row, 2);
    body()->addLayout(grid);

    body()->addWidget(new QLabel(QStringLiteral("Selecione o padrão de impressão do código de barras:")));
    m_presets = new QListWidget;
    m_presets->setObjectName(QStringLiteral("lbPadroes"));
    for (const ScalePreset& p : scalePresets())
        m_presets->addItem(p.name);
    // No preset starts selected, so the fields show the ini values and save refuses until one is
    // picked.
    m_presets->setCurrentRow(-1);
    // The row is bounds-checked because currentRowChanged sends -1 when the current row is
    // cleared.
    connect(m_presets, &QListWidget::currentRowChanged, this, [this](int r) {
        if (r >= 0 && r < scalePresets().size())
            showLayout(scalePresets().at(r).layout);
    });
    body()->addWidget(m_presets);
    body()->addWidget(new QLabel(QStringLiteral(
        "Na tela 'Vendas', pressione a tecla F3 para informar um código de barras gerado pela balança.")));

    buttonRow()->addStretch();
    addButton(QStringLiteral("Salvar"), "btSalvar", [this] { save(); });

    // Filled last, from this terminal's ConfigZoz.ini; no preset overwrites it, since the list's
    // row was set to -1 before the connection was made.
    showLayout(readScaleLayoutForEditing(platform::IniFile(m_root.configZozIni())));
}

QSpinBox* TFConfigBal::number(const char* name, int max)
{
    auto* box = new QSpinBox;
    box->setObjectName(QString::fromLatin1(name));
    // Every field starts at 0, so no value can be negative; only the maximum differs from field to
    // field.
    box->setRange(0, max);
    return box;
}

void TFConfigBal::showLayout(const ScaleLayout& l)
{
    m_length->setValue(l.totalLength);
    m_prefix->setValue(l.prefix);
    m_codeLength->setValue(l.codeLength);
    m_zeros->setValue(l.fixedZeros);
    // The enum value serves as the combo index, so its order must match the items Valor, Peso and
    // Qtd.
    m_kind->setCurrentIndex(int(l.kind));
    m_valueLength->setValue(l.valueLength);
    m_decimals->setValue(l.decimals);
    m_checkDigit->setChecked(l.checkDigit);
}

ScaleLayout TFConfigBal::shown() const
{
    return {.totalLength = m_length->value(),
            .prefix = m_prefix->value(),
            .codeLength = m_codeLength->value(),
            .fixedZeros = m_zeros->value(),
            .kind = ScaleValueKind(m_kind->currentIndex()),
            .valueLength = m_valueLength->value(),
            .decimals = m_decimals->value(),
            .checkDigit = m_checkDigit->isChecked()};
}

void TFConfigBal::save()
{
    // A preset must be selected even when the fields were edited by hand afterwards; what is
    // written is the fields as shown, not the preset.
    if (m_presets->currentRow() < 0) {
        m_presets->setFocus();
        throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("Selecione o modelo do código de barras!"));
    }
    platform::changeConfigZoz(m_root, [&](platform::IniFile& ini) { writeScaleLayout(ini, shown()); });
    messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Gravação efetuada com sucesso!"));
}

} // namespace pos
