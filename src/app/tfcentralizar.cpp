/*
 * A dialog that edits the main surface's three free texts, its wallpaper picture and colour, and
 * the sale-screen options, and applies text and wallpaper edits to the live surface at once.
 * Control signals go through changeText or applyWallpaper. Each copies the surface's current
 * style, lets a lambda alter it, writes it back and refreshes the number labels. Both do nothing
 * while m_filling is set, so loading values in fillFromWindow, showEvent and limitMessage does not
 * echo back. Item location and sale grid colour are written to the config file on click, and the
 * receipt message has its own save. Everything else reaches the file only in saveSettings.
 */
#include "app/tfcentralizar.h"

#include "platform/ini_file.h"
#include "platform/message_service.h"
#include "platform/operation_error.h"
#include "platform/ui/ini_colour.h"
#include "pos/ui/sale_screen_settings.h"
#include "shop/receipt_message.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace app {

using platform::MessageIcon;
using FreeText = MainSurface::FreeText;

namespace {

// Config sections for the three free texts; entry i here, in Texts and in m_texts all belong to
// the same text.
const QString Section[] = {QStringLiteral("TEXTO1"), QStringLiteral("TEXTO2"), QStringLiteral("TEXTO3")};
// The third entry is the cash register identification, whose caption field is disabled in
// buildTextGroup.
const FreeText Texts[] = {FreeText::Text1, FreeText::Text2, FreeText::CashRegister};

// Index order matches styleIndex and the style combo handler: 0 normal, 1 italic, 2 bold, 3 bold
// and italic.
const QStringList StyleNames{QStringLiteral("Normal"), QStringLiteral("Itálico"), QStringLiteral("Negrito"),
                             QStringLiteral("Negrito e Itálico")};
// Index order matches alignmentIndex and alignmentAt: 0 left, 1 right, 2 centre.
const QStringList AlignmentNames{QStringLiteral("Esquerda"), QStringLiteral("Direita"), QStringLiteral("Centro")};

struct Placement {
    const char* name;
    style::PictureAlign align;
};
// Combo order for the wallpaper placement; m_placement gets its items in this order, so a combo
// index picks the same entry here. Each align appears once.
const Placement Placements[] = {
    {"Alinhar à Base", style::PictureAlign::Bottom}, {"Toda a tela", style::PictureAlign::Client},
    {"Personalizado", style::PictureAlign::Custom},  {"Alinhar à Esquerda", style::PictureAlign::Left},
    {"Nenhum", style::PictureAlign::None},           {"Alinhar à Direita", style::PictureAlign::Right},
    {"Alinhar ao Topo", style::PictureAlign::Top},
};

// Config section holding the sale screen's receipt model.
const QString SaleSection = QStringLiteral("FORMVENDAS");

// Bold takes the higher index: bold and italic give 3, bold alone 2, italic alone 1. Underline and
// strike-out do not count.
int styleIndex(const style::FontStyle& s)
{
    if (s.bold && s.italic)
        return 3;
    if (s.bold)
        return 2;
    if (s.italic)
        return 1;
    return 0;
}

// Right is tested before centre, so a value with both flags shows as right; anything else, justify
// included, shows as left.
int alignmentIndex(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return 1;
    if (alignment & Qt::AlignHCenter)
        return 2;
    return 0;
}

Qt::Alignment alignmentAt(int index)
{
    // Any index other than 1 or 2, including -1 from an empty combo, maps to left.
    return index == 1 ? Qt::AlignRight : index == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}

// Keeps every position and size the step buttons produce within 0..MaxGeometry; e.g. a left of 10
// moved left by a step of 25 becomes 0, not -15.
int geometryValue(int value) { return std::clamp(value, 0, style::MaxGeometry); }

// Marked noreturn, so a writer stops at the failed save and never reports success after it.
[[noreturn]] void settingsNotWritten()
{
    throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                   QStringLiteral("Não foi possível gravar as configurações!"));
}

QPushButton* smallButton(const QString& text, const QString& hint, const QString& name)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setToolTip(hint);
    // Auto-default is off so these buttons do not become the dialog's default button when they
    // take focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Builds the sliders, the five collapsible groups and the save button, then loads the surface's
