/*
 * Edits the shop's single company row through CompanyRegistry, holding the last loaded or saved
 * record in m_record and rebuilding the boxes from it. The first programmatic show loads the row
 * and the bank accounts. Alterar checks administration rights and unlocks the boxes; Salvar
 * collects recordOnScreen, saves it and locks them again. Text boxes are found by column name in
 * m_edits, and the CNPJ box is checked on leaving focus through the event filter. Picture bytes
 * live in m_pictureBytes until saved.
 */
#include "shop/ui/tfcadempresa.h"

#include "core/cnpj.h"
#include "core/pix_payload.h"
#include "forms/letter_case.h"
#include "forms/screen_catalog.h"
#include "platform/message_service.h"
#include "platform/operation_error.h"

#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace shop {

using platform::MessageIcon;

namespace {

// The underscore after the semicolon is the blank shown in unfilled positions. The mask's
// punctuation is stripped again by digitsOf before checking or saving.
const QString CnpjMask = QStringLiteral("99.999.999/9999-99;_");
constexpr int PictureWidth = 180;
constexpr int PictureHeight = 140;

QString cashRegisterQuestion()
{
    return QStringLiteral("É necessário cadastrar um caixa \r\npara realizar operações de Venda, \r\n"
                          "Cadastro de Contas, Fluxo do Caixa, etc. \r\nDeseja cadastrar um caixa agora?");
}

} // namespace

