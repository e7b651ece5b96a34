/*
 * Drives the update manager screen through steps that share its fields. verify() looks up an
 * offered version and fills the version, package and notes widgets. download() streams the package
 * into a hidden partial file while showProgress fills the bar and the status panels.
 * transferEnded() then either hands the file to install() or removes it and reports why.
 * setButtons switches the buttons at each step. A non-null m_reply marks a transfer in flight,
 * which blocks Esc and makes the destructor abort it. The file at root.vnvIni() is removed after
 * each lookup and whenever the dialog closes.
 */
#include "startup/ui/tfnovaversao.h"

#include "core/ptbr.h"
#include "platform/operation_error.h"
#include "startup/http_text.h"
#include "startup/update_check.h"
#include "startup/update_package.h"

#include <QDateEdit>
#include <QDesktopServices>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <limits>

namespace startup {

namespace {

const QString Caption = QStringLiteral("Balcora - Automação Comercial");
// Passed to setTransferTimeout: the download is aborted after this many milliseconds without data
// moving.
constexpr int DownloadLimitMs = 5000;

QString noConnectionText()
{
    return QStringLiteral("Não foi possível realizar a conexão.\r\n\r\nVerifique sua conexão com a internet e/ou as\r\n"
                          "configurações do seu firewall!");
}

// value with two decimals and thousands separators.
QString twoDecimals(double value)
{
    return core::ptbr::formatDecimal(static_cast<std::int64_t>(value * 10000.0 + 0.5), 2);
}

} // namespace

// Starts as if opened from the main window, with Verificar and Sair enabled and Download and
// Cancelar disabled. Callers change the caller through setCaller.
TFNovaVersao::TFNovaVersao(UpdateScreenContext context, QWidget* parent)
    : ScreenShell(context.messages, parent), m_context(std::move(context)), m_network(new QNetworkAccessManager(this))
{
    setTitle(QStringLiteral("GERENCIADOR DE ATUALIZAÇÃO"));
    setWindowTitle(Caption);

    auto* versions = new QFormLayout;
    auto* running = new QLabel(m_context.runningVersion);
    running->setObjectName(QStringLiteral("lblVersaoAtual"));
    m_offered = new QLabel;
    m_offered->setObjectName(QStringLiteral("lblVersao"));
    versions->addRow(QStringLiteral("Sua versão:"), running);
    versions->addRow(QStringLiteral("Versão disponível:"), m_offered);
    body()->addLayout(versions);

    m_notesBox = new QGroupBox(QStringLiteral("NOTAS DA VERSÃO"));
    m_notesBox->setCheckable(true);
    m_notesBox->setChecked(true);
    auto* notesLayout = new QVBoxLayout(m_notesBox);
    m_notes = new QTextBrowser;
    m_notes->setObjectName(QStringLiteral("mmNotas"));
    // Links are not followed inside the browser; the anchorClicked handler below decides what
    // opens.
    m_notes->setOpenLinks(false);
    m_notes->setMinimumSize(600, 220);
    notesLayout->addWidget(m_notes);
    // Unchecking the notes box hides the notes pane without clearing it.
    connect(m_notesBox, &QGroupBox::toggled, m_notes, &QWidget::setVisible);
    // Only web addresses are opened; anything else in the notes stays text.
    connect(m_notes, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            QDesktopServices::openUrl(url);
    });
    body()->addWidget(m_notesBox, 1);