// current state into the controls.
TFCentralizar::TFCentralizar(platform::MessageService& messages, MainSurface& surface, platform::InstallRoot root,
                             shop::ReceiptMessage& receiptMessage, ColourChooser chooseColour,
                             PictureChooser choosePicture, QWidget* parent)
    : ScreenShell(messages, parent), m_messages(messages), m_surface(surface), m_root(std::move(root)),
      m_receiptMessage(receiptMessage), m_chooseColour(std::move(chooseColour)),
      m_choosePicture(std::move(choosePicture))
{
    setObjectName(QStringLiteral("FCentralizar"));
    setTitle(QStringLiteral("CONFIGURAR JANELAS"));
    setWindowTitle(QStringLiteral("Balcora"));

    auto* sliders = new QFormLayout;
    m_stepCaption = new QLabel;
    m_step = new QSlider(Qt::Horizontal);
    m_step->setObjectName(QStringLiteral("tbDeslocamento"));
    // This step, 1..50 pixels, drives every move and resize button in the text and picture groups.
    m_step->setRange(1, 50);
    connect(m_step, &QSlider::valueChanged, this,
            [this](int value) { m_stepCaption->setText(QStringLiteral("Progressão do deslocamento: %1").arg(value)); });
    m_step->setValue(25);
    m_stepCaption->setText(QStringLiteral("Progressão do deslocamento: 25"));
    sliders->addRow(m_stepCaption, m_step);
    m_opacity = new QSlider(Qt::Horizontal);
    m_opacity->setObjectName(QStringLiteral("tbTransparencia"));
    // The opacity is this value divided by 255, so the dialog can fade to about 6% (15/255) but
    // never vanish; only this dialog's window is affected.
    m_opacity->setRange(15, 255);
    m_opacity->setValue(255);
    connect(m_opacity, &QSlider::valueChanged, this, [this](int value) { setWindowOpacity(value / 255.0); });
    sliders->addRow(QStringLiteral("Transparência:"), m_opacity);
    body()->addLayout(sliders);

    // The groups sit in a resizable scroll area, so an open group taller than the dialog can still
    // be reached.
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* groups = new QWidget;
    auto* groupsLayout = new QVBoxLayout(groups);
    groupsLayout->setContentsMargins(0, 0, 0, 0);
    // Groups are numbered in the order they are added: 0 picture, 1 to 3 the texts, 4 sale.
    addGroup(groupsLayout, QStringLiteral("JANELA PRINCIPAL - IMAGEM"), buildPictureGroup());
    addGroup(groupsLayout, QStringLiteral("JANELA PRINCIPAL - TEXTO 1"), buildTextGroup(0));
    addGroup(groupsLayout, QStringLiteral("JANELA PRINCIPAL - TEXTO 2"), buildTextGroup(1));
    addGroup(groupsLayout, QStringLiteral("JANELA PRINCIPAL - TEXTO 3 (IDENTIFICAÇÃO DO CAIXA)"), buildTextGroup(2));
    addGroup(groupsLayout, QStringLiteral("JANELA VENDAS"), buildSaleGroup());
    groupsLayout->addStretch();
    scroll->setWidget(groups);
    body()->addWidget(scroll, 1);

    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("lblStatus"));
    // The status label takes the spare width of the button row and shows a wait message while
    // saveSettings writes.
    buttonRow()->addWidget(m_status, 1);
    m_save = addButton(QStringLiteral("Salvar configurações"), "btSalvar", [this] { saveSettings(); });

    // Must run after every group is built, since it writes into all their controls.
    fillFromWindow();
    // Index 1 is the first text group, not the picture group.
    openGroup(1);
    resize(640, 720);
}

// Returns an invalid colour when the dialog is cancelled, and every caller treats that as no
// change.
QColor TFCentralizar::chooseColourWithDialog(const QColor& initial, QWidget* parent)
{
    return QColorDialog::getColor(initial, parent);
}

// Returns an empty string on cancel; the insert handler then leaves the wallpaper untouched.
QString TFCentralizar::choosePictureWithDialog(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Inserir imagem"), {},
                                        QStringLiteral("Imagens (*.bmp *.png *.jpg *.jpeg *.gif *.ico)"));
}

// Each header is a checkable button over the body placed right below it. Its index is its position
// in m_groupHeaders, and the click handler captures that index.
void TFCentralizar::addGroup(QVBoxLayout* layout, const QString& title, QWidget* body)
{
    const int index = static_cast<int>(m_groupHeaders.size());
    auto* header = new QToolButton;
    header->setObjectName(QStringLiteral("btGrupo%1").arg(index));
    header->setText(title);
    header->setCheckable(true);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header->setStyleSheet(QStringLiteral("QToolButton { font-weight: bold; text-align: left; padding: 4px; }"));
    layout->addWidget(header);
    layout->addWidget(body);
    m_groupHeaders << header;
    m_groupBodies << body;
    // Checking a header opens it and closes all the others; unchecking folds only that one, so
    // every group can be closed at once.
    connect(header, &QToolButton::clicked, this, [this, index](bool checked) {
        if (checked)
            openGroup(index);
        else {
            m_groupBodies[index]->hide();
            m_groupHeaders[index]->setArrowType(Qt::RightArrow);
        }
    });
}

