// What the operator types at the checkout, read without a database: the
// entry pair, the quantity, scale labels and the receipt's item lines.
#include "platform/ini_file.h"
#include "platform/operation_error.h"
#include "pos/entry_pair.h"
#include "pos/receipt_builder.h"
#include "pos/scale_label.h"
#include "core/ptbr.h"

#include <QTemporaryDir>
#include <QTest>

using pos::EntryResult;

// Registers the enum with Qt's metatype system so it can be a QTest data column.
Q_DECLARE_METATYPE(pos::EntryResult)

class TstCheckoutEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void entryPair_data()
    {
        // The field is QUANTITY*CODE, trimmed of blanks around it, and a code alone means one
        // unit. Quantity and code are compared only when the result is `Valid`.
        QTest::addColumn<QString>("field");
        QTest::addColumn<EntryResult>("result");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("code");
        QTest::newRow("quantity and code") << "5*789" << EntryResult::Valid << "5"
                                           << "789";
        QTest::newRow("code alone is one unit") << "789" << EntryResult::Valid << "1"
                                                << "789";
        QTest::newRow("decimal quantity") << "2,5*789" << EntryResult::Valid << "2,5"
                                          << "789";
        QTest::newRow("blanks around") << "  3*789 " << EntryResult::Valid << "3"
                                       << "789";
        QTest::newRow("empty") << "" << EntryResult::Empty << ""
                               << "";
        QTest::newRow("blank") << "   " << EntryResult::Empty << ""
                               << "";
        // Two adjacent stars and stars separated by digits are both classed as `MalformedStars`,
        // so a field may hold at most one star.
        QTest::newRow("two stars") << "5**789" << EntryResult::MalformedStars << ""
                                   << "";
        QTest::newRow("stars apart") << "1*2*3" << EntryResult::MalformedStars << ""
                                     << "";
        QTest::newRow("no quantity") << "*789" << EntryResult::QuantityMissing << ""
                                     << "";
        QTest::newRow("no code") << "5*" << EntryResult::CodeMissing << ""
                                 << "";
    }
    void entryPair()
    {
        QFETCH(QString, field);
        QFETCH(EntryResult, result);
        QFETCH(QString, quantity);
        QFETCH(QString, code);
        const pos::EntryPair pair = pos::parseEntryPair(field);
        QCOMPARE(pair.result, result);
        if (result == EntryResult::Valid) {
            QCOMPARE(pair.quantityText, quantity);
            QCOMPARE(pair.codeText, code);
        }
    }

    void entryPairMessages_data()
    {
        // Each refusal has its own caption and opening line. Every text shows the QUANTITY*CODE
        // format with an example, and only the rows marked true end with the hint that a code
        // alone adds one unit.
        QTest::addColumn<EntryResult>("result");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<bool>("singleUnitHint");
        QTest::newRow("0") << EntryResult::Empty << "Atenção"
                           << "Nenhum código informado!\r\n\r\nPara inserir" << false;
        QTest::newRow("1") << EntryResult::MalformedStars << "Erro"
                           << "Estrutura de inclusão inválida!\r\n\r\n"
                           << false;
        QTest::newRow("3") << EntryResult::QuantityMissing << "Erro"
                           << "Quantidade não informada!\r\n\r\n"
                           << true;
        QTest::newRow("4") << EntryResult::CodeMissing << "Erro"
                           << "Código não informado!\r\n\r\n"
                           << true;
    }
    void entryPairMessages()
    {
        QFETCH(EntryResult, result);
        QFETCH(QString, caption);
        QFETCH(QString, opening);
        QFETCH(bool, singleUnitHint);
        // Builds the message for a result without throwing it, so caption and text can be read
        // directly.
        const platform::OperationError e = pos::entryPairError(result);
        QCOMPARE(e.caption(), caption);
        QVERIFY2(e.text().startsWith(opening), qPrintable(e.text()));
        QVERIFY(e.text().contains(QStringLiteral("QUANTIDADE*CÓDIGO DO PRODUTO\r\n\r\nEx.: 5*55946525")));
        QCOMPARE(
            e.text().endsWith(QStringLiteral("\r\n\r\nPara inserir uma unidade do item, basta informar o código.")),
            singleUnitHint);
    }

    void saleQuantity_data()
    {
        // Quantities use a decimal comma with at most three decimals and must be above zero.
        // Accepted ones print with three decimals, so "2,5" prints as "2,500". A dot, a trailing
        // or lone comma, letters, zero, a negative sign, a fourth decimal and the ten-digit row
        // are all refused.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("whole") << "5"
                               << "5,000";
        QTest::newRow("decimal") << "2,5"
                                 << "2,500";
        QTest::newRow("three decimals") << "1,234"
                                        << "1,234";
        QTest::newRow("comma alone") << ","
                                     << "";
        QTest::newRow("two commas") << "1,2,3"
                                    << "";
        QTest::newRow("zero") << "0"
                              << "";
        QTest::newRow("zero with decimals") << "0,000"
                                            << "";
        QTest::newRow("negative") << "-1"
                                  << "";
        QTest::newRow("four decimals") << "1,2345"
                                       << "";
        QTest::newRow("trailing comma") << "5,"
                                        << "";
        QTest::newRow("dot") << "1.5"
                             << "";
        QTest::newRow("letters") << "abc"
                                 << "";
        QTest::newRow("too large") << "1234567890"
                                   << "";
    }
    void saleQuantity()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const std::optional<core::Quantity> q = pos::parseSaleQuantity(text);
        // An empty expected string marks a row that must be refused.
        if (expected.isEmpty()) {
            QVERIFY(!q);
            return;
        }
        QVERIFY(q);
        QCOMPARE(core::ptbr::quantity(*q), expected);
    }

    void labelsDecode_data()
    {
        // `preset` indexes `scalePresets()`, and `kind` is compared as the integer of the decoded
        // value kind. The row names pair 0 with price, 1 with weight and 2 with quantity.
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("kind");
        QTest::newRow("A price") << 0 << "2123400012349"
                                 << "1234"
                                 << "12,340" << 0;
        // Under preset 0, a changed final digit still decodes to the same code and value as the
        // row above.
        QTest::newRow("A wrong check digit") << 0 << "2123400012341"
                                             << "1234"
                                             << "12,340" << 0;
        QTest::newRow("B weight") << 1 << "2123400012345"
                                  << "1234"
                                  << "1,234" << 1;
        QTest::newRow("C quantity") << 2 << "2123400012345"
                                    << "1234"
                                    << "1,234" << 2;
        QTest::newRow("D price") << 3 << "2123450012347"
                                 << "12345"
                                 << "12,340" << 0;
        QTest::newRow("E weight") << 4 << "2123450012343"
                                  << "12345"
                                  << "1,234" << 1;
        QTest::newRow("F quantity") << 5 << "2123450012343"
                                    << "12345"
                                    << "1,234" << 2;
        QTest::newRow("G weight") << 6 << "2123456012340"
                                  << "123456"
                                  << "1,234" << 1;
        QTest::newRow("H quantity") << 7 << "2123456012340"
                                    << "123456"
                                    << "1,234" << 2;
    }
    void labelsDecode()
    {
        QFETCH(int, preset);
        QFETCH(QString, label);
        QFETCH(QString, code);
        QFETCH(QString, value);
        QFETCH(int, kind);
        // `at` needs a preset index that is within the list.
        const pos::ScaleLabel decoded = pos::decodeScaleLabel(pos::scalePresets().at(preset).layout, label);
        QCOMPARE(decoded.productCode, code);
        QCOMPARE(core::ptbr::quantity(decoded.value), value);
        QCOMPARE(int(decoded.kind), kind);
    }

    void labelsRefused_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("opening");
        // Under preset 0, a label with another first digit, letters or nothing at all gets the
        // same opening. A nine-digit label is refused with a length message that names 12 as the
        // least the layout accepts.
        const QString notScale = QStringLiteral("O código não parece ter sido impresso por uma balança.");
        QTest::newRow("other prefix") << "3123400012349" << notScale;
        QTest::newRow("letters") << "212X400012349" << notScale;
        QTest::newRow("empty") << "" << notScale;
        QTest::newRow("shorter than the layout")
            << "212340001"
            << "O código informado tem 9 dígitos; a estrutura configurada exige ao menos 12.";
    }
    void labelsRefused()
    {
        QFETCH(QString, label);
        QFETCH(QString, opening);
        try {
            pos::decodeScaleLabel(pos::scalePresets().at(0).layout, label);
            // Reached only when decoding did not throw, which fails the row.
            QFAIL("label accepted");
        } catch (const platform::OperationError& e) {
            // Every refusal here uses the "Erro" caption.
            QCOMPARE(e.caption(), QStringLiteral("Erro"));
            QVERIFY2(e.text().startsWith(opening), qPrintable(e.text()));
        }
    }

    // A custom layout read back from the settings, and the defaults for the
    // keys a hand-edited file lacks.
    void layoutSettings()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ConfigZoz.ini"));
        {
            // A file that does not exist yet has no layout, and reading one gives a
            // default-constructed `ScaleLayout`.
            platform::IniFile ini(path);
            QVERIFY(!pos::hasScaleLayout(ini));
            QCOMPARE(pos::readScaleLayout(ini), pos::ScaleLayout{});
            // A custom layout with prefix 7, a 3-digit code, 2 fixed zeros and a 4-digit quantity
            // with no decimals or check digit. It is saved and read back through a new `IniFile`.
            pos::ScaleLayout custom{.totalLength = 12,
                                    .prefix = 7,
                                    .codeLength = 3,
                                    .fixedZeros = 2,
                                    .kind = pos::ScaleValueKind::Quantity,
                                    .valueLength = 4,
                                    .decimals = 0,
                                    .checkDigit = false};
            pos::writeScaleLayout(ini, custom);
            QVERIFY(ini.save());
        }
        platform::IniFile ini(path);
        QVERIFY(pos::hasScaleLayout(ini));
        const pos::ScaleLayout read = pos::readScaleLayout(ini);
        QCOMPARE(read.prefix, 7);
        QCOMPARE(read.kind, pos::ScaleValueKind::Quantity);
        QVERIFY(!read.checkDigit);
        // No decimals: the value is a whole number.
        const pos::ScaleLabel decoded = pos::decodeScaleLabel(read, QStringLiteral("712300000499"));
        QCOMPARE(decoded.productCode, QStringLiteral("123"));
        QCOMPARE(core::ptbr::quantity(decoded.value), QStringLiteral("4,000"));

        // Removing the code length and check digit keys shows two fallbacks. The sale reader uses
        // a code length of 6, while the editing reader gives 0 and a checked check digit, the same
        // values the settings screen shows for an empty file.
        ini.deleteKey(QStringLiteral("BALANCA"), QStringLiteral("TAMCDP"));
        ini.deleteKey(QStringLiteral("BALANCA"), QStringLiteral("DIGVER"));
        QCOMPARE(pos::readScaleLayout(ini).codeLength, 6);
        QCOMPARE(pos::readScaleLayoutForEditing(ini).codeLength, 0);
        QVERIFY(pos::readScaleLayoutForEditing(ini).checkDigit);
    }

    void itemBlock_data()
    {
        // An item prints as a line with its number, barcode and name, then quantity × unit price
        // with the subtotal. A discount line with the total after the discount is added only when
        // the discount is not zero.
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QStringList>("lines");
        // Here 2 × 3,50 = 7,00 and a discount of 0,70 leaves 6,30 on the third line.
        QTest::newRow("with a discount") << 1 << "7891234567895"
                                         << "ARROZ"
                                         << "0,70"
                                         << QStringList{QStringLiteral("001   7891234567895 ARROZ"),
                                                        QStringLiteral("       2,000 x 3,50          I1     7,00"),
                                                        QStringLiteral("desconto          -0,70             6,30")};
        // The item number is padded to three digits. The barcode column is padded to 13
        // characters, so an 8-digit code is followed by blanks before the name.
        QTest::newRow("eight-digit code, tenth item")
            << 10 << "12345670"
            << "FEIJAO"
            << "0,00"
            << QStringList{QStringLiteral("010   12345670      FEIJAO"),
                           QStringLiteral("       2,000 x 3,50          I1     7,00")};
        // With no barcode, the name follows the number after four blanks and is cut to 23
        // characters.
        QTest::newRow("long name cut, no code")
            << 2 << ""
            << "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMN"
            << "0,00"
            << QStringList{QStringLiteral("002") + QString(4, QLatin1Char(' ')) +
                               QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW"),
                           QStringLiteral("       2,000 x 3,50          I1     7,00")};
        // Item 100 still fits the three-digit number column, and a one-digit code is padded to 13
        // before the name.
        QTest::newRow("hundredth item keeps its number line")
            << 100 << "1"
            << "X"
            << "0,00"
            << QStringList{QStringLiteral("100   1") + QString(12, QLatin1Char(' ')) + QStringLiteral(" X"),
                           QStringLiteral("       2,000 x 3,50          I1     7,00")};
    }
    void itemBlock()
    {
        QFETCH(int, number);
        QFETCH(QString, barcode);
        QFETCH(QString, name);
        QFETCH(QString, discount);
        QFETCH(QStringList, lines);
        pos::SaleItem item;
        item.barcode = barcode;
        item.name = name;
        item.quantity = core::Quantity::fromInt(2);
        item.unitPrice = *core::ptbr::parseMoney(u"3,50");
        item.subtotal = *core::ptbr::parseMoney(u"7,00");
        item.totalDiscount = *core::ptbr::parseMoney(discount);
        // The total is derived, so the discount line shows the subtotal less the parsed discount.
        item.total = item.subtotal - item.totalDiscount;
        QCOMPARE(pos::receipt::itemBlock(number, item), lines);
    }

    void header()
    {
        const pos::ReceiptCompany company{QStringLiteral("MERCADO BOM PRECO"),
                                          QStringLiteral("RUA A"),
                                          QStringLiteral("10"),
                                          QStringLiteral("CENTRO"),
                                          QStringLiteral("11.222.333/0001-81"),
                                          QStringLiteral("123"),
                                          QStringLiteral("(11)5555-0000")};
        const QStringList lines =
            pos::receipt::header(company, QStringLiteral("127305"), QStringLiteral("10/03/2026 10:30:00"));
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines.at(1), QStringLiteral("RUA A, 10-CENTRO"));
        QCOMPARE(lines.at(2), QStringLiteral("CNPJ: 11.222.333/0001-81  I.E: 123"));
        QCOMPARE(lines.at(4), QStringLiteral("      CUPOM NÃO FISCAL"));
        QCOMPARE(lines.at(5), QStringLiteral("VENDA Nº: 127305 10/03/2026 10:30:00"));
        QCOMPARE(lines.at(6), QStringLiteral("CLIENTE: "));
        QCOMPARE(lines.at(7), QString(42, QLatin1Char('-')));
    }
};

QTEST_GUILESS_MAIN(TstCheckoutEntry)
#include "tst_checkout_entry.moc"