TFCadEmpresa::TFCadEmpresa(const forms::ScreenServices& services, data::Connection& server,
                           const forms::ScreenCatalog& screens, PictureChooser choosePicture, QWidget* parent)
    : ScreenShell(services.messages, parent), m_services(services), m_registry(server, services.session),
      m_screens(screens), m_choosePicture(std::move(choosePicture))
{
    setObjectName(QStringLiteral("FCadEmpresa"));
    setTitle(QStringLiteral("CADASTRO DO ESTABELECIMENTO"));
    setWindowTitle(QStringLiteral("Balcora"));
    // The screen is hidden, not destroyed, on close, so m_loaded and the loaded record survive a
    // reopen.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    columns->addLayout(left, 1);
    body()->addLayout(columns);

    // Each call appends a titled group box to the left column and returns its form so rows can be
    // added to it.
    auto group = [left](const QString& title, const char* name) {
        auto* box = new QGroupBox(title);
        box->setObjectName(QString::fromLatin1(name));
        auto* form = new QFormLayout(box);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        left->addWidget(box);
        return form;
    };

    QFormLayout* company = group(QStringLiteral("Dados da Empresa"), "gbDadosEmpresa");
    QLineEdit* name = addEdit(company, QStringLiteral("NMFANT"), QStringLiteral("Nome Fantasia:"), 50);
    // The required property and the pale-yellow enabled background mark the trade name, the box
    // save focuses when it is empty.
    name->setProperty("required", true);
    name->setStyleSheet(QStringLiteral("QLineEdit:enabled { background: #fff6cc; }"));
    if (auto* caption = qobject_cast<QLabel*>(company->labelForField(name))) {
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
    }
    addEdit(company, QStringLiteral("RZSOC"), QStringLiteral("Razão Social:"), 50);
    QLineEdit* cnpj = addEdit(company, QStringLiteral("CNPJ"), QStringLiteral("CNPJ:"), 18);
    cnpj->setInputMask(CnpjMask);
    // The screen filters this box's events so that leaving it runs checkCnpj while editing.
    cnpj->installEventFilter(this);
    addEdit(company, QStringLiteral("IE"), QStringLiteral("Inscr. Estad.:"), 15);

    QFormLayout* address = group(QStringLiteral("Endereço"), "gbEndereco");
    addEdit(address, QStringLiteral("ENDERECO"), QStringLiteral("Endereço:"), 35);
    addEdit(address, QStringLiteral("NUMERO"), QStringLiteral("Nº:"), 10);
    addEdit(address, QStringLiteral("CEP"), QStringLiteral("CEP:"), 9);
    addEdit(address, QStringLiteral("COMPL"), QStringLiteral("Compl.:"), 30);
    addEdit(address, QStringLiteral("BAIRRO"), QStringLiteral("Bairro:"), 30);
    forms::keepInLetterCase(addEdit(address, QStringLiteral("UF"), QStringLiteral("UF:"), 2), forms::LetterCase::Upper);
    addEdit(address, QStringLiteral("CIDADE"), QStringLiteral("Cidade:"), 50);

    QFormLayout* contacts = group(QStringLiteral("Contatos"), "gbContatos");
    addEdit(contacts, QStringLiteral("TEL"), QStringLiteral("Telefone:"), 13);
    addEdit(contacts, QStringLiteral("FAX"), QStringLiteral("Fax:"), 13);
    forms::keepInLetterCase(addEdit(contacts, QStringLiteral("SITE"), QStringLiteral("Site:"), 50),
                            forms::LetterCase::Lower);
    forms::keepInLetterCase(addEdit(contacts, QStringLiteral("EMAIL"), QStringLiteral("Email:"), 50),
                            forms::LetterCase::Lower);

    auto* pictureBox = new QGroupBox(QStringLiteral("Logotipo"));
    pictureBox->setObjectName(QStringLiteral("gbImagem"));
    auto* pictureLayout = new QVBoxLayout(pictureBox);
    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("imgEmpresa"));
    m_picture->setFixedSize(PictureWidth, PictureHeight);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFrameShape(QFrame::StyledPanel);
    pictureLayout->addWidget(m_picture);
    m_insertPicture = new QPushButton(QStringLiteral("Inserir imagem"));
    m_insertPicture->setObjectName(QStringLiteral("btInserirImagem"));
    m_removePicture = new QPushButton(QStringLiteral("Excluir imagem"));
    m_removePicture->setObjectName(QStringLiteral("btExcluirImagem"));
    pictureLayout->addWidget(m_insertPicture);
    pictureLayout->addWidget(m_removePicture);
    pictureLayout->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(pictureBox, 0, Qt::AlignLeft);

    auto* pixBox = new QGroupBox(QStringLiteral("PIX (recebimento no caixa)"));
    pixBox->setObjectName(QStringLiteral("gbPix"));
    auto* pix = new QFormLayout(pixBox);
    pix->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    pix->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pixKeyType = new QComboBox;
    m_pixKeyType->setObjectName(QStringLiteral("cbPixTipoChave"));
    // The blank first entry stands for no PIX key type; showRecord falls back to it for an unknown
    // name.
    m_pixKeyType->addItem(QString());
    for (int i = 0; i < core::pix::KeyTypeCount; ++i)
        m_pixKeyType->addItem(core::pix::keyTypeName(core::pix::KeyType(i)));
    pix->addRow(QStringLiteral("Tipo da Chave:"), m_pixKeyType);
    addEdit(pix, QStringLiteral("PIX_CHAVE"), QStringLiteral("Chave:"), 77)->setMinimumWidth(0);
    addEdit(pix, QStringLiteral("PIX_NOME"), QStringLiteral("Recebedor:"), core::pix::MaxNameLength)
        ->setMinimumWidth(0);
    addEdit(pix, QStringLiteral("PIX_CIDADE"), QStringLiteral("Cidade:"), core::pix::MaxCityLength)->setMinimumWidth(0);
    m_pixAccount = new QComboBox;
    m_pixAccount->setObjectName(QStringLiteral("cbPixConta"));
    pix->addRow(QStringLiteral("Conta:"), m_pixAccount);
    right->addWidget(pixBox);
    right->addStretch();
    columns->addLayout(right, 1);
    // insertPicture throws OperationError for an unusable file and is called here only through
    // run.
    connect(m_insertPicture, &QPushButton::clicked, this, [this] { run([this] { insertPicture(); }); });
    connect(m_removePicture, &QPushButton::clicked, this, [this] { run([this] { removePicture(); }); });

    buttonRow()->addStretch();
    m_change = addButton(QStringLiteral("Alterar"), "btAlterar", [this] { change(); });
    m_save = addButton(QStringLiteral("Salvar"), "btSalvar", [this] { save(); });
    // Starts locked; load switches to editing when no row is stored.
    setEditing(false);
}

QString TFCadEmpresa::choosePictureFile(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Inserir imagem"), {},
                                        QStringLiteral("Bitmaps (*.bmp);;Imagens (*.bmp *.png *.jpg *.jpeg)"));
}

QLineEdit* TFCadEmpresa::addEdit(QFormLayout* form, const QString& column, const QString& label, int maxLength)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("ed") + column);
    edit->setMaxLength(maxLength);
    const QFontMetrics metrics = edit->fontMetrics();
    // The minimum width is three quarters of an 'M' per character, capped at 32 characters, plus
    // 16 pixels. With a 10-pixel M, a 50-character box gets 10*32*3/4+16 = 256 and the two-letter
    // UF box 10*2*3/4+16 = 31.
    edit->setMinimumWidth(metrics.horizontalAdvance(QLatin1Char('M')) * std::min(maxLength, 32) * 3 / 4 + 16);
    form->addRow(label, edit);
    // The column name is the key edit() looks up, so each column is added only once; a second box
    // would replace the first in the hash.
    m_edits.insert(column, edit);
    return edit;
}