// At most one group is open; an index outside the range closes every group.
void TFCentralizar::openGroup(int index)
{
    for (int i = 0; i < m_groupHeaders.size(); ++i) {
        const bool open = i == index;
        m_groupHeaders[i]->setChecked(open);
        m_groupHeaders[i]->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_groupBodies[i]->setVisible(open);
    }
}

// Builds the controls for free text index (0..2) into m_texts[index] and wires each to changeText,
// so edits show on the surface at once. Object names get the suffix index + 1.
QWidget* TFCentralizar::buildTextGroup(int index)
{
    TextControls& c = m_texts[static_cast<size_t>(index)];
    const QString suffix = QString::number(index + 1);
    auto* body = new QWidget;
    auto* form = new QFormLayout(body);
    c.text = new QLineEdit;
    c.text->setObjectName(QStringLiteral("edTexto") + suffix);
    c.text->setEnabled(index != 2); // the third text is the cash register's name
    form->addRow(QStringLiteral("Texto:"), c.text);
    c.font = new QFontComboBox;
    c.font->setObjectName(QStringLiteral("cbFonte") + suffix);
    form->addRow(QStringLiteral("Fonte:"), c.font);
    c.size = new QSpinBox;
    c.size->setObjectName(QStringLiteral("edTamanho") + suffix);
    c.size->setRange(1, 500);
    form->addRow(QStringLiteral("Tamanho:"), c.size);
    c.style = new QComboBox;
    c.style->setObjectName(QStringLiteral("cbEstilo") + suffix);
    c.style->addItems(StyleNames);
    form->addRow(QStringLiteral("Estilo:"), c.style);
    c.alignment = new QComboBox;
    c.alignment->setObjectName(QStringLiteral("cbAlinhamento") + suffix);
    c.alignment->addItems(AlignmentNames);
    form->addRow(QStringLiteral("Alinhamento do texto:"), c.alignment);

    auto* colours = new QHBoxLayout;
    c.textColour = smallButton(QStringLiteral("Cor do texto"), {}, QStringLiteral("btCorTexto") + suffix);
    c.boxColour = smallButton(QStringLiteral("Cor da caixa"), {}, QStringLiteral("btCorCaixa") + suffix);
    colours->addWidget(c.textColour);
    colours->addWidget(c.boxColour);
    colours->addStretch();
    form->addRow(colours);
    c.autoSize = new QCheckBox(QStringLiteral("Auto dimensionar caixa de texto"));
    c.wordWrap = new QCheckBox(QStringLiteral("Quebrar linhas automaticamente"));
    c.transparent = new QCheckBox(QStringLiteral("Caixa de texto transparente"));
    c.autoSize->setObjectName(QStringLiteral("cbAutoDimensionar") + suffix);
    c.wordWrap->setObjectName(QStringLiteral("cbQuebrarLinhas") + suffix);
    c.transparent->setObjectName(QStringLiteral("cbTransparente") + suffix);
    form->addRow(c.autoSize);
    form->addRow(c.wordWrap);
    form->addRow(c.transparent);

    auto* moves = new QGridLayout;
    c.moveLeft = smallButton(QStringLiteral("◀"), QStringLiteral("Mover para a esquerda"),
                             QStringLiteral("btEsquerda") + suffix);
    c.moveRight =
        smallButton(QStringLiteral("▶"), QStringLiteral("Mover para a direita"), QStringLiteral("btDireita") + suffix);
    c.moveUp = smallButton(QStringLiteral("▲"), QStringLiteral("Mover para cima"), QStringLiteral("btCima") + suffix);
    c.moveDown =
        smallButton(QStringLiteral("▼"), QStringLiteral("Mover para baixo"), QStringLiteral("btBaixo") + suffix);
    c.narrower = smallButton(QStringLiteral("Mais estreita"), {}, QStringLiteral("btEstreitar") + suffix);
    c.wider = smallButton(QStringLiteral("Mais larga"), {}, QStringLiteral("btAlargar") + suffix);
    c.shorter = smallButton(QStringLiteral("Mais baixa"), {}, QStringLiteral("btDiminuir") + suffix);
    c.taller = smallButton(QStringLiteral("Mais alta"), {}, QStringLiteral("btAumentar") + suffix);
    c.left = new QLabel;
    c.left->setObjectName(QStringLiteral("lblEsquerda") + suffix);
    c.top = new QLabel;
    c.top->setObjectName(QStringLiteral("lblTopo") + suffix);
    moves->addWidget(c.moveUp, 0, 1);
    moves->addWidget(c.moveLeft, 1, 0);
    moves->addWidget(c.moveRight, 1, 2);
    moves->addWidget(c.moveDown, 2, 1);
    moves->addWidget(new QLabel(QStringLiteral("Posição Horizontal:")), 0, 3);
    moves->addWidget(c.left, 0, 4);
    moves->addWidget(new QLabel(QStringLiteral("Posição Vertical:")), 1, 3);
    moves->addWidget(c.top, 1, 4);
    moves->addWidget(c.narrower, 3, 0);
    moves->addWidget(c.wider, 3, 1);
    moves->addWidget(c.shorter, 3, 2);
    moves->addWidget(c.taller, 3, 3);
    form->addRow(moves);

    // textEdited is not emitted by setText, so filling the field in fillFromWindow never reaches
    // the surface.
    connect(c.text, &QLineEdit::textEdited, this,
            [this, index](const QString& text) { changeText(index, [&](style::TextStyle& s) { s.caption = text; }); });
    connect(c.font, &QFontComboBox::currentFontChanged, this, [this, index](const QFont& font) {
        changeText(index, [&](style::TextStyle& s) { s.fontName = font.family(); });
    });
    connect(c.size, &QSpinBox::valueChanged, this,
            [this, index](int size) { changeText(index, [&](style::TextStyle& s) { s.fontSize = size; }); });
    connect(c.style, &QComboBox::currentIndexChanged, this, [this, index](int choice) {
        // Underline and strike-out stay as they are.
        changeText(index, [&](style::TextStyle& s) {
            // Choices 2 and 3 are bold and choices 1 and 3 are italic, the reverse of styleIndex.
            s.fontStyle.bold = choice >= 2;
            s.fontStyle.italic = choice == 1 || choice == 3;
        });
    });
    connect(c.alignment, &QComboBox::currentIndexChanged, this, [this, index](int choice) {
        changeText(index, [&](style::TextStyle& s) { s.alignment = alignmentAt(choice); });
    });
    connect(c.autoSize, &QCheckBox::toggled, this,
            [this, index](bool on) { changeText(index, [&](style::TextStyle& s) { s.autoSize = on; }); });
    connect(c.wordWrap, &QCheckBox::toggled, this,
            [this, index](bool on) { changeText(index, [&](style::TextStyle& s) { s.wordWrap = on; }); });
    // A transparent box has no fill to colour, so its colour button is disabled along with it;
    // this runs even while filling.
    connect(c.transparent, &QCheckBox::toggled, this, [this, index](bool on) {
        m_texts[static_cast<size_t>(index)].boxColour->setEnabled(!on);
        changeText(index, [&](style::TextStyle& s) { s.transparent = on; });
    });
    // Shared wiring for the two colour buttons: text picks the font colour, otherwise the box
    // colour. With no chooser, or a cancelled dialog, the style is left as it is.
    auto colourButton = [this, index](QPushButton* button, bool text) {
        connect(button, &QPushButton::clicked, this, [this, index, text] {
            const style::TextStyle& current = m_surface.textStyle(Texts[index]);
            const QColor chosen =
                m_chooseColour ? m_chooseColour(text ? current.fontColour : current.colour, this) : QColor();
            if (chosen.isValid())
                changeText(index, [&](style::TextStyle& s) { (text ? s.fontColour : s.colour) = chosen; });
        });
    };
    colourButton(c.textColour, true);
    colourButton(c.boxColour, false);
    // Each move or resize button adds its sign times the current step to one edge or size. E.g.
    // with step 25, Mais larga turns a 200-wide box into 225, and Mais estreita on a 10-wide box
    // clamps to 0.
    auto stepButton = [this, index](QPushButton* button, int dx, int dy, int dw, int dh) {
        connect(button, &QPushButton::clicked, this, [this, index, dx, dy, dw, dh] {
            // Read at click time, so slider moves made after construction take effect.
            const int step = m_step->value();
            changeText(index, [&](style::TextStyle& s) {
                s.geometry = QRect(
                    geometryValue(s.geometry.left() + dx * step), geometryValue(s.geometry.top() + dy * step),
                    geometryValue(s.geometry.width() + dw * step), geometryValue(s.geometry.height() + dh * step));
            });
        });
    };
    stepButton(c.moveLeft, -1, 0, 0, 0);
    stepButton(c.moveRight, 1, 0, 0, 0);
    stepButton(c.moveUp, 0, -1, 0, 0);
    stepButton(c.moveDown, 0, 1, 0, 0);
    stepButton(c.narrower, 0, 0, -1, 0);
    stepButton(c.wider, 0, 0, 1, 0);
    stepButton(c.shorter, 0, 0, 0, -1);
    stepButton(c.taller, 0, 0, 0, 1);
    return body;
}

