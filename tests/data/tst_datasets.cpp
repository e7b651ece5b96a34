// Datasets over a real server database: keys, defaults, derived
// values, re-read after post, refusals and their messages, lazy fetching and
// units of work.
#include "core/money.h"
#include "core/ptbr.h"
#include "data/data_module.h"
#include "data/db_error.h"
#include "data/fault_injection.h"
#include "data/script_runner.h"
#include "data/state_conflict.h"
#include "data/unit_of_work.h"
#include "data/write_error_message.h"
#include "support/opened_datasets.h"
#include "support/scratch_database.h"

#include <map>

using core::Money;
using data::Dataset;
using data::DbError;

namespace {

// Dereferences the parse result unchecked, so only text that parses may be passed; "500,00" gives
// 500 as Money.
QVariant money(const char* text) { return QVariant::fromValue(*core::ptbr::parseMoney(QString::fromUtf8(text))); }

// Sets every column a product needs to post. An invalid QVariant as barcode leaves the product
// without one, and all money fields are zero.
void fillProduct(Dataset& d, const QString& name, const QVariant& barcode)
{
    d.setValue(QStringLiteral("NMPROD"), name);
    d.setValue(QStringLiteral("CODBARRAS"), barcode);
    d.setValue(QStringLiteral("UNIDMED"), QStringLiteral("UN"));
    for (const char* c : {"QTDESTATU", "VLCOMPRA", "VLTC", "VLVENDA", "PCTLPU", "VLPU", "QTDVENDIDA", "VLVZSVENDIDO",
                          "VLLUCROVENDIDO", "SOMADESCAPLIC", "SOMAACRESAPLIC", "VLDESC", "PCTDESC"})
        d.setValue(QString::fromLatin1(c), money("0"));
    d.setValue(QStringLiteral("DTCAD"), QDateTime::currentDateTime());
    d.setValue(QStringLiteral("USUARIO"), QStringLiteral("adm"));
}

// Runs a write and turns any DbError it throws into the message a server-role screen shows for
// that operation and table. nullopt means the write did not throw; other exceptions pass through.
std::optional<data::WriteErrorMessage> messageOf(const std::function<void()>& write, data::WriteOperation op,
                                                 const QString& table)
{
    try {
        write();
    } catch (const DbError& e) {
        return data::writeErrorMessage(e, op, data::Role::Server, table);
    }
    return std::nullopt;
}

} // namespace

// init gives each test a fresh migrated server database and module. cleanup drops datasets, module
// and database in that order, so nothing outlives its connection.
class TstDatasets : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<data::DataModule> m_dm;
    OpenedDatasets m_datasets;

    Dataset& dataset(const QString& table) { return m_datasets.of(*m_dm, table); }
    Dataset& products() { return dataset(QStringLiteral("PRODUTO")); }

    // Uses the shared products dataset and returns the CODPROD key drawn at post.
    int insertProduct(const QString& name, const QVariant& barcode)
    {
        Dataset& d = products();
        d.insert();
        fillProduct(d, name, barcode);
        d.post();
        return d.value(QStringLiteral("CODPROD")).toInt();
    }

