/*
 * A dialog that tells the user the server connection is back and that a synchronisation must run
 * before work continues. Pressing its button runs a chain through forms::runScreenAction. The
 * chain reconnects, marks the reconnection as handled, reports a fixed table-opening step and then
 * calls the context's handBack. handBack receives the dialog itself, so its setStatus, setRange
 * and setPosition update the label and bar. Each of these repaints the screen between steps. The
 * dialog accepts only when the action reports success, and otherwise it stays open for another
 * try.
 */
#include "sync/ui/tfservdesc.h"

#include "forms/screen_action.h"
#include "platform/message_service.h"
#include "platform/session.h"

#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace synchronization {

namespace {

// The server datasets the old program reopened; none is shared here, so the
// step only reports its progress.
constexpr int TablesOpened = 32;

} // namespace

QString TFServDesc::explanationText()
{
    return QStringLiteral("ATENÇÃO: A conexão com o servidor já foi reestabelecida. \r\nNo entanto, é necessário "
                          "realizar uma sincronização para continuar.");
}

TFServDesc::TFServDesc(ResyncContext context, QWidget* parent)
    : QDialog(parent), m_ctx(std::move(context)),
      m_explanation(new QLabel(platform::withPlainLineBreaks(explanationText()), this)), m_status(new QLabel(this)),
      m_progress(new QProgressBar(this)), m_synchronize(new QPushButton(QStringLiteral("Sincronizar"), this)),
      m_caller(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Balcora - Automação Comercial"));
    setObjectName(QStringLiteral("FServDesc"));
    auto* title = new QLabel(QStringLiteral("SINCRONIZAÇÃO"), this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    m_explanation->setObjectName(QStringLiteral("lblAtencao"));
    m_explanation->setWordWrap(true);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_progress->setObjectName(QStringLiteral("pbProgresso"));
    // A 0..1 range with value 0 shows an empty bar. A 0..0 range would show a busy indicator
    // instead.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_synchronize->setObjectName(QStringLiteral("btSincronizar"));
    m_caller->setObjectName(QStringLiteral("edQuemChamou"));
    // The hidden field only stores the text given to setCaller, which caller() reads back.
    m_caller->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_explanation);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addWidget(m_synchronize, 0, Qt::AlignCenter);
    layout->addWidget(m_caller);
    setMinimumWidth(460);
    // Closing does not delete the dialog, so its owner can still read it afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);

    connect(m_synchronize, &QPushButton::clicked, this, [this] { synchronize(); });
}

void TFServDesc::setCaller(const QString& caller) { m_caller->setText(caller); }
QString TFServDesc::caller() const { return m_caller->text(); }
void TFServDesc::setExplanationHidden(bool hidden) { m_explanation->setVisible(!hidden); }

void TFServDesc::synchronize()
{
    // The button stays disabled while the action runs and is re-enabled afterwards, whether the
    // action succeeded or not.
    m_synchronize->setEnabled(false);
    const bool done = forms::runScreenAction(m_ctx.messages, [this] {
        m_ctx.reconnect();
        // This is marked before the hand-back, so it stays set even if the hand-back fails.
        m_ctx.session.setReconnectionHandled(true);
        setStatus(QStringLiteral("Abrindo tabelas..."));
        // Setting the range and then its maximum as the position jumps the bar straight from empty
        // to full (0 of 32, then 32 of 32).
        setRange(TablesOpened);
        setPosition(TablesOpened);
        setStatus(QStringLiteral("Abrindo tabelas...concluído."));
        const OfflineHandback::Result result = m_ctx.handBack(*this);
        // This is reached only when handBack returned without throwing.
        m_ctx.synchronized();
        if (const QString closed = OfflineHandback::closedShiftsText(result); !closed.isEmpty())
            m_ctx.messages.show(platform::MessageIcon::Warning, QStringLiteral("Atenção"), closed);
    });
    m_synchronize->setEnabled(true);
    // When done is false the dialog stays open and the button can be pressed again.
    if (done)
        accept();
}

void TFServDesc::setStatus(const QString& text)
{
    m_status->setText(text);
    showProgress();
}

void TFServDesc::setRange(int maximum)
{
    // A maximum of 0 or less becomes 1, so the bar never switches to a busy indicator; setRange(0)
    // gives 0..1.
    m_progress->setRange(0, std::max(maximum, 1));
    m_progress->setValue(0);
    showProgress();
}

void TFServDesc::setPosition(int position)
{
    // Positions past the maximum are clamped to it, because QProgressBar ignores out-of-range
    // values. With a range of 32, position 40 shows a full bar.
    m_progress->setValue(std::min(position, m_progress->maximum()));
    showProgress();
}

// The work runs on this thread: the screen is painted between its steps.
void TFServDesc::showProgress()
{
    // Before the dialog is shown nothing is pumped. User input is excluded, so clicks and keys are
    // not handled in the middle of the work.
    if (isVisible())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace synchronization