// Builds the wallpaper controls. Edits go through applyWallpaper, except the window colour, which
// is set on the surface directly.
QWidget* TFCentralizar::buildPictureGroup()
{
    auto* body = new QWidget;
    auto* form = new QFormLayout(body);
    auto* buttons = new QHBoxLayout;
    QPushButton* insert = smallButton(QStringLiteral("Inserir imagem"), {}, QStringLiteral("btInserirImagem"));
    QPushButton* remove = smallButton(QStringLiteral("Remover imagem"), {}, QStringLiteral("btRemoverImagem"));
    QPushButton* colour = smallButton(QStringLiteral("Cor da janela"), {}, QStringLiteral("btCorJanela"));
    buttons->addWidget(insert);
    buttons->addWidget(remove);
    buttons->addWidget(colour);
    buttons->addStretch();
    form->addRow(buttons);
    m_picturePath = new QLineEdit;
    m_picturePath->setObjectName(QStringLiteral("edLocalImagem"));
    // Read-only: only the insert and remove buttons change it, and saveSettings takes the picture
    // from this field rather than from the surface style.
    m_picturePath->setReadOnly(true);
    form->addRow(QStringLiteral("Local da imagem:"), m_picturePath);
    m_placement = new QComboBox;
    m_placement->setObjectName(QStringLiteral("cbAlinhamentoImagem"));
    for (const Placement& p : Placements)
        m_placement->addItem(QString::fromUtf8(p.name));
    form->addRow(QStringLiteral("Posicionamento:"), m_placement);
    m_center = new QCheckBox(QStringLiteral("Centralizar imagem na caixa"));
    m_incremental = new QCheckBox(QStringLiteral("Incrementar visualização"));
    m_proportional = new QCheckBox(QStringLiteral("Manter proporção em relação à caixa"));
    m_stretch = new QCheckBox(QStringLiteral("Preencher toda a caixa"));
    m_pictureAutoSize = new QCheckBox(QStringLiteral("Auto-dimensionar caixa"));
    for (QCheckBox* box : {m_center, m_incremental, m_proportional, m_stretch, m_pictureAutoSize})
        form->addRow(box);

    auto* sizes = new QGridLayout;
    m_pictureWidth = new QLabel;
    m_pictureHeight = new QLabel;
    m_pictureLeft = new QLabel;
    m_pictureTop = new QLabel;
    m_pictureWidth->setObjectName(QStringLiteral("lblLarguraImagem"));
    m_pictureHeight->setObjectName(QStringLiteral("lblAlturaImagem"));
    m_pictureLeft->setObjectName(QStringLiteral("lblEsquerdaImagem"));
    m_pictureTop->setObjectName(QStringLiteral("lblTopoImagem"));
    // One row per picture measure; dx, dy, dw and dh say which of left, top, width or height its
    // minus and plus buttons change.
    struct Row {
        const char* caption;
        QLabel* value;
        int dx, dy, dw, dh;
        const char* name;
    };
    const Row rows[] = {
        {"Largura da Imagem:", m_pictureWidth, 0, 0, 1, 0, "Largura"},
        {"Altura da Imagem:", m_pictureHeight, 0, 0, 0, 1, "Altura"},
        {"Posição Horizontal:", m_pictureLeft, 1, 0, 0, 0, "Esquerda"},
        {"Posição Vertical:", m_pictureTop, 0, 1, 0, 0, "Topo"},
    };
    int line = 0;
    for (const Row& row : rows) {
        sizes->addWidget(new QLabel(QString::fromUtf8(row.caption)), line, 0);
        sizes->addWidget(row.value, line, 1);
        const QString name = QString::fromLatin1(row.name);
        QPushButton* less = smallButton(QStringLiteral("−"), {}, QStringLiteral("btMenos") + name);
        QPushButton* more = smallButton(QStringLiteral("+"), {}, QStringLiteral("btMais") + name);
        sizes->addWidget(less, line, 2);
        sizes->addWidget(more, line, 3);
        for (const int sign : {-1, 1}) {
            // row is captured by value because rows is local to this builder and gone before any
            // click.
            connect(sign < 0 ? less : more, &QPushButton::clicked, this, [this, row, sign] {
                // -1 for the minus button and +1 for plus; e.g. with step 25, Largura + turns a
                // width of 300 into 325.
                const int step = m_step->value() * sign;
                applyWallpaper([&](style::WallpaperStyle& w) {
                    w.geometry = QRect(geometryValue(w.geometry.left() + row.dx * step),
                                       geometryValue(w.geometry.top() + row.dy * step),
                                       geometryValue(w.geometry.width() + row.dw * step),
                                       geometryValue(w.geometry.height() + row.dh * step));
                });
            });
        }
        ++line;
    }
    form->addRow(sizes);

    // An empty path, from a cancelled dialog or a missing chooser, changes nothing.
    connect(insert, &QPushButton::clicked, this, [this] {
        const QString path = m_choosePicture ? m_choosePicture(this) : QString();
        if (path.isEmpty())
            return;
        applyWallpaper([&](style::WallpaperStyle& w) { w.picture = path; });
        m_picturePath->setText(path);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        applyWallpaper([](style::WallpaperStyle& w) { w.picture.clear(); });
        m_picturePath->clear();
    });
    connect(colour, &QPushButton::clicked, this, [this] {
        // Sets the window colour, not the picture style, so it is not muted by m_filling and does
        // not refresh the picture numbers.
        const QColor chosen = m_chooseColour ? m_chooseColour(m_surface.colour(), this) : QColor();
        if (chosen.isValid())
            m_surface.setColour(chosen);
    });
    connect(m_placement, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An emptied combo reports -1, which must not index Placements.
        if (index >= 0)
            applyWallpaper([&](style::WallpaperStyle& w) { w.align = Placements[index].align; });
    });
    // Pairs each checkbox with the WallpaperStyle flag it sets, so one loop wires all five.
    const std::pair<QCheckBox*, bool style::WallpaperStyle::*> flags[] = {
        {m_center, &style::WallpaperStyle::center},
        {m_incremental, &style::WallpaperStyle::incrementalDisplay},
        {m_proportional, &style::WallpaperStyle::proportional},
        {m_stretch, &style::WallpaperStyle::stretch},
        {m_pictureAutoSize, &style::WallpaperStyle::autoSize},
    };
    for (const auto& [box, member] : flags) {
        connect(box, &QCheckBox::toggled, this,
                [this, member](bool on) { applyWallpaper([&](style::WallpaperStyle& w) { w.*member = on; }); });
    }
    return body;
}