void TFCadEmpresa::showEvent(QShowEvent* event)
{
    ScreenShell::showEvent(event);
    // Window-system shows, such as restoring from minimised, are skipped, and m_loaded makes the
    // row load only on the first programmatic show.
    if (event->spontaneous() || m_loaded)
        return;
    m_loaded = true;
    run([this] { load(); });
}

void TFCadEmpresa::load()
{
    const std::optional<CompanyRecord> stored = m_registry.read();
    // With no stored row the screen starts from an empty record, whose code is unset and
    // pixAccount is 0.
    m_record = stored.value_or(CompanyRecord{});
    m_pixAccount->clear();
    // Item data 0 is the no-account entry, matching the record default pixAccount of 0.
    m_pixAccount->addItem(QString(), 0);
    for (const CompanyBankAccount& a : m_registry.bankAccounts())
        m_pixAccount->addItem(a.caption, a.id);
    showRecord();
    if (!stored) {
        // Not registered yet: the screen opens ready to fill in.
        setEditing(true);
        edit(QStringLiteral("NMFANT"))->setFocus();
        return;
    }
    setEditing(false);
    m_change->setFocus();
}

void TFCadEmpresa::showRecord()
{
    // Each listed column writes the record member its pointer names into the box of the same
    // column name.
    for (const CompanyTextColumn& c : companyTextColumns())
        edit(QString::fromLatin1(c.column))->setText(m_record.*c.member);
    m_pictureBytes = m_record.picture;
    showPicture();
    // findText returns -1 for a name not in the list, which max turns into the blank first item.
    // The account combo below works the same way with item data.
    m_pixKeyType->setCurrentIndex(std::max(0, m_pixKeyType->findText(m_record.pixKeyType)));
    edit(QStringLiteral("PIX_CHAVE"))->setText(m_record.pixKey);
    edit(QStringLiteral("PIX_NOME"))->setText(m_record.pixName);
    edit(QStringLiteral("PIX_CIDADE"))->setText(m_record.pixCity);
    m_pixAccount->setCurrentIndex(std::max(0, m_pixAccount->findData(m_record.pixAccount)));
}

CompanyRecord TFCadEmpresa::recordOnScreen() const
{
    // Starting from a copy of m_record carries over the fields with no box, such as the code and
    // the registration date.
    CompanyRecord r = m_record;
    for (const CompanyTextColumn& c : companyTextColumns())
        r.*c.member = edit(QString::fromLatin1(c.column))->text().trimmed();
    // Replaces the trimmed mask text the loop put in cnpj, so the mask punctuation and blanks do
    // not reach the registry.
    r.cnpj = core::cnpj::digitsOf(edit(QStringLiteral("CNPJ"))->text());
    r.picture = m_pictureBytes;
    r.pixKeyType = m_pixKeyType->currentText();
    r.pixKey = edit(QStringLiteral("PIX_CHAVE"))->text().trimmed();
    r.pixName = edit(QStringLiteral("PIX_NOME"))->text().trimmed();
    r.pixCity = edit(QStringLiteral("PIX_CIDADE"))->text().trimmed();
    r.pixAccount = m_pixAccount->currentData().toInt();
    return r;
}

void TFCadEmpresa::setEditing(bool editing)
{
    // Text boxes become read-only rather than disabled, while the combos and picture buttons are
    // disabled. Alterar and Salvar are always in opposite states.
    m_editing = editing;
    for (QLineEdit* e : std::as_const(m_edits))
        e->setReadOnly(!editing);
    m_insertPicture->setEnabled(editing);
    m_removePicture->setEnabled(editing);
    m_pixKeyType->setEnabled(editing);
    m_pixAccount->setEnabled(editing);
    m_save->setEnabled(editing);
    m_change->setEnabled(!editing);
}

void TFCadEmpresa::change()
{
    // Throws for a user outside the administrative groups before anything unlocks, so the screen
    // stays read-only for them.
    m_registry.requireAdministration();
    setEditing(true);
    edit(QStringLiteral("NMFANT"))->setFocus();
}

