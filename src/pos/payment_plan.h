#pragma once

#include "core/money.h"
#include "core/ptbr.h"

#include <QDate>
#include <QList>
#include <QString>

namespace pos {

// "Crédito" / "Débito" of a card operator (TPCARTAO); anything else is Other.
enum class CardType { Other, Credit, Debit };
CardType cardTypeFromText(const QString& tpcartao);
QString cardTypeText(CardType type);

// A card operator (OPCARTAO) as the card payment uses it.
struct CardOperator {
    int code = 0; // CODOPCARTAO
    QString name; // NMBANDEIRA
    CardType type = CardType::Other;
    core::Money fee; // TX_ADM, percent
    int days = 0;    // NR_DIAS: days until the operator pays
};

// The first due date of a card payment: today + the operator's days.
QDate cardFirstDue(const CardOperator& op, const QDate& today);

// "Acréscimo" given as a percentage of the amount, or as a value.
core::Money surchargeValue(core::Money amount, core::Money percent);
// Zero when the amount is zero.
core::Money surchargePercent(core::Money amount, core::Money value);

struct Instalment {
    int number = 0; // NRPARC, from 1
    QDate due;      // DTVENC
    core::Money value;
};

// The instalments of a credit part or of a card part: the amount handed over
// ("Sub total"), its surcharge, the total charged and `count` instalments, the
// first due on firstDue and each next one `intervalDays` later. Every
// instalment is the total divided by the count in whole cents; the first
// instalment takes the cents left over, so the instalments always add up to
// the total charged (100,00 in 3: 33,34 + 33,33 + 33,33).
// One text for instalment values shown together: "33,33" when all are equal,
// "1ª 33,34, demais 33,33" when only the first differs, else each value
// with its number ("1ª 50,01, 2ª 50,00").
QString instalmentValuesText(const QList<core::Money>& values,
                             core::ptbr::Grouping grouping = core::ptbr::Grouping::Thousands);

class PaymentPlan {
public:
    struct Terms {
        core::Money amount;
        core::Money surchargePercent; // kept for the notes; the value is what counts
        core::Money surchargeValue;
        int count = 1;
        QDate firstDue;
        int intervalDays = 30;
    };

    // Refuses (platform::OperationError) an instalment count below 1
    // ("Número de parcelas não pode ser igual a 0."), an amount not above
    // zero, a total of fewer cents than instalments, a negative surcharge or
    // interval, and a missing first due date.
    static PaymentPlan generate(const Terms& terms);

    const Terms& terms() const { return m_terms; }
    core::Money amount() const { return m_terms.amount; }
    core::Money total() const; // amount + surcharge
    int count() const { return int(m_instalments.size()); }
    // The total divided by the count, in whole cents.
    core::Money instalmentValue() const;
    // "Valor da Parcela": instalmentValuesText of the instalments as they
    // stand (generated or corrected).
    QString valuesText(core::ptbr::Grouping grouping = core::ptbr::Grouping::Thousands) const;
    // The values `generate` gives `count` instalments of `total`.
    static QList<core::Money> values(core::Money total, int count);
    // PARCELADO: "Sim" from two instalments on.
    bool split() const { return count() >= 2; }
    const QList<Instalment>& instalments() const { return m_instalments; }
    core::Money instalmentsSum() const;
    // Whether the instalments (corrected or not) add up to the total.
    bool balanced() const { return instalmentsSum() == total(); }

    // Operator corrections of a generated instalment ("Alterar"/"Excluir"
    // in the list). A plan whose instalments no longer add up to its total
    // is refused when the sale is recorded.
    void correct(int number, const QDate& due, core::Money value);
    void remove(int number);

    // OBS of each receivable: "Total da Venda: 100,00 Acréscimo: 0,00% / 0,00
    // Desconto: 0,00% / 0,00 Total Cobrado: 100,00".
    QString notes() const;

private:
    Terms m_terms;
    QList<Instalment> m_instalments;
};

} // namespace pos