// Sale options do not touch the surface. Search mode and grid colour are written to the config
// file on click, the receipt model waits for saveSettings, and the message has its own save
// button.
QWidget* TFCentralizar::buildSaleGroup()
{
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    auto* location = new QGroupBox(QStringLiteral("Localização rápida de item"));
    auto* locationLayout = new QVBoxLayout(location);
    // Radio ids 0..2 are the values stored as the sale search mode.
    auto* choices = new QButtonGroup(this);
    const QString names[] = {QStringLiteral("Pelo código de barras"), QStringLiteral("Pelo código de cadastro"),
                             QStringLiteral("Pelo nome do produto")};
    for (int i = 0; i < 3; ++i) {
        m_itemLocation[static_cast<size_t>(i)] = new QRadioButton(names[i]);
        m_itemLocation[static_cast<size_t>(i)]->setObjectName(QStringLiteral("rbLocItem%1").arg(i));
        choices->addButton(m_itemLocation[static_cast<size_t>(i)], i);
        locationLayout->addWidget(m_itemLocation[static_cast<size_t>(i)]);
    }
    // idClicked comes only from clicks, so checking a button in fillFromWindow writes nothing.
    connect(choices, &QButtonGroup::idClicked, this, [this](int id) { run([this, id] { writeItemLocation(id); }); });
    layout->addWidget(location);

    auto* row = new QHBoxLayout;
    QPushButton* colour = smallButton(QStringLiteral("Cor da Janela"), {}, QStringLiteral("btCorVendas"));
    connect(colour, &QPushButton::clicked, this, [this] { run([this] { chooseSaleColour(); }); });
    row->addWidget(colour);
    row->addSpacing(16);
    row->addWidget(new QLabel(QStringLiteral("Modelo Comprovante")));
    m_receiptModel = new QComboBox;
    m_receiptModel->setObjectName(QStringLiteral("cbModeloCupom"));
    m_receiptModel->addItems({QStringLiteral("Cupom"), QStringLiteral("Tamanho A4")});
    row->addWidget(m_receiptModel);
    row->addStretch();
    layout->addLayout(row);

    layout->addWidget(new QLabel(QStringLiteral("Mensagem para o CUPOM:")));
    auto* note = new QLabel(QStringLiteral("Mensagem limitada a 42 caracteres por linha."));
    note->setStyleSheet(QStringLiteral("color: palette(dark);"));
    layout->addWidget(note);
    m_message = new QPlainTextEdit;
    m_message->setObjectName(QStringLiteral("mmMensagem"));
    // A fixed-pitch font, so the character columns in the edit line up with the per-line limit.
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setStyleHint(QFont::Monospace);
    m_message->setFont(mono);
    m_message->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Seven lines high plus a margin, and at least 44 M glyphs wide, two more than the 42 columns
    // the note gives.
    m_message->setFixedHeight(m_message->fontMetrics().lineSpacing() * 7 + 12);
    m_message->setMinimumWidth(m_message->fontMetrics().horizontalAdvance(QString(44, QLatin1Char('M'))));
    // Every change, typed or set in code, passes through limitMessage; the load in showEvent is
    // shielded by m_filling.
    connect(m_message, &QPlainTextEdit::textChanged, this, &TFCentralizar::limitMessage);
    layout->addWidget(m_message);
    m_saveMessage = smallButton(QStringLiteral("Salvar mensagem"), {}, QStringLiteral("btSalvarMensagem"));
    // limitMessage enables it on any change; a save or reload disables it again.
    m_saveMessage->setEnabled(false);
    connect(m_saveMessage, &QPushButton::clicked, this, [this] { run([this] { saveMessage(); }); });
    layout->addWidget(m_saveMessage, 0, Qt::AlignLeft);
    return body;
}

