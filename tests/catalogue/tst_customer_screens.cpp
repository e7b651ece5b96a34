// The customer registry and the customer search, offscreen over real server
// and local databases: the CPF check, what the unique constraints let
// through and what they say, the remaining credit, the search options on
// either database, the credit footer and the customer report.
#include "catalogue/ui/tfcadcliente.h"
#include "catalogue/ui/tfloccliente.h"
#include "core/ptbr.h"
#include "data/data_module.h"
#include "data/values.h"
#include "forms/testing/screen_probe.h"
#include "forms/testing/typing.h"
#include "platform/session.h"
#include "platform/testing/recording_message_service.h"
#include "platform/testing/scripted_rights.h"
#include "reports/report_probe.h"
#include "support/scratch_database.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

using forms::testing::typeText;
using platform::MessageIcon;

namespace {

using forms::testing::child;

// The screens receive this through a clock lambda, so date checks and overdue lists come out the
// same on every run.
const QDate Today(2024, 5, 14);

// Parses Brazilian notation such as "1.234,50", with a dot for thousands and a comma for decimals,
// into a QVariant holding core::Money.
QVariant money(const char* text) { return QVariant::fromValue(*core::ptbr::parseMoney(QString::fromUtf8(text))); }

} // namespace

class TstCustomerScreens : public QObject {
    Q_OBJECT

private:
    // Two scratch files, one with the server schema and one with the local schema. cleanupTestCase
    // resets them after the data modules connected to them.
    std::unique_ptr<ScratchDatabase> m_serverFile;
    std::unique_ptr<ScratchDatabase> m_localFile;
    std::unique_ptr<data::DataModule> m_server;
    std::unique_ptr<data::DataModule> m_local;
    // A plain member rather than a recreated pointer, so init clears it between test functions.
    platform::testing::RecordingMessageService m_messages;
    platform::testing::ScriptedRights m_rights;
    platform::Session m_session;
    // Collects the documents the search hands to its print output, instead of sending them to a
    // printer.
    QList<reports::LaidOutDocument> m_printed;

    // No search service is passed, since these screens are opened directly.
    forms::ScreenServices services() { return {m_messages, m_rights, m_session, nullptr}; }

    // Opens the customer registry with a clock fixed at Today. It uses qFatal because QVERIFY
    // cannot be used in a function that returns a value, so a window that never activates aborts
    // the whole run.
    std::unique_ptr<catalogue::TFCadCliente> registry()
    {
        auto screen = std::make_unique<catalogue::TFCadCliente>(
            services(), m_server->dataset(QStringLiteral("CLIENTE")), [] { return Today; });
        screen->show();
        if (!QTest::qWaitForWindowActive(screen.get()))
            qFatal("registry not shown");
        return screen;
    }

    // Picks the server or local data module by source, routes printing into m_printed and sets the
    // caller tag and title. The two flags passed to setCaller are opposites, chosen by whether the
    // tag begins with "Relat", as "RelatCliente" does.
    std::unique_ptr<catalogue::TFLocCliente> search(catalogue::TFLocCliente::Source source, const QString& tag = {})
    {
        data::DataModule& dm = source == catalogue::TFLocCliente::Source::Server ? *m_server : *m_local;
        // The first output is left default-constructed; only the print callback is set.
        forms::SearchOutputs outputs{{}, [this](const reports::LaidOutDocument& d, QWidget*) { m_printed << d; }};
        auto screen = std::make_unique<catalogue::TFLocCliente>(services(), dm.dataset(QStringLiteral("CLIENTE")),
                                                                outputs, source, [] { return Today; });
        const bool printing = tag.startsWith(QStringLiteral("Relat"));
        screen->setCaller(tag, QStringLiteral("LOCALIZAR CLIENTE"), !printing, printing);
        screen->show();
        if (!QTest::qWaitForWindowActive(screen.get()))
            qFatal("search not shown");
        return screen;
    }

