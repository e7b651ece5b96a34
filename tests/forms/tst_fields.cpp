// The field kinds of register screens over a row being edited: what a row
// holds is shown as pt-BR text, what is typed goes back as the exact value
// (NULL included), and text that is no value is kept off the row.
#include "data/data_module.h"
#include "support/scratch_database.h"
#include "data/values.h"
#include "forms/check_field.h"
#include "forms/date_field.h"
#include "forms/decimal_field.h"
#include "forms/image_field.h"
#include "forms/list_field.h"
#include "forms/lookup_field.h"
#include "forms/memo_field.h"
#include "forms/text_field.h"
#include "platform/testing/recording_message_service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using forms::DateField;
using forms::DecimalKind;

namespace {

const QString Unset = QStringLiteral("<NULL>");

// Decides whether a row's value matches the expected one; an invalid and a null QVariant both
// count as NULL, so two NULLs are equal and NULL never equals a value.
bool sameValue(const QVariant& a, const QVariant& b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull;
    // numericUnits yields units for the numeric kinds; when either side has them, both need equal
    // units plus the same type or two integer values.
    const auto ua = data::numericUnits(a);
    const auto ub = data::numericUnits(b);
    if (ua || ub) // money stays money, a quantity a quantity; integers of any width
        return ua == ub && (a.metaType() == b.metaType() || (data::isIntegerValue(a) && data::isIntegerValue(b)));
    return a == b;
}

// Money from raw units; the rows below show the scale, e.g. 12345600 units shown as "1.234,56".
QVariant money(std::int64_t units) { return QVariant::fromValue(core::Money::fromUnits(units)); }
QVariant quantity(std::int64_t units) { return QVariant::fromValue(core::Quantity::fromUnits(units)); }

} // namespace