private Q_SLOTS:
    void init()
    {
        m_scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server);
        m_dm = std::make_unique<data::DataModule>(data::Role::Server);
        m_dm->connect(m_scratch->params());
    }
    void cleanup()
    {
        // Disarming first means a test that stops mid-loop leaves no fault armed for teardown or
        // the next test.
        data::FaultInjection::disarm();
        m_datasets.clear();
        m_dm.reset();
        m_scratch.reset();
    }

    // The key stays empty until post, and the row is re-read afterwards. VLICMS was never set, yet
    // it shows its zero default.
    void generatedKeyIsVisibleRightAfterPost()
    {
        Dataset& d = products();
        d.insert();
        QVERIFY(!d.value(QStringLiteral("CODPROD")).isValid()); // drawn at post
        fillProduct(d, QStringLiteral("ARROZ"), QStringLiteral("7891234567895"));
        d.post();
        QCOMPARE(d.state(), Dataset::State::Browse);
        const int key = d.value(QStringLiteral("CODPROD")).toInt();
        QVERIFY(key > 0);
        // The row as stored, including defaults the new row started with.
        QCOMPARE(d.value(QStringLiteral("VLICMS")).value<Money>(), Money());
        QCOMPARE(m_dm->connection()
                     .queryValue(QStringLiteral("select NMPROD from PRODUTO where CODPROD = ?"), {key})
                     .toString(),
                 QStringLiteral("ARROZ"));
    }

    // USUARIOS draws its key as soon as insert starts the row and fills STATUS with a default,
    // whereas PRODUTO waits for post.
    void keysDrawnWhenTheRowIsStarted()
    {
        Dataset& users = dataset(QStringLiteral("USUARIOS"));
        users.insert();
        QVERIFY(users.value(QStringLiteral("CODUSER")).toInt() > 0);
        QCOMPARE(users.value(QStringLiteral("STATUS")).toString(), QStringLiteral("Ativo"));
        users.cancel();
    }

    // A key set before post is kept, not replaced by a drawn one.
    void explicitKeyIsKept()
    {
        Dataset& groups = dataset(QStringLiteral("GRUPO"));
        groups.insert();
        groups.setValue(QStringLiteral("CODGRUPO"), 777);
        groups.setValue(QStringLiteral("NMGRUPO"), QStringLiteral("COPIADO"));
        groups.setValue(QStringLiteral("DTCAD"), QDateTime::currentDateTime());
        groups.setValue(QStringLiteral("USUARIO"), QStringLiteral("adm"));
        groups.post();
        QCOMPARE(groups.value(QStringLiteral("CODGRUPO")).toInt(), 777);
    }

    // Each row clashes with the stored ARROZ / 7891234567895 on one unique field and gives the
    // start of the expected message. An empty barcode means none is set.
    void duplicatesShowTheirMessageAndStayInEdit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("message");
        QTest::newRow("same name") << "ARROZ"
                                   << ""
                                   << "Já existe um produto cadastrado com o mesmo nome.\r\n";
        QTest::newRow("same barcode") << "OUTRO"
                                      << "7891234567895"
                                      << "Código de Barras já cadastrado!!!";
    }
    void duplicatesShowTheirMessageAndStayInEdit()
    {
        QFETCH(QString, name);
        QFETCH(QString, barcode);
        QFETCH(QString, message);
        insertProduct(QStringLiteral("ARROZ"), QStringLiteral("7891234567895"));
        Dataset& d = products();
        d.insert();
        fillProduct(d, name, barcode.isEmpty() ? QVariant() : QVariant(barcode));
        // messageOf catches the refusal from post, so the test can go on to check the dataset
        // afterwards.
        const auto shown = messageOf([&] { d.post(); }, data::WriteOperation::Post, QStringLiteral("PRODUTO"));
        QVERIFY(shown.has_value());
        QCOMPARE(shown->caption, QStringLiteral("Erro"));
        // Only a prefix is compared, and on failure the full text is printed.
        QVERIFY2(shown->text.startsWith(message), qPrintable(shown->text));
        // A refused post leaves the row in Insert with the values typed, so the user can correct
        // them.
        QCOMPARE(d.state(), Dataset::State::Insert);
        QCOMPARE(d.value(QStringLiteral("NMPROD")).toString(), name);
    }

    void deletingAProductWithSalesIsRefused()
    {
        const int product = insertProduct(QStringLiteral("FEIJÃO"), QVariant());
        // A sale row that refers to the product, so deleting the product would break that
        // reference.
        m_dm->connection().execute(
            QStringLiteral(
                "insert into VENDAS (NRCAD, NRVENDA, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, VLSUBTOTAL, VL_UNIT_DESC, "
                "VLTOTALCOBRADO, DTCAD, HRCAD, USUARIO, NRAFCAIXA) values (1, 1, ?, 'FEIJÃO', 'UN', 1, 1, 1, 0, 1, "
                "current_date, current_time, 'adm', 0)"),
            {product});
        Dataset& d = products();
        QVERIFY(d.locate(QStringLiteral("CODPROD"), product));
        const auto shown = messageOf([&] { d.remove(); }, data::WriteOperation::Delete, QStringLiteral("PRODUTO"));
        QVERIFY(shown.has_value());
        QCOMPARE(shown->caption, QStringLiteral("Erro: Operação não realizada!"));
        QCOMPARE(shown->text,
                 QStringLiteral("A EXCLUSÃO NÃO FOI REALIZADA PELO SEGUINTE MOTIVO:\rO registro selecionado "
                                "está relacionado a outros registros do banco de dados."));
        // The dataset stays on the product, and the table still holds its one row.
        QCOMPARE(d.value(QStringLiteral("CODPROD")).toInt(), product);
        QCOMPARE(m_dm->connection().queryValue(QStringLiteral("select count(*) from PRODUTO")).toInt(), 1);
    }

    void newRowsTakeTheCurrentShift_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("shift");
        QTest::newRow("CAP without an open shift") << "CAP" << 0;
        QTest::newRow("CAP during shift 42") << "CAP" << 42;
        QTest::newRow("CAR during shift 7") << "CAR" << 7;
        QTest::newRow("CAIXA during shift 3") << "CAIXA" << 3;
    }
    void newRowsTakeTheCurrentShift()
    {
        QFETCH(QString, table);
        QFETCH(int, shift);
        // The module asks this source for the shift when a row starts; the lambda captures this
        // data row's value.
        m_dm->setCurrentShiftSource([shift] { return shift; });
        Dataset& d = dataset(table);
        d.insert();
        QCOMPARE(d.value(QStringLiteral("NRAFCAIXA")).toInt(), shift);
        d.cancel();
    }

    // CREDREST is derived while editing, before any post: a limit of 500,00 minus 120,00 used
    // gives 380,00.
    void remainingCreditFollowsCreditUsed()
    {
        Dataset& c = dataset(QStringLiteral("CLIENTE"));
        c.insert();
        c.setValue(QStringLiteral("NMCLI"), QStringLiteral("MARIA"));
        c.setValue(QStringLiteral("LIMCRED"), money("500,00"));
        c.setValue(QStringLiteral("CREDUS"), money("120,00"));
        QCOMPARE(c.value(QStringLiteral("CREDREST")).value<Money>(), money("380,00").value<Money>());
        c.cancel();
    }

    // The apostrophe in the name would end an SQL literal. Saving the name and searching with a
    // bound pattern keeps it as data; "%'ÁV%" matches D'ÁVILA.
    void quotedNameIsSavedAndFoundThroughABoundValue()
    {
        Dataset& c = dataset(QStringLiteral("CLIENTE"));
        c.insert();
        c.setValue(QStringLiteral("NMCLI"), QStringLiteral("D'ÁVILA"));
        c.setValue(QStringLiteral("DTCAD"), QDate::currentDate());
        c.setValue(QStringLiteral("HRCAD"), QTime::currentTime());
        c.setValue(QStringLiteral("USUARIO"), QStringLiteral("adm"));
        c.post();
        c.setQuery(QStringLiteral("select * from CLIENTE where NMCLI like ?"), {QStringLiteral("%'ÁV%")});
        QCOMPARE(c.recordCount(), 1);
        QCOMPARE(c.value(QStringLiteral("NMCLI")).toString(), QStringLiteral("D'ÁVILA"));
        // Another dataset of the table starts on the designed query all the same.
        QCOMPARE(m_dm->dataset(QStringLiteral("CLIENTE"))->query(), QStringLiteral("select * from CLIENTE"));
    }

    // The post must write only NMPROD. The stock change made through the connection between edit
    // and post must then survive, and the re-read after post shows both changes.
    void editWritesOnlyWhatChanged()
    {
        const int product = insertProduct(QStringLiteral("SABÃO"), QVariant());
        Dataset& d = products();
        QVERIFY(d.locate(QStringLiteral("CODPROD"), product));
        d.edit();
        // Another terminal sells meanwhile; editing the name must not undo it.
        m_dm->connection().addTo(QStringLiteral("PRODUTO"), QStringLiteral("QTDESTATU"), money("-2"),
                                 QStringLiteral("CODPROD"), product);
        d.setValue(QStringLiteral("NMPROD"), QStringLiteral("SABÃO EM PÓ"));
        d.post();
        QCOMPARE(d.value(QStringLiteral("QTDESTATU")).value<core::Quantity>(), core::Quantity::fromInt(-2));
        QCOMPARE(d.value(QStringLiteral("NMPROD")).toString(), QStringLiteral("SABÃO EM PÓ"));
    }

    // NRORDEM is not among the inserted columns. With rows NRCAD 10, 20 and 30, the last row must
    // read 3, its position rather than its key.
    void rowOrderNumberIsComputed()
    {
        Dataset& items = dataset(QStringLiteral("LISTAPEDCOMPRAS"));
        QVERIFY(items.columns().contains(QStringLiteral("NRORDEM")));
        for (int i = 1; i <= 3; ++i)
            m_dm->connection().execute(
                QStringLiteral(
                    "insert into LISTAPEDCOMPRAS (NRCAD, NRPED, CODPROD, NMPROD, VLCTPROD, QTDPED, VLQTDPED) "
                    "values (?, 1, 1, 'X', 1, 1, 1)"),
                {i * 10});
        // Reopening shows the rows inserted through the connection.
        items.reopen();
        items.last();
        QCOMPARE(items.value(QStringLiteral("NRORDEM")).toInt(), 3);
    }

    // A server-side block inserts 250 groups in one statement. On open only the first block is
    // read, and row 150 lies in the second block, so moving there fetches exactly one more.
    void openingReadsOnlyTheFirstBlock()
    {
        data::executeScript(
            m_dm->connection(),
            {QStringLiteral("SET TERM ^ ;"),
             QStringLiteral("execute block as declare i integer = 0; begin while (i < 250) do begin "
                            "insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) values (:i + 1000, 'G' || :i, "
                            "current_timestamp, 'adm'); i = i + 1; end end^"),
             QStringLiteral("SET TERM ; ^"), QStringLiteral("Commit work;")});
        Dataset& groups = dataset(QStringLiteral("GRUPO"));
        QCOMPARE(groups.fetchedCount(), Dataset::FetchBlock);
        QVERIFY(groups.canFetchMore());
        QVERIFY(groups.setCurrentRow(150));
        QCOMPARE(groups.fetchedCount(), 2 * Dataset::FetchBlock);
        QCOMPARE(groups.recordCount(), 250);
    }

    void rowPostedWhileReadingIsListedOnce()
    {
        // 250 rows are more than one block, so rows are still unread when the new one is posted.
        for (int i = 0; i < 250; ++i)
            m_dm->connection().execute(
                QStringLiteral(
                    "insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) values (?, ?, current_timestamp, 'adm')"),
                {i + 1, QStringLiteral("G%1").arg(i)});
        Dataset& groups = dataset(QStringLiteral("GRUPO"));
        QVERIFY(groups.canFetchMore());
        groups.insert();
        groups.setValue(QStringLiteral("CODGRUPO"), 9999);
        groups.setValue(QStringLiteral("NMGRUPO"), QStringLiteral("NOVO"));
        groups.setValue(QStringLiteral("DTCAD"), QDateTime::currentDateTime());
        groups.setValue(QStringLiteral("USUARIO"), QStringLiteral("adm"));
        groups.post();
        // The posted row must not be counted a second time when the rest is fetched: 250 stored
        // plus 1 new gives 251.
        QCOMPARE(groups.recordCount(), 251);
    }

    // changeStateOnce runs an update guarded by the old state. The first call closes CAP 1; the
    // second matches no row and throws StateConflict.
    void stateChangesHappenOnce()
    {
        m_dm->connection().execute(QStringLiteral(
            "insert into CAP (CODCAP, VLCAP, VLCOBRADO, DESCRCAP, SITCAP, DTCAD, HRCAD, USUARIO, NRAFCAIXA) "
            "values (1, 10, 10, 'LUZ', 'ABERTA', current_date, current_time, 'adm', 0)"));
        const QString settle =
            QStringLiteral("update CAP set SITCAP = 'FECHADA' where CODCAP = ? and SITCAP = 'ABERTA'");
        m_dm->connection().changeStateOnce(settle, {1});
        QVERIFY_THROWS_EXCEPTION(data::StateConflict, m_dm->connection().changeStateOnce(settle, {1}));
    }

    void interruptedOperationLeavesNothing()
    {
        // A three-row operation failed at every possible step: afterwards
        // either all of it is there or none of it, and the dataset that
        // wrote shows the same.
        Dataset& groups = dataset(QStringLiteral("GRUPO"));
        // Two groups go through the dataset and one maker through the connection, all in one unit
        // of work, with commit as the last step.
        auto operation = [&] {
            data::UnitOfWork work(m_dm->connection());
            for (const char* name : {"A", "B"}) {
                groups.insert();
                groups.setValue(QStringLiteral("NMGRUPO"), QString::fromLatin1(name));
                groups.setValue(QStringLiteral("DTCAD"), QDateTime::currentDateTime());
                groups.setValue(QStringLiteral("USUARIO"), QStringLiteral("adm"));
                groups.post();
            }
            m_dm->connection().execute(QStringLiteral(
                "insert into FABRICANTE (CODFABR, NMFABR, DTCAD, USUARIO) values (1, 'F', current_timestamp, 'adm')"));
            work.commit();
        };
        // Counts both tables together: 3 after a complete run.
        auto rows = [&] {
            return m_dm->connection().queryValue(QStringLiteral("select count(*) from GRUPO")).toInt() +
                   m_dm->connection().queryValue(QStringLiteral("select count(*) from FABRICANTE")).toInt();
        };
        // n is the execution step at which injection fails. It rises until a run completes, and
        // every failed run must leave zero rows.
        for (int n = 1;; ++n) {
            data::FaultInjection::failExecution(n);
            bool failed = false;
            try {
                operation();
            } catch (const DbError&) {
                failed = true;
            }
            // Disarmed before checking, so the counting queries themselves are not failed.
            data::FaultInjection::disarm();
            if (!failed) {
                QCOMPARE(rows(), 3);
                break;
            }
            QCOMPARE(rows(), 0);
            QCOMPARE(groups.recordCount(), 0);
            QCOMPARE(groups.state(), Dataset::State::Browse);
            groups.cancel();
            // Bounds the loop at 50 runs, so an operation that never completes fails the test
            // instead of looping forever.
            QVERIFY2(n < 50, "the operation never completed");
        }
    }
};

// No widgets are shown here, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TstDatasets)
#include "tst_datasets.moc"