    auto* package = new QFormLayout;
    m_fileName = new QLineEdit;
    m_fileName->setObjectName(QStringLiteral("edNMARQUIVO"));
    m_fileName->setReadOnly(true);
    m_size = new QLineEdit;
    m_size->setObjectName(QStringLiteral("edTAMANHO"));
    m_size->setReadOnly(true);
    m_released = new QDateEdit;
    m_released->setObjectName(QStringLiteral("deDTLANC"));
    m_released->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_released->setEnabled(false);
    // The blank special text on the minimum date shows an empty field until a release date is
    // known; verify falls back to this minimum when an offer has an invalid date.
    m_released->setSpecialValueText(QStringLiteral(" "));
    m_released->setMinimumDate(QDate(1899, 12, 30));
    m_released->setDate(m_released->minimumDate());
    package->addRow(QStringLiteral("Arquivo a ser baixado:"), m_fileName);
    package->addRow(QStringLiteral("Tam. (MB):"), m_size);
    package->addRow(QStringLiteral("Data de lcto:"), m_released);
    body()->addLayout(package);

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("pbDownload"));
    m_progress->setValue(0);
    body()->addWidget(m_progress);
    m_status = new QStatusBar;
    m_status->setSizeGripEnabled(false);
    // showProgress writes these panels by index. Panels 0 and 2 hold captions, 1 and 3 their
    // values, and 4 the downloaded size, which also stretches. Even indexes get 110 px minimum
    // width, odd ones 140 px.
    for (int panel = 0; panel < 5; ++panel) {
        auto* label = new QLabel;
        label->setMinimumWidth(panel % 2 == 0 ? 110 : 140);
        m_status->addWidget(label, panel == 4 ? 1 : 0);
        m_panels << label;
    }
    body()->addWidget(m_status);

    buttonRow()->addStretch();
    m_download = addButton(QStringLiteral("Download"), "btDownload", [this] { download(); });
    m_cancel = addButton(QStringLiteral("Cancelar"), "btCancelar", [this] { cancel(); });
    m_exit = addButton(QStringLiteral("Sair"), "btSair", [this] { accept(); });
    m_verify = addButton(QStringLiteral("Verificar"), "btVerificar", [this] { verify(); });
    setButtons(true, false, false, true);
    setCaller(FromMainWindow);
    fitToScreen();
}

// A transfer still running is disconnected before it is aborted, so abort's finished signal never
// reaches transferEnded on an object being destroyed. An open partial file is deleted.
TFNovaVersao::~TFNovaVersao()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    if (m_part.isOpen())
        m_part.remove();
}

void TFNovaVersao::setCaller(const QString& caller) { m_caller = caller; }

// QList::value gives nullptr for an index out of range, so an unknown panel yields an empty
// string.
QString TFNovaVersao::panelText(int panel) const { return m_panels.value(panel) ? m_panels[panel]->text() : QString(); }

// Escapes the text around each http or https address, wraps each address in an anchor, and keeps
// line breaks through a pre-wrap block. Example: "v2 & v3" has no address, so the loop never runs
// and the result is the pre block holding "v2 &amp; v3".
QString TFNovaVersao::linkedNotes(const QString& text)
{
    static const QRegularExpression address(QStringLiteral(R"(https?://[^\s<>"]+)"));
    QString html;
    qsizetype from = 0;
    for (auto it = address.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Text between the previous match's end and this match's start is escaped, so the
        // generated anchors are the only markup.
        html += text.mid(from, match.capturedStart() - from).toHtmlEscaped();
        const QString link = match.captured().toHtmlEscaped();
        html += QStringLiteral("<a href=\"%1\">%1</a>").arg(link);
        from = match.capturedEnd();
    }
    html += text.mid(from).toHtmlEscaped();
    return QStringLiteral("<pre style=\"white-space: pre-wrap\">") + html + QStringLiteral("</pre>");
}

// Failures are reported only when the screen was opened from the main window. From any other
// caller, each early return is silent.
void TFNovaVersao::verify()
{
    const bool fromMainWindow = m_caller == FromMainWindow;
    if (!m_context.settings.configured()) {
        if (fromMainWindow)
            messages().show(platform::MessageIcon::Error, QStringLiteral("Erro"),
                            QStringLiteral("O endereço de atualização não está configurado.\r\n\r\nInforme-o em %1, "
                                           "seção [Update], chave Server.")
                                .arg(m_context.root.configFile()));
        return;
    }
    // If no internetAvailable callback is set, this check is skipped rather than treated as
    // failed.
    if (m_context.internetAvailable && !m_context.internetAvailable()) {
        if (fromMainWindow)
            messages().show(platform::MessageIcon::Error, QStringLiteral("Erro"), noConnectionText());
        return;
    }
    const UpdateLookup lookup = lookUpUpdate(m_context.root, m_context.settings, m_context.runningVersion, 0);
    // Removed right after the lookup, whether or not the server was reached.
    QFile::remove(m_context.root.vnvIni());
    if (!lookup.reached) {
        if (fromMainWindow)
            messages().show(platform::MessageIcon::Error, QStringLiteral("Erro"), noConnectionText());
        return;
    }
    if (!lookup.offer) {
        if (fromMainWindow) {
            m_offered->clear();
            m_notes->clear();
            messages().show(platform::MessageIcon::Warning, QStringLiteral("Atenção"),
                            QStringLiteral("Nenhuma atualização disponível."));
        }
        return;
    }
    const UpdateEntry& entry = *lookup.offer;
    // The link and signature are kept for download and install; the widgets show the remaining
    // fields.
    m_link = entry.link;
    m_signature = entry.signature;
    m_fileName->setText(entry.fileName);
    m_size->setText(entry.sizeMb);
    m_offered->setText(entry.version);
    m_released->setDate(entry.released.isValid() ? entry.released : m_released->minimumDate());
    m_notes->clear();
    // The notes are optional: a failed fetch leaves the pane empty but still offers the download.
    if (const std::optional<QByteArray> notes = fetchText(QUrl(entry.notesLink), 0))
        m_notes->setHtml(linkedNotes(QString::fromUtf8(*notes)));
    m_download->setEnabled(true);
    // From start-up, Verificar is disabled once an offer is shown; otherwise it keeps its current
    // state.
    if (m_caller == FromStartup)
        m_verify->setEnabled(false);
    messages().show(platform::MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Uma nova versão do Balcora está disponível.\r\nClique em 'Download' para iniciar a "
                                   "atualização!"));
}

