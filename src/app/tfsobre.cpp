/*
 * Builds the modal "about" dialog as two tabs and an Ok button. The technical tab shows the
 * program's title, version, database and terminal number as mouse-selectable labels. The contacts
 * tab shows the maker's details and a clickable site link. The link goes through the injected
 * opener instead of being opened here, so the embedding code decides how a web address is shown.
 * The version, database, terminal and site labels are kept as members so callers can read them
 * back.
 */
#include "app/tfsobre.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace app {

namespace {

// Creates a selectable label and appends it to the layout, which reparents it. An object name is
// set only when one is passed, so the plain contact lines stay unnamed.
QLabel* line(const QString& text, QVBoxLayout* layout, const char* name = nullptr)
{
    auto* label = new QLabel(text);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    layout->addWidget(label);
    return label;
}

} // namespace

QString TFSobre::makerSite() { return QStringLiteral("https://www.fenwaldo.example/balcora"); }

// The customize hint with only the title hint gives a title bar with no system buttons of its own,
// so the dialog is left through Ok, which accepts it.
TFSobre::TFSobre(const QString& version, const QString& databaseName, const QString& machineNumber, UrlOpener openUrl,
                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FSobre"));
    setWindowTitle(QStringLiteral("Sobre o Sistema"));
    setModal(true);

    auto* root = new QVBoxLayout(this);
    auto* tabs = new QTabWidget;
    root->addWidget(tabs);

    auto* technical = new QWidget;
    auto* tech = new QVBoxLayout(technical);
    QLabel* product = line(QStringLiteral("Balcora - Automação Comercial"), tech, "lblProduto");
    // The heading font is the default font made 1.5 times larger and bold, for example 9 pt
    // becoming 13.5 pt. The same font object is reused for the maker's name on the contacts tab.
    QFont big = product->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    product->setFont(big);
    m_version = line(QStringLiteral("Versão: ") + version, tech, "lblVersao");
    m_database = line(QStringLiteral("Banco: ") + databaseName, tech, "lblBanco");
    // Word wrap keeps a long database name inside the dialog's width instead of widening it.
    m_database->setWordWrap(true);
    m_terminal = line(QStringLiteral("Terminal: ") + machineNumber, tech, "lblTerminal");
    tech->addStretch();
    tabs->addTab(technical, QStringLiteral("Informações Técnicas"));

    auto* contacts = new QWidget;
    auto* contact = new QVBoxLayout(contacts);
    line(QStringLiteral("Fenwaldo Sistemas"), contact)->setFont(big);
    line(QStringLiteral("Suporte técnico e atualizações do Balcora"), contact);
    line(QStringLiteral("E-mail: suporte@fenwaldo.example"), contact);
    // The site address fills both the href and the visible text. Rich text is needed for the
    // anchor to act as a link.
    m_site = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(makerSite()));
    m_site->setObjectName(QStringLiteral("lblSite"));
    m_site->setTextFormat(Qt::RichText);
    m_site->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The opener is moved into the lambda. An empty std::function is skipped, so without an opener
    // a click does nothing.
    connect(m_site, &QLabel::linkActivated, this, [openUrl = std::move(openUrl)](const QString& link) {
        if (openUrl)
            openUrl(QUrl(link));
    });
    contact->addWidget(m_site);
    contact->addStretch();
    tabs->addTab(contacts, QStringLiteral("Contatos"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Ok"));
    ok->setObjectName(QStringLiteral("btOk"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    root->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    resize(460, 260);
}

} // namespace app
