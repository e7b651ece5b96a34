/*
 * Decides whether a product's screen values may be saved. It reads columns through the value
 * callback and returns the first failing check with its message and the field to focus. It returns
 * nothing when all pass.
 */
#include "catalogue/product_save_check.h"

#include "data/values.h"

namespace catalogue {

namespace {

bool isBlank(const QVariant& v)
{
    // Blank means missing, NULL, or a text of only spaces; a number is never blank.
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// Blank values count as zero before any money conversion is tried.
bool isZero(const QVariant& v) { return isBlank(v) || data::moneyOf(v).isZero(); }

} // namespace

std::optional<ProductRefusal> checkProductBeforeSave(const std::function<QVariant(const QString&)>& value)
{
    auto blank = [&](const char* column) { return isBlank(value(QString::fromLatin1(column))); };
    auto zero = [&](const char* column) { return isZero(value(QString::fromLatin1(column))); };

    // This refusal names no focus column, so the focus stays where it is.
    if (blank("UNIDMED") || blank("NMPROD") || zero("VLCOMPRA") || zero("PCTLPU") || zero("VLVENDA") ||
        zero("VLVENDA2"))
        return ProductRefusal{QStringLiteral("Os campos em destaque são obrigatórios!\r\n\r\nCAMPOS OBRIGATÓRIOS:\r\n"
                                             "Unidade, Produto, Estoque atual, Valor de Compra e Valores\r\nde Venda."),
                              {}};
    // The comparison with "Sim" is exact, so other spellings skip the minimum-stock check.
    if (value(QStringLiteral("MOSTRA_ESTQ_BAIXO")).toString() == QLatin1String("Sim") && blank("QTDESTMIN"))
        return ProductRefusal{QStringLiteral("Informe o estoque mínimo para monitoramento!"),
                              QStringLiteral("QTDESTMIN")};
    const QVariant discount = value(QStringLiteral("APLICAR_DESCONTO"));
    // A text "1" passes as well as the number 1, since toInt converts both.
    if (!isBlank(discount) && discount.toInt() == 1) {
        if (blank("DATA_LIMITE_DESCONTO"))
            return ProductRefusal{QStringLiteral("Informe a data para o fim do desconto!!!"),
                                  QStringLiteral("DATA_LIMITE_DESCONTO")};
        if (zero("VLDESC"))
            return ProductRefusal{QStringLiteral("Informe o valor do desconto!!!"), QStringLiteral("VLDESC")};
    }
    return std::nullopt;
}

} // namespace catalogue