// Refuses to start unless a file name is shown and the link is a valid http or https URL. The
// refusal is thrown as an OperationError to whoever called download.
void TFNovaVersao::download()
{
    const QUrl url(m_link);
    if (m_fileName->text().isEmpty() || !url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        throw platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("O endereço da atualização não é válido."));
    // Example: package setup.zip is written to root/.setup.zip.baixando. Truncate discards any
    // earlier partial copy.
    m_part.setFileName(m_context.root.path() + QStringLiteral("/.") + m_fileName->text() + QStringLiteral(".baixando"));
    if (!m_part.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("Não foi possível gravar em %1.").arg(m_context.root.path()));
    // Only Cancelar stays enabled while the transfer runs.
    setButtons(false, false, true, false);
    setWindowTitle(QStringLiteral("Por favor, aguarde... Baixando instalador."));
    m_abortedByUser = false;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Balcora v") + m_context.runningVersion);
    request.setTransferTimeout(DownloadLimitMs);
    // Redirects are followed only when they do not go from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_clock.start();
    m_reply = m_network->get(request);
    // Each chunk is appended as it arrives, so the whole package is never held in memory.
    connect(m_reply, &QNetworkReply::readyRead, this, [this] { m_part.write(m_reply->readAll()); });
    connect(m_reply, &QNetworkReply::downloadProgress, this, &TFNovaVersao::showProgress);
    connect(m_reply, &QNetworkReply::finished, this, &TFNovaVersao::transferEnded);
}

// Does nothing without a transfer. After the user confirms, m_abortedByUser makes transferEnded
// show "Cancelado." instead of an error message.
void TFNovaVersao::cancel()
{
    if (!m_reply)
        return;
    if (!messages().ask(platform::MessageIcon::Question, QStringLiteral("Pergunta"),
                        QStringLiteral("Confirma cancelamento?"), platform::DefaultButton::Yes))
        return;
    m_abortedByUser = true;
    if (m_reply)
        m_reply->abort();
}

// A total of 0 or less means the size is unknown: the bar is left as it is and the remaining time
// reads 0h:0m:0s. Example: a 3 GB total exceeds the int range, so scale 1024 gives a maximum of
// 3145728.
void TFNovaVersao::showProgress(qint64 received, qint64 total)
{
    if (total > 0) {
        // In bytes while they fit the bar, in kilobytes beyond 2 GB.
        const int scale = total > std::numeric_limits<int>::max() ? 1024 : 1;
        m_progress->setMaximum(static_cast<int>(total / scale));
        m_progress->setValue(static_cast<int>(received / scale));
    }
    // The elapsed time is clamped to at least 1 ms, so the first callback never divides by zero.
    const double seconds = qMax<qint64>(m_clock.elapsed(), 1) / 1000.0;
    const double bytesPerSecond = received / seconds;
    m_panels[0]->setText(QStringLiteral("Velocidade:"));
    m_panels[1]->setText(twoDecimals(bytesPerSecond / 1024.0) + QStringLiteral(" KB/s"));
    m_panels[2]->setText(QStringLiteral("Tempo restante:"));
    // Example: 10485760 bytes left at 40960 bytes per second gives 256 s, shown as 0h:4m:16s.
    const qint64 left = total > 0 && bytesPerSecond > 0 ? qint64((total - received) / bytesPerSecond) : 0;
    const qint64 hours = left / 3600;
    const qint64 minutes = left / 60 - hours * 60;
    m_panels[3]->setText(QStringLiteral("%1h:%2m:%3s").arg(hours).arg(minutes).arg(left % 60));
    m_panels[4]->setText(twoDecimals(received / 1048576.0) + QStringLiteral(" MB de ") +
                         twoDecimals(qMax<qint64>(total, 0) / 1048576.0) + QStringLiteral(" MB"));
}