void TFCadEmpresa::save()
{
    // Salvar is disabled outside editing, so this only guards a direct call.
    if (!m_editing)
        return;
    CompanyRecord record = recordOnScreen();
    CompanySave outcome;
    try {
        // The registry takes the record by reference, and this same record, not the screen text,
        // becomes m_record on success.
        outcome = m_registry.save(record, QDateTime::currentDateTime());
    } catch (const platform::OperationError& refusal) {
        refusal.showWith(m_services.messages);
        // The focus is chosen by re-checking the record in order: an empty trade name first, then
        // a CNPJ whose digits fail the check (its box is cleared). Every other refusal, including
        // a missing right, lands on the PIX key.
        if (record.tradeName.trimmed().isEmpty()) {
            edit(QStringLiteral("NMFANT"))->setFocus();
        } else if (!record.cnpj.isEmpty() && !core::cnpj::isValid(record.cnpj)) {
            edit(QStringLiteral("CNPJ"))->clear();
            edit(QStringLiteral("CNPJ"))->setFocus();
        } else {
            edit(QStringLiteral("PIX_CHAVE"))->setFocus();
        }
        // The screen stays in editing with the entered values, so the user can correct them and
        // save again.
        return;
    }
    m_record = record;
    showRecord();
    setEditing(false);
    m_change->setFocus();
    m_services.messages.show(MessageIcon::Information, QStringLiteral("Informação"),
                             outcome == CompanySave::Changed ? QStringLiteral("Alteração efetuada com sucesso!")
                                                             : QStringLiteral("Cadastro efetuado com sucesso!"));
    // The cash-register offer comes only after a successful save, and only while no register
    // exists. It opens the register screen only when the user answers yes, which is the default
    // button.
    if (!m_registry.cashRegistersExist() &&
        m_services.messages.ask(MessageIcon::Question, QStringLiteral("Cadastro do Caixa"), cashRegisterQuestion(),
                                platform::DefaultButton::Yes))
        m_screens.open({QStringLiteral("TFCadCaixas"), this});
}

bool TFCadEmpresa::eventFilter(QObject* watched, QEvent* event)
{
    // Focus leaving the CNPJ box outside editing is ignored. The event always continues to the
    // base filter, so nothing is swallowed.
    if (watched == edit(QStringLiteral("CNPJ")) && event->type() == QEvent::FocusOut && m_editing)
        checkCnpj();
    return ScreenShell::eventFilter(watched, event);
}

void TFCadEmpresa::checkCnpj()
{
    QLineEdit* box = edit(QStringLiteral("CNPJ"));
    const QString digits = core::cnpj::digitsOf(box->text());
    // An empty box is accepted, in line with the record's rule that the CNPJ is fourteen digits or
    // empty.
    if (digits.isEmpty() || core::cnpj::isValid(digits))
        return;
    // The bad number is cleared before the warning appears, so the box is not left holding it.
    box->clear();
    m_services.messages.show(MessageIcon::Warning, QStringLiteral("Atenção"), QStringLiteral("CNPJ inválido!"));
}

void TFCadEmpresa::insertPicture()
{
    // A missing chooser behaves like a cancelled dialog.
    const QString path = m_choosePicture ? m_choosePicture(this) : QString();
    if (path.isEmpty())
        return;
    QFile file(path);
    QByteArray bytes;
    // A file that cannot be opened leaves bytes empty and gets the same refusal as a file that is
    // not a picture.
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (bytes.isEmpty() || QImage::fromData(bytes).isNull())
        throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                                       QStringLiteral("O arquivo escolhido não é uma imagem que possa ser aberta."));
    // The file's own bytes are kept as read, not re-encoded, and the previous picture stays if the
    // check throws.
    m_pictureBytes = bytes;
    showPicture();
}

void TFCadEmpresa::removePicture()
{
    m_pictureBytes.clear();
    showPicture();
}

void TFCadEmpresa::showPicture()
{
    // Empty or undecodable bytes give a null image, which clears the label.
    const QImage image = QImage::fromData(m_pictureBytes);
    if (image.isNull()) {
        m_picture->clear();
        return;
    }
    // The picture is scaled to the 180 by 140 label keeping its proportions, so a 360 by 140
    // picture shows at 180 by 70.
    m_picture->setPixmap(
        QPixmap::fromImage(image.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Reports edit mode, not a comparison with m_record, so an unlocked screen counts as changed even
// if nothing was typed.
bool TFCadEmpresa::hasUnsavedChanges() const { return m_editing; }

void TFCadEmpresa::discardChanges()
{
    // Rebuilds the boxes from m_record, dropping typed text and any picture chosen but not saved.
    showRecord();
    setEditing(false);
}

} // namespace shop