// Qt Test case for each field kind over a fresh row of a scratch server database, checking the
// text shown, the value written back and the refusal of bad text.
class TstFields : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<data::DataModule> m_dm;
    platform::testing::RecordingMessageService m_messages;
    // Read back in initTestCase from the group inserted there, so lookup rows have a code that
    // exists.
    QVariant m_bebidas; // CODGRUPO of the group "BEBIDAS"

    // A field of the given kind over `column` of a new row of `table`.
    std::unique_ptr<forms::Field> makeField(const QString& kind, data::Dataset& row, const QString& column,
                                            QWidget* panel)
    {
        const QString label = QStringLiteral("Campo");
        // Each kind string maps to one field class; check stores "F" checked and "M" unchecked,
        // list offers UN, KG and CX, and lookup takes names from GRUPO by CODGRUPO with no search
        // screens.
        if (kind == QLatin1String("text"))
            return std::make_unique<forms::TextField>(row, column, label, forms::FieldOptions(), panel);
        if (kind == QLatin1String("money"))
            return std::make_unique<forms::DecimalField>(row, column, label, DecimalKind::Money, forms::FieldOptions(),
                                                         panel);
        if (kind == QLatin1String("percentage"))
            return std::make_unique<forms::DecimalField>(row, column, label, DecimalKind::Percentage,
                                                         forms::FieldOptions(), panel);
        if (kind == QLatin1String("quantity"))
            return std::make_unique<forms::DecimalField>(row, column, label, DecimalKind::Quantity,
                                                         forms::FieldOptions(), panel);
        if (kind == QLatin1String("date"))
            return std::make_unique<DateField>(row, column, label, DateField::Kind::Date, forms::FieldOptions(), panel);
        if (kind == QLatin1String("date-time"))
            return std::make_unique<DateField>(row, column, label, DateField::Kind::DateTime, forms::FieldOptions(),
                                               panel);
        if (kind == QLatin1String("check"))
            return std::make_unique<forms::CheckField>(row, column, label, QStringLiteral("F"), QStringLiteral("M"),
                                                       forms::FieldOptions(), panel);
        if (kind == QLatin1String("list"))
            return std::make_unique<forms::ListField>(row, column, label, QStringList{"UN", "KG", "CX"},
                                                      forms::FieldOptions(), panel);
        if (kind == QLatin1String("memo"))
            return std::make_unique<forms::MemoField>(row, column, label, forms::FieldOptions(), panel);
        if (kind == QLatin1String("lookup"))
            return std::make_unique<forms::LookupField>(
                row, column, label,
                forms::LookupSource{QStringLiteral("GRUPO"), QStringLiteral("CODGRUPO"), QStringLiteral("NMGRUPO"), {}},
                nullptr, m_messages, forms::FieldOptions(), panel);
        // qFatal ends the whole run, so a kind string missing above fails at once instead of
        // yielding a null field.
        qFatal("unknown field kind");
    }

    // What the field shows, as one text: a check box as "[x]" or "[ ]".
    static QString shown(const forms::Field& field)
    {
        // Reads whichever control the field hands focus to, so one helper serves every kind; any
        // other control gives an empty string.
        QWidget* target = field.focusTarget();
        if (auto* edit = qobject_cast<QLineEdit*>(target))
            return edit->text();
        if (auto* box = qobject_cast<QComboBox*>(target))
            return box->currentText();
        if (auto* check = qobject_cast<QCheckBox*>(target))
            return check->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]");
        if (auto* memo = qobject_cast<QPlainTextEdit*>(target))
            return memo->toPlainText();
        return {};
    }

    // Enters text as the user would in that kind of control.
    static void enter(forms::Field& field, const QString& text)
    {
        // Writes the control's content directly; for a combo box the text is looked up, and text
        // not among its items gives index -1.
        QWidget* target = field.focusTarget();
        if (auto* edit = qobject_cast<QLineEdit*>(target))
            edit->setText(text);
        else if (auto* box = qobject_cast<QComboBox*>(target))
            box->setCurrentIndex(box->findText(text));
        else if (auto* check = qobject_cast<QCheckBox*>(target))
            check->setChecked(text == QLatin1String("[x]"));
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(target))
            memo->setPlainText(text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The server schema is built once for all tests of this case.
        m_scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server);
        m_dm = std::make_unique<data::DataModule>(data::Role::Server);
        m_dm->connect(m_scratch->params());
        m_dm->connection().execute(QStringLiteral("insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) "
                                                  "values (gen_id(GRUPO, 1), 'BEBIDAS', current_timestamp, 'adm')"));
        // The key made by gen_id is read back instead of assumed.
        m_bebidas = m_dm->connection().queryValue(QStringLiteral("select CODGRUPO from GRUPO"));
    }

    void cleanupTestCase()
    {
        // The data module goes before the scratch database it is connected to.
        m_dm.reset();
        m_scratch.reset();
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");

        const QString p = QStringLiteral("PRODUTO");
        QTest::newRow("text") << "text" << p << "NMPROD" << QVariant(QStringLiteral("ARROZ 5KG")) << "ARROZ 5KG";
        QTest::newRow("text, NULL") << "text" << p << "NMPROD" << QVariant() << "";
        // Money units are ten-thousandths: 12345600 / 10000 = 1234.56, shown with "." grouping
        // thousands and "," before the cents.
        QTest::newRow("money") << "money" << p << "VLVENDA" << money(12345600) << "1.234,56";
        // -500 units is -0.05, and the sign is kept with no whole part.
        QTest::newRow("money, negative cents") << "money" << p << "VLVENDA" << money(-500) << "-0,05";
        QTest::newRow("money, large") << "money" << p << "VLVENDA" << money(9876543210120000) << "987.654.321.012,00";
        QTest::newRow("money, NULL") << "money" << p << "VLVENDA" << QVariant() << "";
        // A percentage is held as Money too: 125000 units shows as "12,50".
        QTest::newRow("percentage") << "percentage" << p << "PCTLPU" << money(125000) << "12,50";
        // A quantity shows three decimals: 15010 / 10000 = 1.501, shown "1,501".
        QTest::newRow("quantity") << "quantity" << p << "QTDESTATU" << quantity(15010) << "1,501";
        QTest::newRow("quantity, NULL") << "quantity" << p << "QTDESTATU" << QVariant() << "";
        // 29 February 2024 is a leap day that exists, shown day/month/year.
        QTest::newRow("date") << "date" << p << "DATA_LIMITE_DESCONTO" << QVariant(QDate(2024, 2, 29)) << "29/02/2024";
        QTest::newRow("date, NULL") << "date" << p << "DATA_LIMITE_DESCONTO" << QVariant() << "";
        QTest::newRow("date-time") << "date-time" << p << "DTCAD"
                                   << QVariant(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)))
                                   << "31/12/2023 23:59:58";
        QTest::newRow("date-time, NULL") << "date-time" << p << "DTCAD" << QVariant() << "";
        // Checked stores "F" and unchecked "M", the two texts makeField gives the check field.
        QTest::newRow("check, checked") << "check"
                                        << "CLIENTE"
                                        << "SEXO" << QVariant(QStringLiteral("F")) << "[x]";
        QTest::newRow("check, unchecked") << "check"
                                          << "CLIENTE"
                                          << "SEXO" << QVariant(QStringLiteral("M")) << "[ ]";
        QTest::newRow("list") << "list" << p << "UNIDMED" << QVariant(QStringLiteral("KG")) << "KG";
        QTest::newRow("list, NULL") << "list" << p << "UNIDMED" << QVariant() << "";
        // The memo keeps its line break through the round trip.
        QTest::newRow("memo") << "memo" << p << "IMAGEM" << QVariant(QStringLiteral("linha 1\nlinha 2"))
                              << "linha 1\nlinha 2";
        QTest::newRow("memo, NULL") << "memo" << p << "IMAGEM" << QVariant() << "";
        QTest::newRow("lookup") << "lookup" << p << "CODGRUPO" << QVariant() << ""; // the key is filled in below
        QTest::newRow("lookup, NULL") << "lookup" << p << "CODGRUPO" << QVariant() << "";
    }
    // A value shown by the field comes back unchanged when that text is
    // entered into a fresh row; an empty control is NULL and counts as empty.
    void roundTrip()
    {
        QFETCH(QString, kind);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        // The group key is only known after initTestCase, so the "lookup" row takes it here, shown
        // as the code's digits.
        if (QByteArray(QTest::currentDataTag()) == "lookup") {
            value = m_bebidas;
            text = m_bebidas.toString();
        }
        QWidget panel;
        // First half: a value set on the row must load into the control as the expected text.
        auto shownRow = m_dm->dataset(table);
        shownRow->insert();
        auto field = makeField(kind, *shownRow, column, &panel);
        shownRow->setValue(column, value);
        field->load();
        QCOMPARE(shown(*field), text);
        // A NULL value leaves the field empty; any other value does not.
        QCOMPARE(field->isEmpty(), !value.isValid());

        // Second half: a fresh row and field get that same text as typed, and the row must end up
        // holding the value.
        auto typedRow = m_dm->dataset(table);
        typedRow->insert();
        auto typedField = makeField(kind, *typedRow, column, &panel);
        typedField->load();
        // A valid text of each kind, entered first so the expected text has something to replace;
        // in the NULL rows entering "" must clear it again.
        const QHash<QString, QString> someOtherValue{
            {"text", "A"},          {"money", "1"},
            {"percentage", "1"},    {"quantity", "1"},
            {"date", "01/01/2020"}, {"date-time", "01/01/2020 10:00"},
            {"check", "[x]"},       {"list", "UN"},
            {"memo", "a"},          {"lookup", m_bebidas.toString()},
        };
        enter(*typedField, someOtherValue.value(kind)); // so that there is something to overwrite
        enter(*typedField, text);
        QVERIFY(typedField->hasValidInput());
        // On failure the message shows what did reach the row.
        QVERIFY2(sameValue(typedRow->value(column), value), qPrintable(typedRow->value(column).toString()));
        QCOMPARE(typedField->isEmpty(), !value.isValid());
    }

    void textThatIsNoValueIsKeptOffTheRow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        // Each row is text the field cannot take as a value of its kind: bad separators, too many
        // decimals, a day or hour that does not exist, or a code missing from GRUPO.
        QTest::newRow("money, letters") << "money"
                                        << "VLVENDA"
                                        << "abc";
        QTest::newRow("money, two commas") << "money"
                                           << "VLVENDA"
                                           << "1,2,3";
        QTest::newRow("money, group of two") << "money"
                                             << "VLVENDA"
                                             << "1.23,45";
        QTest::newRow("money, three decimals") << "money"
                                               << "VLVENDA"
                                               << "1,234";
        // The dot groups thousands in this format, so "12.5" is not twelve and a half and is
        // refused.
        QTest::newRow("money, decimal point") << "money"
                                              << "VLVENDA"
                                              << "12.5";
        QTest::newRow("percentage, sign only") << "percentage"
                                               << "PCTLPU"
                                               << "-";
        // A quantity takes three decimals, so a fourth is refused.
        QTest::newRow("quantity, four decimals") << "quantity"
                                                 << "QTDESTATU"
                                                 << "1,0001";
        QTest::newRow("date, no such day") << "date"
                                           << "DATA_LIMITE_DESCONTO"
                                           << "30/02/2024";
        QTest::newRow("date, other order") << "date"
                                           << "DATA_LIMITE_DESCONTO"
                                           << "2024-02-01";
        QTest::newRow("date-time, hour 25") << "date-time"
                                            << "DTCAD"
                                            << "01/02/2024 25:00";
        QTest::newRow("lookup, no such group") << "lookup"
                                               << "CODGRUPO"
                                               << "999999";
        QTest::newRow("lookup, not a number") << "lookup"
                                              << "CODGRUPO"
                                              << "abc";
    }
    void textThatIsNoValueIsKeptOffTheRow()
    {
        QFETCH(QString, kind);
        QFETCH(QString, column);
        QFETCH(QString, text);
        QWidget panel;
        // PRODUTO is the table every column of these rows belongs to.
        auto row = m_dm->dataset(QStringLiteral("PRODUTO"));
        row->insert();
        auto field = makeField(kind, *row, column, &panel);
        field->load();
        enter(*field, text);
        QVERIFY(!field->hasValidInput());
        QVERIFY(field->isEmpty());     // nothing reached the row
        QCOMPARE(shown(*field), text); // the text stays to be corrected
        // Loading again from the row replaces the bad text, and the field is valid once more.
        field->load();
        QVERIFY(field->hasValidInput());
        // Bad text is marked on the field only, with no message raised.
        QVERIFY(m_messages.shown().isEmpty());
    }

    void moneyIsExact()
    {
        QWidget panel;
        auto row = m_dm->dataset(QStringLiteral("PRODUTO"));
        row->insert();
        forms::DecimalField field(*row, QStringLiteral("VLVENDA"), QStringLiteral("Preço"), DecimalKind::Money, {},
                                  &panel);
        // 0,1 + 0,2 kept exact: no binary fraction on the way.
        enter(field, QStringLiteral("0,3"));
        // "0,3" is 3000 ten-thousandths.
        QCOMPARE(data::moneyOf(row->value(QStringLiteral("VLVENDA"))).units(), 3000);
        enter(field, QStringLiteral("92.233.720.368.547,75"));
        // 922337203685477500 units is above 2^53, past which a double no longer holds every
        // integer, so this only arrives exact if no floating point is used on the way.
        QCOMPARE(data::moneyOf(row->value(QStringLiteral("VLVENDA"))).units(), 922337203685477500);
    }

    void lookupShowsTheNameOfTheCode()
    {
        QWidget panel;
        auto row = m_dm->dataset(QStringLiteral("PRODUTO"));
        row->insert();
        forms::LookupField field(
            *row, QStringLiteral("CODGRUPO"), QStringLiteral("Grupo"),
            forms::LookupSource{QStringLiteral("GRUPO"), QStringLiteral("CODGRUPO"), QStringLiteral("NMGRUPO"), {}},
            nullptr, m_messages, {}, &panel);
        // Typing a code fills the name label with NMGRUPO of that group.
        field.codeEdit()->setText(m_bebidas.toString());
        QCOMPARE(field.nameLabel()->text(), QStringLiteral("BEBIDAS"));
        field.codeEdit()->setText(QStringLiteral("999999"));
        // A code with no group clears the name.
        QCOMPARE(field.nameLabel()->text(), QString());
        QVERIFY(field.searchButton()->isHidden()); // no search screens given
    }

    void pictureIsKeptAsTheFileBytes_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::newRow("a picture") << true;
        QTest::newRow("not a picture") << false;
    }
    void pictureIsKeptAsTheFileBytes()
    {
        QFETCH(bool, picture);
        // The file sits in a temporary directory removed when dir goes out of scope.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logo.png"));
        if (picture) {
            QImage image(400, 100, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Bytes of no image format under a ".png" name.
            file.write("texto");
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();

        // m_messages is shared by every test of this case, so earlier messages are cleared before
        // counting.
        m_messages.clear();
        QWidget panel;
        auto row = m_dm->dataset(QStringLiteral("EMPRESA"));
        row->insert();
        forms::ImageField field(
            *row, QStringLiteral("IMAGEM"), QStringLiteral("Logotipo"), [&path](QWidget*) { return path; }, m_messages,
            {}, &panel);
        field.load();
        field.chooseFile();
        if (picture) {
            // The column holds the file's bytes exactly as read.
            QCOMPARE(row->value(QStringLiteral("IMAGEM")).toByteArray(), bytes);
            QVERIFY(!field.picture()->pixmap().isNull());
            QVERIFY(field.picture()->pixmap().width() <= field.picture()->width()); // scaled into the frame
            QVERIFY(m_messages.shown().isEmpty());
            // remove clears both the column and the picture shown.
            field.remove();
            QVERIFY(field.isEmpty());
            QVERIFY(field.picture()->pixmap().isNull());
        } else {
            QVERIFY(field.isEmpty());
            // A file that is not an image is refused with exactly one message, and the column
            // stays NULL.
            QCOMPARE(m_messages.shown().size(), 1);
            QCOMPARE(m_messages.shown()[0].text, QStringLiteral("O arquivo escolhido não é uma imagem!"));
        }
    }

    // Items replaced later (read from a table by the screen's operations)
    // leave the column's value as it was.
    void listItemsReplaced()
    {
        QWidget panel;
        auto row = m_dm->dataset(QStringLiteral("PRODUTO"));
        row->insert();
        // Created with no items; setItems fills them afterwards.
        forms::ListField field(*row, QStringLiteral("UNIDMED"), QStringLiteral("Unidade"), {}, {}, &panel);
        field.setItems({QStringLiteral("LT"), QStringLiteral("PC")});
        QCOMPARE(field.comboBox()->count(), 2);
        QCOMPARE(field.comboBox()->itemText(1), QStringLiteral("PC"));
        // Setting items alone writes nothing to the row.
        QVERIFY(field.isEmpty());
        row->setValue(QStringLiteral("UNIDMED"), QStringLiteral("PC"));
        field.load();
        // "PC" is in both lists, so the selection and the row's value survive the replacement.
        field.setItems({QStringLiteral("PC"), QStringLiteral("UN")});
        QCOMPARE(field.comboBox()->currentText(), QStringLiteral("PC"));
        QCOMPARE(row->value(QStringLiteral("UNIDMED")).toString(), QStringLiteral("PC"));
    }
};

QTEST_MAIN(TstFields)
#include "tst_fields.moc"
