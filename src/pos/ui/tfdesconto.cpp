/*
 * Discount and surcharge dialog driven by a DiscountMode. The mode's setup preselects, and may
 * lock, the operation and the type. relabel keeps the captions in step with the chosen operation.
 * applyDiscount parses the amount in Brazilian format and passes a DiscountRequest to the mode,
 * whose answer decides whether the dialog closes or where the focus goes.
 */
#include "pos/ui/tfdesconto.h"

#include "core/ptbr.h"
#include "platform/operation_error.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>

namespace pos {

TFDesconto::TFDesconto(platform::MessageService& messages, DiscountMode& mode, QWidget* parent)
    : ScreenShell(messages, parent), m_mode(mode)
{
    setObjectName(QStringLiteral("FDesconto"));
    setTitle(QStringLiteral("DESCONTO"));

    auto* form = new QFormLayout;
    m_operation = new QComboBox;
    m_operation->setObjectName(QStringLiteral("cbOperacao"));
    m_operation->addItems({QStringLiteral("0 - Desconto"), QStringLiteral("1 - Acréscimo")});
    // Nothing is chosen unless the mode's setup gives an operation.
    m_operation->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Operação a Ser Realizada"), m_operation);

    m_typeCaption = new QLabel(QStringLiteral("Em"));
    m_typeCaption->setObjectName(QStringLiteral("lblTipo"));
    m_type = new QComboBox;
    m_type->setObjectName(QStringLiteral("cbTipo"));
    m_type->addItems({QStringLiteral("0 - R$"), QStringLiteral("1 - %")});
    m_type->setCurrentIndex(-1);
    form->addRow(m_typeCaption, m_type);

    m_amount = new QLineEdit(QStringLiteral("0,00"));
    m_amount->setObjectName(QStringLiteral("edValor"));
    m_amount->setAlignment(Qt::AlignRight);
    // Accepts an optional minus, up to 18 digits or dots, and an optional comma with up to two
    // decimals, as in "1.234,56"; the placement of the dots is not checked, and the text is still
    // parsed by parseMoney, which may reject it.
    m_amount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.]{0,18}(,[0-9]{0,2})?")), m_amount));
    form->addRow(QStringLiteral("Valor"), m_amount);
    body()->addLayout(form);

    buttonRow()->addStretch();
    m_apply = addButton(QStringLiteral("Aplicar"), "btAplicar", [this] { applyDiscount(); });
    m_apply->setAutoDefault(true);

    const DiscountSetup setup = m_mode.setup();
    if (setup.operation)
        m_operation->setCurrentIndex(int(*setup.operation));
    m_operation->setEnabled(setup.operationEnabled);
    if (setup.unit)
        m_type->setCurrentIndex(int(*setup.unit));
    m_type->setEnabled(setup.unitEnabled);
    // Connected after the setup is applied, and relabel is then called once by hand, so the
    // captions match whatever the setup chose.
    connect(m_operation, &QComboBox::currentIndexChanged, this, [this] { relabel(); });
    relabel();
}

void TFDesconto::showEvent(QShowEvent* event)
{
    ScreenShell::showEvent(event);
    // Shows from the window system, such as a restore, keep the focus where it was; only the
    // program's own show sets it.
    if (event->spontaneous())
        return;
    // A type locked by the mode sends the focus straight to the amount.
    if (m_type->isEnabled())
        m_type->setFocus();
    else
        m_amount->setFocus();
}

void TFDesconto::relabel()
{
    switch (m_operation->currentIndex()) {
    case 0:
        m_typeCaption->setText(QStringLiteral("Tipo de Desconto"));
        m_apply->setText(QStringLiteral("Aplicar Desconto"));
        break;
    case 1:
        m_typeCaption->setText(QStringLiteral("Tipo de Acréscimo"));
        m_apply->setText(QStringLiteral("Aplicar Acréscimo"));
        break;
    default:
        m_typeCaption->setText(QStringLiteral("Em"));
        m_apply->setText(QStringLiteral("Aplicar"));
    }
}

void TFDesconto::applyDiscount()
{
    DiscountRequest request;
    // Any index other than 1, including none chosen, counts as a discount.
    request.operation = m_operation->currentIndex() == 1 ? DiscountOperation::Surcharge : DiscountOperation::Discount;
    // With no type chosen, request.unit stays unset and the mode decides what that means.
    if (m_type->currentIndex() >= 0)
        request.unit = DiscountUnit(m_type->currentIndex());
    const QString typed = m_amount->text().trimmed();
    // An empty field counts as zero; otherwise an empty optional from parseMoney means the text is
    // not a valid amount.
    const std::optional<core::Money> amount = typed.isEmpty() ? core::Money() : core::ptbr::parseMoney(typed);
    const auto focusAmount = [this] {
        m_amount->setFocus();
        m_amount->selectAll();
    };
    if (!amount) {
        focusAmount();
        throw platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Atenção"),
                                       QStringLiteral("Informe um valor válido!"));
    }
    request.amount = *amount;
    DiscountNext next = DiscountNext::StayOnAmount;
    // next starts as StayOnAmount, so if run reports failure the focus goes back to the amount.
    const bool done = run([&] { next = m_mode.apply(request, messages()); });
    if (done && next == DiscountNext::Close) {
        accept();
        return;
    }
    if (done && next == DiscountNext::StayOnType)
        m_type->setFocus();
    else
        focusAmount();
}

} // namespace pos