// Copies the surface's current state into every control with m_filling set, so changeText and
// applyWallpaper return at once. Handler lines outside those two, such as the colour-button
// toggle, still run.
void TFCentralizar::fillFromWindow()
{
    m_filling = true;
    for (int i = 0; i < 3; ++i) {
        const style::TextStyle& s = m_surface.textStyle(Texts[i]);
        TextControls& c = m_texts[static_cast<size_t>(i)];
        c.text->setText(m_surface.label(Texts[i])->text());
        c.font->setCurrentFont(QFont(s.fontName));
        // Clamped to the spin box's 1..500 range; a stored size outside it is shown at the nearest
        // bound but not written back.
        c.size->setValue(std::clamp(s.fontSize, 1, 500));
        c.style->setCurrentIndex(styleIndex(s.fontStyle));
        c.alignment->setCurrentIndex(alignmentIndex(s.alignment));
        c.autoSize->setChecked(s.autoSize);
        c.wordWrap->setChecked(s.wordWrap);
        c.transparent->setChecked(s.transparent);
        c.boxColour->setEnabled(!s.transparent);
        showTextNumbers(i);
    }
    const style::WallpaperStyle& w = m_surface.wallpaperStyle();
    // Aligns are unique in Placements, so at most one entry matches; with none, the combo keeps
    // its current index.
    for (int i = 0; i < m_placement->count(); ++i) {
        if (Placements[i].align == w.align)
            m_placement->setCurrentIndex(i);
    }
    m_center->setChecked(w.center);
    m_incremental->setChecked(w.incrementalDisplay);
    m_proportional->setChecked(w.proportional);
    m_stretch->setChecked(w.stretch);
    m_pictureAutoSize->setChecked(w.autoSize);
    showWallpaperNumbers();

    // The search mode comes from the config file, not the surface, and its integer value selects
    // the radio button with the same id.
    const pos::SaleScreenSettings sale = pos::SaleScreenSettings::read(platform::IniFile(m_root.configZozIni()));
    for (int i = 0; i < 3; ++i)
        m_itemLocation[static_cast<size_t>(i)]->setChecked(int(sale.searchMode) == i);
    m_filling = false;
}

