/*
 * A modal help dialog. On the left is a fixed-width blue band with an information icon and a
 * caption. On the right are a heading, an HTML viewer and an Ok button. The constructor builds the
 * widgets and then loads the given help file. load() reads a page into the viewer and remembers
 * its folder. That folder resolves the page's relative references and also limits where clicked
 * links may lead. A file that fails to load shows loadFailedText() as plain text.
 */
#include "forms/tftips.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace forms {

namespace {

// Help files are small; anything larger is not one of them.
constexpr qint64 MaxHelpFileBytes = 4 * 1024 * 1024;

} // namespace

TFTips::TFTips(const QString& title, const QString& helpFile, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FTips"));
    setWindowTitle(QStringLiteral("Balcora"));
    setModal(true);
    resize(760, 560);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* band = new QWidget;
    band->setObjectName(QStringLiteral("pnlAjuda"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("#pnlAjuda { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                       "stop:0 #1f4e79, stop:1 #163a5c); } #pnlAjuda QLabel { color: white; }"));
    band->setFixedWidth(150);
    auto* bandLayout = new QVBoxLayout(band);
    bandLayout->setContentsMargins(12, 24, 12, 24);
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("imgAjuda"));
    picture->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(64, 64));
    picture->setAlignment(Qt::AlignHCenter);
    bandLayout->addWidget(picture);
    auto* bandTitle = new QLabel(QStringLiteral("AJUDA +\nDICAS"));
    bandTitle->setObjectName(QStringLiteral("lblAjudaDicas"));
    QFont bandFont = bandTitle->font();
    bandFont.setPointSizeF(bandFont.pointSizeF() * 1.6);
    bandFont.setBold(true);
    bandTitle->setFont(bandFont);
    bandTitle->setAlignment(Qt::AlignHCenter);
    bandLayout->addWidget(bandTitle);
    bandLayout->addStretch();
    root->addWidget(band);

    auto* main = new QVBoxLayout;
    main->setContentsMargins(16, 16, 16, 12);
    m_heading = new QLabel(title);
    m_heading->setObjectName(QStringLiteral("lblTitulo"));
    QFont headingFont = m_heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    headingFont.setBold(true);
    m_heading->setFont(headingFont);
    main->addWidget(m_heading);
    m_text = new QTextBrowser;
    m_text->setObjectName(QStringLiteral("reAjuda"));
    m_text->setReadOnly(true);
    // The browser does not follow links itself; the anchorClicked handler below decides which ones
    // are loaded.
    m_text->setOpenLinks(false);
    // Links lead from page to page of the same help folder, nowhere else.
    connect(m_text, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        // Only a bare relative file name ending in .html is loaded. For "a.html" the path equals
        // the file name, while "sub/a.html" or "../a.html" differ from their file name. Absolute
        // URLs are not relative, and "#x" has an empty path, so no loaded link leaves m_folder.
        if (link.isRelative() && !link.path().isEmpty() && link.fileName() == link.path() &&
            link.fileName().endsWith(QStringLiteral(".html")))
            load(QDir(m_folder).filePath(link.fileName()));
    });
    main->addWidget(m_text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Ok"));
    ok->setObjectName(QStringLiteral("btOk"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    main->addLayout(buttons);
    root->addLayout(main, 1);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    load(helpFile);
    ok->setFocus();
}

QString TFTips::loadFailedText() { return QStringLiteral("***NÃO FOI POSSÍVEL CARREGAR A AJUDA***"); }

void TFTips::load(const QString& helpFile)
{
    QFile file(helpFile);
    const QFileInfo info(helpFile);
    // A missing path, a folder, a file over the size limit or a failed open all give the failure
    // text; the size is checked before readAll.
    if (!info.isFile() || info.size() > MaxHelpFileBytes || !file.open(QIODevice::ReadOnly)) {
        m_text->setPlainText(loadFailedText());
        return;
    }
    m_folder = info.absolutePath();
    // The search path lets relative images and pages in the HTML resolve against the folder of the
    // page just loaded.
    m_text->setSearchPaths({m_folder});
    m_text->setHtml(QString::fromUtf8(file.readAll()));
}

} // namespace forms