    // Inserts a customer whose code is 900 plus the given number, so 1 becomes 901. CREDREST is
    // stored as limit minus used, e.g. 300,00 − 120,00 = 180,00. The purchases total is always
    // 1.234,50, and DTCAD is the given number of days before Today.
    static void addCustomer(data::Connection& c, int code, const QString& name, const QVariant& cpf,
                            const char* limit = "0,00", const char* used = "0,00")
    {
        const core::Money l = data::moneyOf(money(limit));
        const core::Money u = data::moneyOf(money(used));
        c.execute(
            QStringLiteral("insert into CLIENTE (CODCLI, NMCLI, CPF, LIMCRED, CREDUS, CREDREST, VL_PG_EM_COMPRAS, "
                           "DTCAD, HRCAD, USUARIO, SITUACAO) values (?, ?, ?, ?, ?, ?, ?, ?, '08:00:00', 'adm', "
                           "'Ativo')"),
            {900 + code, name, cpf, QVariant::fromValue(l), QVariant::fromValue(u), QVariant::fromValue(l - u),
             money("1.234,50"), Today.addDays(-code)});
    }

    static void click(QWidget* screen, const char* name)
    {
        QTest::mouseClick(child<QPushButton>(screen, name), Qt::LeftButton);
    }
    static QLineEdit* edit(QWidget* screen, const QString& column)
    {
        // The object name is "ed" followed by the column, converted to Latin-1 for child.
        return child<QLineEdit>(screen, (QStringLiteral("ed") + column).toLatin1().constData());
    }
    // Types into a box as a user would, from its start, and leaves it.
    static void typeInto(QWidget* screen, const QString& column, const QString& text)
    {
        QLineEdit* box = edit(screen, column);
        box->setFocus();
        box->selectAll();
        // home(false) drops the selection and puts the cursor at the start, so a masked box fills
        // from its first position.
        box->home(false);
        typeText(box, text);
        // Leaving means focusing the RG box, which fires the check on the box just typed into.
        edit(screen, QStringLiteral("RG"))->setFocus();
    }
    // Reads a column of the row with that name directly from the server database, not from the
    // screen's dataset.
    QVariant stored(const QString& column, const QString& name)
    {
        return m_server->connection().queryValue(QStringLiteral("select %1 from CLIENTE where NMCLI = ?").arg(column),
                                                 {name});
    }
    // Returns the names in the search's result dataset, sorted so the comparison does not depend
    // on the order the search returns them.
    QStringList names(forms::SearchScreen& screen)
    {
        QStringList values;
        data::Dataset& d = screen.dataset();
        for (int r = 0; r < d.recordCount(); ++r)
            values << d.valueAt(r, QStringLiteral("NMCLI")).toString();
        values.sort();
        return values;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_serverFile = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server, QStringLiteral("server.fdb"));
        m_localFile = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Local, QStringLiteral("local.fdb"));
        m_server = std::make_unique<data::DataModule>(data::Role::Server);
        m_server->connect(m_serverFile->params());
        m_local = std::make_unique<data::DataModule>(data::Role::Local);
        m_local->connect(m_localFile->params());
        m_session.setLogin(QStringLiteral("maria"));
    }

    void init()
    {
        // Receivables are cleared along with customers, so no open or overdue rows carry over
        // between test functions.
        m_server->connection().execute(QStringLiteral("delete from CAR"));
        m_server->connection().execute(QStringLiteral("delete from CLIENTE"));
        m_local->connection().execute(QStringLiteral("delete from CLIENTE"));
        m_messages.clear();
        m_printed.clear();
    }

    void cleanupTestCase()
    {
        m_server.reset();
        m_local.reset();
        m_serverFile.reset();
        m_localFile.reset();
    }

    void cpfIsCheckedWhenLeft_data()
    {
        QTest::addColumn<QString>("typed");
        // A NULL here means the dataset's CPF field must end up NULL.
        QTest::addColumn<QVariant>("kept"); // NULL: refused and emptied
        QTest::newRow("valid: its digits are kept") << "11144477735" << QVariant(QStringLiteral("11144477735"));
        QTest::newRow("one digit changed") << "11144477835" << QVariant();
        QTest::newRow("too short") << "111444777" << QVariant();
        QTest::newRow("none") << "" << QVariant();
    }
    void cpfIsCheckedWhenLeft()
    {
        QFETCH(QString, typed);
        QFETCH(QVariant, kept);
        auto screen = registry();
        click(screen.get(), "btInserir");
        // After Insert, focus starts on the barcode box, not the CPF box.
        QCOMPARE(QApplication::focusWidget(), edit(screen.get(), QStringLiteral("CODBARRAS")));
        typeInto(screen.get(), QStringLiteral("CPF"), typed);
        // An empty box is not refused: it raises no message and the field stays NULL.
        const bool refused = !typed.isEmpty() && kept.isNull();
        QCOMPARE(m_messages.shown().size(), refused ? 1 : 0);
        if (refused) {
            QCOMPARE(m_messages.shown()[0].caption, QStringLiteral("Atenção"));
            QCOMPARE(m_messages.shown()[0].text, QStringLiteral("CPF inválido!"));
        } else if (!kept.isNull()) {
            // A valid CPF is shown with the mask's punctuation, while the dataset keeps digits
            // only.
            QCOMPARE(edit(screen.get(), QStringLiteral("CPF"))->text(), QStringLiteral("111.444.777-35"));
        }
        QCOMPARE(screen->dataset().value(QStringLiteral("CPF")), kept);
    }

    // Both constraints as the save meets them, with a customer already there.
    void saveOutcomes_data()
    {
        QTest::addColumn<QString>("existingName");
        QTest::addColumn<QString>("existingCpf");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cpf");
        // In the message column, an empty value means the save must succeed. The rows show the
        // name rule: a namesake with another CPF saves, and so does a namesake with one side
        // lacking a CPF. Only two namesakes who both lack a CPF are refused.
        QTest::addColumn<QString>("message"); // empty: saved
        const QString none;
        const QString cpfTaken = QStringLiteral("CPF já cadastrado!!!");
        const QString sameName =
            QStringLiteral("Cliente já cadastrado!!!\rJá existe um cliente com este nome e este "
                           "CPF, ou, sem CPF informado, outro cliente com este nome também sem CPF.");
        QTest::newRow("two customers without CPF") << "ANA SILVA" << none << "BRUNO LIMA" << none << none;
        QTest::newRow("the same CPF twice") << "ANA SILVA"
                                            << "11144477735"
                                            << "BRUNO LIMA"
                                            << "11144477735" << cpfTaken;
        QTest::newRow("a namesake with another CPF") << "ANA SILVA"
                                                     << "11144477735"
                                                     << "ANA SILVA"
                                                     << "10000000108" << none;
        QTest::newRow("a namesake, one without CPF") << "ANA SILVA"
                                                     << "11144477735"
                                                     << "ANA SILVA" << none << none;
        QTest::newRow("two namesakes without CPF") << "ANA SILVA" << none << "ANA SILVA" << none << sameName;
        // With no name typed, the required-name warning comes before either constraint is met.
        QTest::newRow("no name") << "ANA SILVA" << none << none << none
                                 << QStringLiteral("O campo \"Nome\" é obrigatório!");
    }
    void saveOutcomes()
    {
        QFETCH(QString, existingName);
        QFETCH(QString, existingCpf);
        QFETCH(QString, name);
        QFETCH(QString, cpf);
        QFETCH(QString, message);
        // The existing customer gets code 901 and has a NULL CPF when existingCpf is empty.
        addCustomer(m_server->connection(), 1, existingName,
                    existingCpf.isEmpty() ? QVariant() : QVariant(existingCpf));
        auto screen = registry();
        click(screen.get(), "btInserir");
        typeInto(screen.get(), QStringLiteral("NMCLI"), name);
        typeInto(screen.get(), QStringLiteral("CPF"), cpf);
        click(screen.get(), "btSalvar");
        // Every row ends with exactly one message, either success or refusal.
        QCOMPARE(m_messages.shown().size(), 1);
        if (message.isEmpty()) {
            QCOMPARE(m_messages.shown()[0].text, QStringLiteral("Cadastro efetuado com sucesso!"));
            QCOMPARE(m_server->connection().queryValue(QStringLiteral("select count(*) from CLIENTE")).toInt(), 2);
            // The new row's key is taken from the screen's dataset to look up what was stored.
            const QVariant code = screen->dataset().value(QStringLiteral("CODCLI"));
            const auto column = [&](const char* c) {
                return m_server->connection().queryValue(
                    QStringLiteral("select %1 from CLIENTE where CODCLI = ?").arg(QLatin1String(c)), {code});
            };
            QCOMPARE(column("USUARIO").toString(), QStringLiteral("maria"));
            QCOMPARE(column("SITUACAO").toString(), QStringLiteral("Ativo"));
            // An empty CPF is stored as NULL, not as empty text.
            QCOMPARE(column("CPF"), cpf.isEmpty() ? QVariant() : QVariant(cpf));
        } else {
            QCOMPARE(m_messages.shown()[0].text, message);
            QVERIFY(screen->dataset().state() == data::Dataset::State::Insert); // left in edit
        }
    }

    // With a limit of 300,00 and 120,00 used, the box shows 180,00 remaining. Raising the limit to
    // 500,05 recomputes it on leaving the box as 500,05 − 120,00 = 380,05, the save stores that
    // value, and the used credit stays 120,00.
    void remainingCreditFollowsTheLimit()
    {
        addCustomer(m_server->connection(), 1, QStringLiteral("ANA SILVA"), {}, "300,00", "120,00");
        auto screen = registry();
        QCOMPARE(edit(screen.get(), QStringLiteral("CREDREST"))->text(), QStringLiteral("180,00"));
        click(screen.get(), "btAlterar");
        // Either read-only or disabled counts as not editable by hand.
        QVERIFY(edit(screen.get(), QStringLiteral("CREDUS"))->isReadOnly() ||
                !edit(screen.get(), QStringLiteral("CREDUS"))->isEnabled());
        QVERIFY(edit(screen.get(), QStringLiteral("CREDREST"))->isReadOnly() ||
                !edit(screen.get(), QStringLiteral("CREDREST"))->isEnabled());
        QLineEdit* limit = edit(screen.get(), QStringLiteral("LIMCRED"));
        limit->setFocus();
        // Selecting the whole text first makes the typing replace the old limit instead of adding
        // to it.
        limit->selectAll();
        typeText(limit, QStringLiteral("500,05"));
        edit(screen.get(), QStringLiteral("RG"))->setFocus();
        QCOMPARE(edit(screen.get(), QStringLiteral("CREDREST"))->text(), QStringLiteral("380,05"));
        click(screen.get(), "btSalvar");
        QCOMPARE(stored(QStringLiteral("CREDREST"), QStringLiteral("ANA SILVA")), money("380,05"));
        QCOMPARE(stored(QStringLiteral("CREDUS"), QStringLiteral("ANA SILVA")), money("120,00"));
    }

    // A birth date equal to Today is refused with an error, but the value stays in the dataset. An
    // issue date of Today is then not after that birth date and raises the issue-date message.
    void datesWarnAndStay()
    {
        auto screen = registry();
        click(screen.get(), "btInserir");
        typeInto(screen.get(), QStringLiteral("DT_NASC"), QStringLiteral("14/05/2024"));
        QCOMPARE(m_messages.shown().size(), 1);
        QCOMPARE(m_messages.shown()[0].icon, MessageIcon::Error);
        QCOMPARE(m_messages.shown()[0].text, QStringLiteral("Data de nascimento maior ou igual a data do sistema!"));
        QCOMPARE(screen->dataset().value(QStringLiteral("DT_NASC")).toDate(), Today);
        m_messages.clear();
        typeInto(screen.get(), QStringLiteral("DT_EMISS_RG"), QStringLiteral("14/05/2024"));
        QCOMPARE(m_messages.shown().size(), 1);
        QCOMPARE(m_messages.shown()[0].text,
                 QStringLiteral("Data de emissão do RG menor ou igual a data de nascimento!"));
    }

    void barcodeIsGenerated()
    {
        auto screen = registry();
        click(screen.get(), "btInserir");
        // The generated code must appear both in the box and in the dataset field, and be 10
        // characters long.
        click(screen.get(), "btGerarCodBarras");
        const QString code = edit(screen.get(), QStringLiteral("CODBARRAS"))->text();
        QCOMPARE(code.size(), 10);
        QCOMPARE(screen->dataset().value(QStringLiteral("CODBARRAS")).toString(), code);
    }

    // "AB" against a name that begins with it and one that only contains it:
    // each option matches as its caption says, on either database.
    void optionsOnEitherDatabase_data()
    {
        QTest::addColumn<bool>("local");
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("found");
        const QStringList both{QStringLiteral("ABEL SOUZA"), QStringLiteral("JOSE ABREU")};
        const QStringList begins{QStringLiteral("ABEL SOUZA")};
        QTest::newRow("server, 0 - Que Contém") << false << 0 << both;
        QTest::newRow("server, 1 - Que inicie com") << false << 1 << begins;
        QTest::newRow("local, 0 - Que Contém") << true << 0 << both;
        QTest::newRow("local, 1 - Que inicie com") << true << 1 << begins;
        // With "Igual a" no name equals "AB", so nothing is found; this option is checked on the
        // server only.
        QTest::newRow("server, 2 - Igual a") << false << 2 << QStringList{};
    }
    void optionsOnEitherDatabase()
    {
        QFETCH(bool, local);
        QFETCH(int, option);
        QFETCH(QStringList, found);
        data::Connection& c = local ? m_local->connection() : m_server->connection();
        addCustomer(c, 1, QStringLiteral("ABEL SOUZA"), {});
        addCustomer(c, 2, QStringLiteral("JOSE ABREU"), {});
        addCustomer(c, 3, QStringLiteral("MARIA LIMA"), {});
        auto screen = search(local ? catalogue::TFLocCliente::Source::Local : catalogue::TFLocCliente::Source::Server,
                             QStringLiteral("FinaVenda"));
        // The search field selected by default is the customer name.
        QCOMPARE(child<QComboBox>(screen.get(), "cbLocalizarPor")->currentText(), QStringLiteral("2-Nome do Cliente"));
        child<QComboBox>(screen.get(), "cbOpcaoFiltro")->setCurrentIndex(option);
        typeText(child<QLineEdit>(screen.get(), "edValor"), QStringLiteral("AB"));
        click(screen.get(), "btLocalizar");
        // If the search raised a message, QVERIFY2 shows its text. value(0) gives an empty message
        // when the list is empty.
        QVERIFY2(m_messages.shown().isEmpty(), qPrintable(m_messages.shown().value(0).text));
        QCOMPARE(names(*screen), found);
        // The record count label, e.g. "2 registro(s) localizado(s)." for the contains option.
        QCOMPARE(child<QLabel>(screen.get(), "lblRegistros")->text(),
                 QString::number(found.size()) + QStringLiteral(" registro(s) localizado(s)."));
    }

    // Customer 901 has a limit of 1.500,00 with 300,00 used, and two open receivables. Receivable
    // 31 is 200 due five days ago and 32 is 100 due in 25 days, so 300,00 is open and only 31 is
    // overdue. Customer 902 has no receivables.
    void doubleClickShowsTheCredit()
    {
        data::Connection& c = m_server->connection();
        addCustomer(c, 1, QStringLiteral("ANA SILVA"), {}, "1.500,00", "300,00");
        addCustomer(c, 2, QStringLiteral("BRUNO LIMA"), {}, "0,00", "0,00");
        c.execute(
            QStringLiteral("insert into CAR (CODCAR, VLCAR, VLCOBRADO, SLDDEV, DESCRCAR, CODCLI, SITCAR, DTVENC, "
                           "DTCAD, HRCAD, USUARIO, NRAFCAIXA) values (31, 0, 0, 200, 'VENDA', 901, 'ABERTA', ?, ?, "
                           "'08:00:00', 'adm', 1)"),
            {Today.addDays(-5), Today});
        c.execute(
            QStringLiteral("insert into CAR (CODCAR, VLCAR, VLCOBRADO, SLDDEV, DESCRCAR, CODCLI, SITCAR, DTVENC, "
                           "DTCAD, HRCAD, USUARIO, NRAFCAIXA) values (32, 0, 0, 100, 'VENDA', 901, 'ABERTA', ?, ?, "
                           "'08:00:00', 'adm', 1)"),
            {Today.addDays(25), Today});
        auto screen = search(catalogue::TFLocCliente::Source::Server, QStringLiteral("CadCliente"));
        click(screen.get(), "btTodos");
        QTableView* grid = screen->grid();
        // A single click selects the row first, and then a double click lands on the same cell in
        // column 1.
        const auto doubleClick = [&](int row) {
            const QRect cell = grid->visualRect(grid->model()->index(row, 1));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        };
        doubleClick(0);
        // The double click only fills the credit footer; the search stays open.
        QVERIFY(screen->isVisible()); // a double click does not choose
        QCOMPARE(child<QLabel>(screen.get(), "lbCliente")->text(), QStringLiteral("901-ANA SILVA"));
        QCOMPARE(child<QLabel>(screen.get(), "lbLimite")->text(), QStringLiteral("1.500,00"));
        QCOMPARE(child<QLabel>(screen.get(), "lbCredRestante")->text(), QStringLiteral("1.200,00"));
        QCOMPARE(child<QLabel>(screen.get(), "lbTotalCompras")->text(), QStringLiteral("1.234,50"));
        QCOMPARE(child<QLabel>(screen.get(), "lbTotalAbertas")->text(), QStringLiteral("300,00"));
        auto* overdue = child<QListWidget>(screen.get(), "lbxAtrasadas");
        QCOMPARE(overdue->count(), 2);
        // The first list item is a header, so one overdue receivable gives a count of 2. Its due
        // date 09/05/2024 is Today minus five days.
        QCOMPARE(overdue->item(0)->text(), QStringLiteral("CÓDIGO | DATA VENC | VALOR"));
        QCOMPARE(overdue->item(1)->text(), QStringLiteral("31 | 09/05/2024 | 200,00"));

        doubleClick(1);
        QCOMPARE(child<QLabel>(screen.get(), "lbLimite")->text(), QStringLiteral("0,00"));
        QCOMPARE(child<QLabel>(screen.get(), "lbTotalAbertas")->text(), QStringLiteral("0,00"));
        // A customer with nothing overdue gets an empty list, not a lone header.
        QCOMPARE(overdue->count(), 0);
    }

    void printsTheCustomerReport()
    {
        addCustomer(m_server->connection(), 1, QStringLiteral("ANA SILVA"), QStringLiteral("11144477735"));
        addCustomer(m_server->connection(), 2, QStringLiteral("BRUNO LIMA"), {});
        auto screen = search(catalogue::TFLocCliente::Source::Server, QStringLiteral("RelatCliente"));
        click(screen.get(), "btTodos");
        click(screen.get(), "btImprimir");
        QCOMPARE(m_printed.size(), 1);
        // QList::value yields an empty page when the document has none, so the findText checks
        // then fail rather than crash.
        const reports::LaidOutPage& page = m_printed[0].pages.value(0);
        QVERIFY(reports::probe::findText(page, QStringLiteral("CADASTRO DE CLIENTE")));
        QVERIFY(reports::probe::findText(page, QStringLiteral("901 - ANA SILVA")));
        QVERIFY(reports::probe::findText(page, QStringLiteral("111.444.777-35")));
        // Both listed customers are counted, including the one without a CPF.
        QCOMPARE(reports::probe::valueAfter(page, QStringLiteral("TOTAL:")), QStringLiteral("2"));
    }
};

QTEST_MAIN(TstCustomerScreens)
#include "tst_customer_screens.moc"