// Reloads the picture path, receipt model and receipt message each time the program shows the
// dialog. Spontaneous show events, such as a restore from minimised, keep unsaved edits.
void TFCentralizar::showEvent(QShowEvent* event)
{
    ScreenShell::showEvent(event);
    if (event->spontaneous())
        return;
    const platform::IniFile config(m_root.configZozIni());
    m_picturePath->setText(config.readString(QStringLiteral("WALLPAPER"), QStringLiteral("PICTURE")));
    // Any stored model other than 1, a missing one included, shows as Cupom.
    m_receiptModel->setCurrentIndex(config.readInt(SaleSection, QStringLiteral("MODELOCUPOM"), 0) == 1 ? 1 : 0);
    // The message is read inside run and loaded with m_filling set, so limitMessage neither trims
    // it nor enables the save button.
    run([this] {
        m_filling = true;
        m_message->setPlainText(m_receiptMessage.read());
        m_filling = false;
        m_saveMessage->setEnabled(false);
    });
}

// Starts from the surface's style, takes the box size from the label as shown, applies one change,
// writes the result back and refreshes the position labels.
void TFCentralizar::changeText(int index, const std::function<void(style::TextStyle&)>& change)
{
    if (m_filling)
        return;
    style::TextStyle s = m_surface.textStyle(Texts[index]);
    // The box as it stands now (an auto-sized one follows its text).
    s.geometry = QRect(s.geometry.topLeft(), m_surface.label(Texts[index])->size());
    change(s);
    m_surface.setTextStyle(Texts[index], s);
    showTextNumbers(index);
}

// Reads the position from the label itself rather than from the stored style.
void TFCentralizar::showTextNumbers(int index)
{
    const QLabel* label = m_surface.label(Texts[index]);
    m_texts[static_cast<size_t>(index)].left->setText(QString::number(label->x()));
    m_texts[static_cast<size_t>(index)].top->setText(QString::number(label->y()));
}