// m_reply is cleared first, so reject and cancel see no transfer. The reply is deleted later
// because its error and status are still read below. Success means no network error and an HTTP
// status below 400; a missing status reads as 0.
void TFNovaVersao::transferEnded()
{
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    if (reply->error() == QNetworkReply::NoError)
        m_part.write(reply->readAll());
    m_part.close();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status < 400) {
        install();
        return;
    }
    // After a failure Download and Sair are enabled again. Cancelar stays enabled only when the
    // user did not abort.
    m_part.remove();
    setButtons(false, true, !m_abortedByUser, true);
    clearPanels();
    m_progress->setValue(0);
    if (m_abortedByUser) {
        setWindowTitle(QStringLiteral("Cancelado."));
        return;
    }
    setWindowTitle(QStringLiteral("Conexão perdida."));
    // An HTTP error puts its status code in the title. A cancellation not asked for by the user,
    // or a timeout, gets the 1004 message. Any other error points to the firewall or antivirus.
    if (status >= 400)
        messages().show(platform::MessageIcon::Error, QString::number(status),
                        QStringLiteral("Ocorreu um erro.\r\nTente novamente!"));
    else if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError)
        messages().show(platform::MessageIcon::Error, QStringLiteral("Erro"),
                        QStringLiteral("Cód: 1004\r\n\r\nOcorreu um erro.\r\nTente novamente!"));
    else
        messages().show(
            platform::MessageIcon::Error, QStringLiteral("Erro"),
            QStringLiteral("A conexão foi interrompida antes da conclusão!\r\n\r\nÉ possível que o seu "
                           "firewall ou antivirus esteja \r\nbloqueando a conexão. Desabilite-o durante a\r\n"
                           "atualização."));
}

// run() reports whether installPackage completed, with the signature and the public key from
// settings. On failure, the screen returns to the after-failure button state. On success, accept()
// passes through done, which removes the file at root.vnvIni(), before startInstaller is called.
void TFNovaVersao::install()
{
    setWindowTitle(QStringLiteral("Extraindo arquivos..."));
    QString installer;
    const bool installed = run([&] {
        installer = installPackage(m_context.root, m_part.fileName(), m_fileName->text(), m_signature,
                                   m_context.settings.publicKey, m_context.settings.site);
    });
    if (!installed) {
        setWindowTitle(Caption);
        setButtons(false, true, false, true);
        clearPanels();
        m_progress->setValue(0);
        return;
    }
    messages().show(platform::MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Download concluído.\r\n\r\nO Balcora será finalizado para \r\nque as atualizações "
                                   "sejam aplicadas."));
    accept();
    m_context.startInstaller(installer);
}

void TFNovaVersao::setButtons(bool verify, bool download, bool cancel, bool exit)
{
    m_verify->setEnabled(verify);
    m_download->setEnabled(download);
    m_cancel->setEnabled(cancel);
    m_exit->setEnabled(exit);
}

void TFNovaVersao::clearPanels()
{
    for (QLabel* panel : std::as_const(m_panels))
        panel->clear();
}

// Each activation of the window clears the status panels.
bool TFNovaVersao::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        clearPanels();
    return ScreenShell::event(event);
}

void TFNovaVersao::reject()
{
    // Esc waits for the transfer, as "Sair" does.
    if (!m_reply)
        ScreenShell::reject();
}

// Every way of closing passes through done, so the file at root.vnvIni() is removed whatever the
// result.
void TFNovaVersao::done(int result)
{
    QFile::remove(m_context.root.vnvIni());
    ScreenShell::done(result);
}

} // namespace startup
