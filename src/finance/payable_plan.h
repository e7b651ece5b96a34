#pragma once

#include "core/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace finance {

// The limits of the plan's count and its day spans.
constexpr int PlanMinimum = 1;
constexpr int PlanMaximum = 365;

// The amounts of an instalment plan: the account, its surcharge as a
// percentage and as a value (through the pricing formulas), the value
// charged and one instalment of it (to four decimals).
struct PlanAmounts {
    core::Money value;            // "Valor da Conta (R$)"
    core::Money surchargePercent; // "Acréscimo (%)"
    core::Money surcharge;        // "Acréscimo (R$)"
    core::Money charged;          // "Valor Cobrado (R$)"
    core::Money instalment;       // "Valor da Parcela (R$)"
};
PlanAmounts planBySurchargePercent(core::Money value, core::Money percent, int instalments);
PlanAmounts planBySurchargeValue(core::Money value, core::Money surcharge, int instalments);
// One instalment of what is charged; the whole of it while the count is not
// above zero.
core::Money planInstalment(core::Money charged, int instalments);

// One instalment being prepared.
struct PreparedInstalment {
    int number = 0; // NRPARCATU
    int count = 0;  // TOTPARC: the number generated
    QDate due;
    core::Money value;   // VLCAP: the instalment's value to four decimals
    core::Money charged; // VLCOBRADO: to two decimals
};

// What "Gerar Parcelas" divides.
struct PayablePlanTerms {
    int supplier = 0;
    QString supplierName;
    QString documentKind = QStringLiteral("Código do Pedido");
    QString documentNumber; // the order's code
    QString history = QStringLiteral("PEDIDO DE COMPRA");
    core::Money instalmentValue; // "Valor da Parcela"
    QDate issue;                 // "Emissão"
    int instalments = 1;
    int firstDays = 48;    // "1ª Parcela (dias)"
    int intervalDays = 30; // "Intervalo (dias)"
    // Instalments the account comes with (a supplier's invoice bills its
    // own): the plan starts with them instead of dividing the value.
    QList<PreparedInstalment> proposed;
};

// The instalments one plan screen prepares before they become payables. They
// belong to that screen alone (no other terminal or plan sees them) and each
// generation replaces the previous one.
class PayablePlan {
public:
    // Instalment k falls due issue + firstDays + intervalDays × (k − 1).
    // Throws platform::OperationError for a count or span outside 1–365.
    void generate(const PayablePlanTerms& terms, const QDateTime& now);
    // Starts with the terms' proposed instalments.
    void propose(const PayablePlanTerms& terms, const QDateTime& now);
    void remove(int index);
    void setDue(int index, const QDate& due);
    void clear();

    const QList<PreparedInstalment>& instalments() const { return m_instalments; }
    const PayablePlanTerms& terms() const { return m_terms; }
    QDateTime generatedAt() const { return m_generatedAt; }

private:
    PayablePlanTerms m_terms;
    QDateTime m_generatedAt;
    QList<PreparedInstalment> m_instalments;
};

} // namespace finance