// The same copy, change and write-back pattern as changeText, for the wallpaper; it is also muted
// while filling.
void TFCentralizar::applyWallpaper(const std::function<void(style::WallpaperStyle&)>& change)
{
    if (m_filling)
        return;
    style::WallpaperStyle w = m_surface.wallpaperStyle();
    change(w);
    m_surface.setWallpaperStyle(w);
    showWallpaperNumbers();
}

void TFCentralizar::showWallpaperNumbers()
{
    const QRect& g = m_surface.wallpaperStyle().geometry;
    m_pictureWidth->setText(QString::number(g.width()));
    m_pictureHeight->setText(QString::number(g.height()));
    m_pictureLeft->setText(QString::number(g.left()));
    m_pictureTop->setText(QString::number(g.top()));
}

// Reads the whole sale section and changes only the search mode, so the other sale settings in the
// file are kept; a failed save throws.
void TFCentralizar::writeItemLocation(int index)
{
    platform::IniFile config(m_root.configZozIni());
    pos::SaleScreenSettings sale = pos::SaleScreenSettings::read(config);
    // id values 0..2 from the radio group are cast straight to the mode.
    sale.searchMode = pos::SaleSearchMode(index);
    sale.write(config);
    if (!config.save())
        settingsNotWritten();
}

void TFCentralizar::chooseSaleColour()
{
    platform::IniFile config(m_root.configZozIni());
    pos::SaleScreenSettings sale = pos::SaleScreenSettings::read(config);
    const QColor chosen = m_chooseColour ? m_chooseColour(sale.gridColour(), this) : QColor();
    // With no chooser, or a cancelled dialog, nothing is written.
    if (!chosen.isValid())
        return;
    sale.setGridColour(chosen);
    sale.write(config);
    if (!config.save())
        settingsNotWritten();
}

// Runs on every change to the message. It first deletes any characters over MaxLength from just
// before the cursor, so the text just typed or pasted is what goes. Then, if the cursor has passed
// the last column of its line and there is room, it inserts a line break. m_filling blocks the
// re-entry its own edits cause. E.g. with the text full and three characters pasted, the three
// before the cursor are removed.
void TFCentralizar::limitMessage()
{
    if (m_filling)
        return;
    m_filling = true;
    QTextCursor cursor = m_message->textCursor();
    // Pasted text beyond the limit is dropped where it was typed.
    int excess = static_cast<int>(m_message->toPlainText().size()) - shop::ReceiptMessage::MaxLength;
    // Stops at the start of the text, so with the cursor near the beginning fewer characters than
    // the excess may be removed.
    while (excess-- > 0 && cursor.position() > 0)
        cursor.deletePreviousChar();
    // Past the last column of a line the typing goes on in a new line.
    if (cursor.positionInBlock() > shop::ReceiptMessage::LineWidth - 1 &&
        m_message->toPlainText().size() < shop::ReceiptMessage::MaxLength)
        cursor.insertText(QStringLiteral("\n"));
    m_message->setTextCursor(cursor);
    m_filling = false;
    // Any change enables saving, even one trimmed away completely.
    m_saveMessage->setEnabled(true);
}

void TFCentralizar::saveMessage()
{
    // The message goes through ReceiptMessage rather than the config file opened elsewhere in this
    // dialog.
    m_receiptMessage.save(m_message->toPlainText());
    m_saveMessage->setEnabled(false);
    m_messages.show(MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Mensagem gravada com sucesso!"));
}

// Gathers the three free texts, the surface colour, the wallpaper and the receipt model into one
// config file and saves it once. The status label shows the wait message until the save returns
// and is cleared before any error is thrown.
void TFCentralizar::saveSettings()
{
    m_status->setText(QStringLiteral("Aguarde..."));
    platform::IniFile config(m_root.configZozIni());
    for (int i = 0; i < 3; ++i) {
        style::TextStyle s = m_surface.textStyle(Texts[i]);
        const QLabel* label = m_surface.label(Texts[i]);
        // Caption and geometry come from the label rather than the style, so the saved box matches
        // what is on screen, auto-sized boxes included.
        s.caption = label->text();
        s.geometry = label->geometry();
        s.write(config, Section[i]);
    }
    config.writeString(QStringLiteral("FORMPRINC"), QStringLiteral("COLOR"),
                       QString::number(platform::iniColourValue(m_surface.colour())));
    style::WallpaperStyle w = m_surface.wallpaperStyle();
    // The picture comes from the path field, which showEvent loads from the config file.
    w.picture = m_picturePath->text();
    w.write(config);
    config.writeInt(SaleSection, QStringLiteral("MODELOCUPOM"), m_receiptModel->currentIndex() == 1 ? 1 : 0);
    // Written whole or not at all: a failure leaves the previous file as it was.
    const bool saved = config.save();
    m_status->clear();
    if (!saved)
        settingsNotWritten();
    m_messages.show(MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Gravação efetuada com sucesso!"));
}

} // namespace app
