// What a card operator needs before it is saved, in the order it is checked.
#include "finance/card_operators.h"

#include <QTest>

using finance::CardOperatorInput;
using Input = finance::CardOperatorProblem::Input;

Q_DECLARE_METATYPE(finance::CardOperatorProblem::Input)

class TstCardOperators : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("days");
        QTest::addColumn<int>("input"); // -1: accepted
        QTest::addColumn<QString>("text");
        // Null text for the accepted rows; it is never compared, since the text is only checked
        // when a problem comes back.
        const auto none = QString();
        QTest::newRow("credit with days") << "VISTA"
                                          << "Crédito"
                                          << "3,49"
                                          << "30" << -1 << none;
        // Zero days is a valid term for credit: "0" is accepted, while the blank " " of the last
        // row counts as no term at all.
        QTest::newRow("credit paid the same day") << "VISTA"
                                                  << "Crédito"
                                                  << "3,49"
                                                  << "0" << -1 << none;
        // A debit operator needs no payment term, so empty days pass.
        QTest::newRow("debit without days") << "VISTA"
                                            << "Débito"
                                            << "1,79"
                                            << "" << -1 << none;
        // A name made only of blanks counts as missing and is reported against Input::Name.
        QTest::newRow("no name") << " "
                                 << "Crédito"
                                 << "3,49"
                                 << "30" << int(Input::Name) << "O campo \"Cartão\" é obrigatório!";
        QTest::newRow("no type") << "VISTA"
                                 << ""
                                 << "3,49"
                                 << "30" << int(Input::Type) << "Informe o tipo de cartão!";
        // Only the two card types are taken; any other word gets the same message as an empty
        // type.
        QTest::newRow("a type that is neither") << "VISTA"
                                                << "Crediário"
                                                << "3,49"
                                                << "30" << int(Input::Type) << "Informe o tipo de cartão!";
        // Type, fee and days are all empty, yet only the type is reported: the check returns the
        // first problem it meets, and the type comes before the fee.
        QTest::newRow("type checked before the fee") << "VISTA"
                                                     << ""
                                                     << ""
                                                     << "" << int(Input::Type) << "Informe o tipo de cartão!";
        QTest::newRow("no fee") << "VISTA"
                                << "Débito"
                                << ""
                                << "" << int(Input::Fee) << "O campo \"Taxa(%)\" é obrigatório!";
        QTest::newRow("credit without days") << "VISTA"
                                             << "Crédito"
                                             << "3,49"
                                             << " " << int(Input::Days) << "Informe o prazo para pagamento!";
    }
    void checks()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, fee);
        QFETCH(QString, days);
        QFETCH(int, input);
        QFETCH(QString, text);
        // The check yields an empty optional when the operator may be saved, otherwise the input
        // to correct and its message.
        const auto problem = finance::checkCardOperator(CardOperatorInput{name, type, fee, days});
        // Each row expects a problem exactly when its input column is zero or more.
        QCOMPARE(problem.has_value(), input >= 0);
        if (problem) {
            // The enum is compared through int, the form the rows store it in.
            QCOMPARE(int(problem->input), input);
            QCOMPARE(problem->text, text);
        }
    }
};

QTEST_MAIN(TstCardOperators)
#include "tst_card_operators.moc"
