// The grid model over a dataset on a real server database: it fetches
// block by block as a view scrolls, follows every change of the dataset,
// shows values as pt-BR text, edits only where a screen asks, and keeps the
// dataset's current row and the grid's selection together.
#include "core/money.h"
#include "data/data_module.h"
#include "data/dataset_model.h"
#include "support/opened_datasets.h"
#include "support/scratch_database.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTableView>

#include <map>

using data::Dataset;
using data::DatasetModel;
using data::GridColumn;

namespace {

// Reads the display text of one top-level cell; the index is built with no parent.
QString text(const QAbstractItemModel& model, int row, int column)
{
    return model.data(model.index(row, column)).toString();
}

} // namespace

// Shares one migrated server database and one server-role data module across all test functions.
// init empties PRODUTO and UNIDMED before each test, and cleanup drops the datasets opened that
// test.
class TstDatasetModel : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<data::DataModule> m_dm;
    OpenedDatasets m_datasets;

    // The reference is held by m_datasets, which cleanup clears after each test.
    Dataset& dataset(const QString& table) { return m_datasets.of(*m_dm, table); }
    Dataset& units() { return dataset(QStringLiteral("UNIDMED")); }

    // Units "U000", "U001", ... in SIGLA order, then the dataset reopened.
    void addUnits(int count)
    {
        // All inserts run in one write transaction, and the generator supplies CODIGO. SIGLA is
        // zero-padded to three digits (i = 7 gives U007), so text order matches number order.
        m_dm->connection().write([&](data::Transaction& tr) {
            for (int i = 0; i < count; ++i) {
                tr.execute(
                    QStringLiteral("insert into UNIDMED (CODIGO, SIGLA, DESCRICAO, DTCAD, HRCAD, USUARIO) "
                                   "values (gen_id(UNIDMED, 1), ?, ?, current_date, current_time, 'adm')"),
                    {QStringLiteral("U%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("UNIDADE %1").arg(i)});
            }
        });
        // Reopening makes the dataset read the rows just committed.
        units().reopen();
    }

    // The third field leaves the alignment to the column type, and the trailing true makes
    // DESCRICAO the only editable column.
    static QList<GridColumn> unitColumns()
    {
        return {{QStringLiteral("SIGLA"), QStringLiteral("Sigla")},
                {QStringLiteral("DESCRICAO"), QStringLiteral("Unidade"), std::nullopt, true}};
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server);
        m_dm = std::make_unique<data::DataModule>(data::Role::Server);
        m_dm->connect(m_scratch->params());
    }
    void init()
    {
        for (const QString& table : {QStringLiteral("PRODUTO"), QStringLiteral("UNIDMED")})
            m_dm->connection().execute(QStringLiteral("delete from ") + table);
    }
    void cleanup() { m_datasets.clear(); }
    // The module is reset before the scratch database, so its connection is gone before the file
    // and folder are removed.
    void cleanupTestCase()
    {
        m_dm.reset();
        m_scratch.reset();
    }

    // 260 rows span more than two fetch blocks. The checks tie FetchBlock to 100, because row 2 *
    // FetchBlock - 1 must be U199.
    void fetchesOnlyWhatTheViewShows()
    {
        addUnits(260);
        DatasetModel model(units(), unitColumns());
        QTableView view;
        view.setModel(&model);
        view.resize(400, 300);
        view.show();
        // Waiting for exposure and flushing events lets the view ask for the rows it paints; by
        // then only the first block may have been fetched.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QApplication::processEvents();
        QCOMPARE(units().fetchedCount(), Dataset::FetchBlock);
        QCOMPARE(model.rowCount(), Dataset::FetchBlock);
        QVERIFY(model.canFetchMore({}));

        // Reaching the last row fetched asks for the next block, and only it.
        view.scrollToBottom();
        // QTRY_COMPARE keeps processing events until the count matches or it times out, which
        // gives the view time to ask for the block.
        QTRY_COMPARE(model.rowCount(), 2 * Dataset::FetchBlock);
        QCOMPARE(units().fetchedCount(), 2 * Dataset::FetchBlock);
        QCOMPARE(text(model, 2 * Dataset::FetchBlock - 1, 0), QStringLiteral("U199"));

        // Each pass scrolls to the new bottom and lets the view fetch, and five passes bound the
        // loop. The last block holds only the remaining 60 rows, so the count ends at 260, not
        // 300.
        for (int i = 0; i < 5 && model.rowCount() < 260; ++i) {
            view.scrollToBottom();
            QApplication::processEvents();
        }
        QCOMPARE(model.rowCount(), 260);
        QCOMPARE(text(model, 259, 0), QStringLiteral("U259"));
    }

    void followsTheDataset()
    {
        addUnits(3);
        DatasetModel model(units(), unitColumns());
        // The tester checks the model's invariants on every signal, while the spies count what
        // each dataset change causes.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QCOMPARE(model.rowCount(), 3);

        Dataset& d = units();
        // The insert is made with U001 current. Once posted, the new row is expected at the
        // current row, with U001 moved right below it.
        QVERIFY(d.setCurrentRow(1));
        d.insert();
        d.setValue(QStringLiteral("SIGLA"), QStringLiteral("NOVA"));
        d.setValue(QStringLiteral("DESCRICAO"), QStringLiteral("NOVA"));
        d.setValue(QStringLiteral("DTCAD"), QDate::currentDate());
        d.setValue(QStringLiteral("HRCAD"), QTime::currentTime());
        d.setValue(QStringLiteral("USUARIO"), QStringLiteral("adm"));
        QCOMPARE(model.rowCount(), 3); // nothing shown before it is posted
        d.post();
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(text(model, d.currentRow(), 0), QStringLiteral("NOVA"));
        QCOMPARE(text(model, d.currentRow() + 1, 0), QStringLiteral("U001"));

        // A pending value from edit shows before post, and cancel brings back the stored one.
        d.edit();
        d.setValue(QStringLiteral("DESCRICAO"), QStringLiteral("TROCADA"));
        QCOMPARE(text(model, d.currentRow(), 1), QStringLiteral("TROCADA")); // pending values show
        d.cancel();
        QCOMPARE(text(model, d.currentRow(), 1), QStringLiteral("NOVA"));
        d.edit();
        d.setValue(QStringLiteral("DESCRICAO"), QStringLiteral("TROCADA"));
        // Clearing here counts only the dataChanged caused by post, not by setValue.
        changed.clear();
        d.post();
        QVERIFY(!changed.isEmpty());
        QCOMPARE(text(model, d.currentRow(), 1), QStringLiteral("TROCADA"));

        // remove deletes the current row, the posted NOVA, so row 1 is U001 again.
        d.remove();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(text(model, 1, 0), QStringLiteral("U001"));

        // A new query resets the model rather than removing rows one by one; the bound value
        // leaves only U002.
        d.setQuery(QStringLiteral("select * from UNIDMED where SIGLA = ?"), {QStringLiteral("U002")});
        QVERIFY(!reset.isEmpty());
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(text(model, 0, 0), QStringLiteral("U002"));
    }

    // Each row names one column of the single-row query below, with the text and alignment
    // expected. Numbers use dot thousands and comma decimals and are right-aligned; dates read
    // day/month/year; the rest, including null, is left-aligned.
    void showsPortugueseText_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("alignment");

        const int right = Qt::AlignRight | Qt::AlignVCenter;
        const int left = Qt::AlignLeft | Qt::AlignVCenter;
        QTest::newRow("money with thousands") << "VALOR"
                                              << "1.234.567,80" << right;
        QTest::newRow("negative money") << "DESCONTO"
                                        << "-0,05" << right;
        QTest::newRow("quantity, three decimals") << "QTD"
                                                  << "1,500" << right;
        QTest::newRow("large quantity") << "ESTOQUE"
                                        << "12.345,678" << right;
        QTest::newRow("integer") << "CODIGO"
                                 << "42" << right;
        QTest::newRow("date") << "DATA"
                              << "05/03/2024" << left;
        QTest::newRow("time") << "HORA"
                              << "08:05:09" << left;
        QTest::newRow("timestamp") << "MOMENTO"
                                   << "05/03/2024 18:30:00" << left;
        QTest::newRow("text with accents") << "TEXTO"
                                           << "Garrafão" << left;
        QTest::newRow("null") << "NADA"
                              << "" << left;
    }

    void showsPortugueseText()
    {
        QFETCH(QString, column);
        QFETCH(QString, shown);
        QFETCH(int, alignment);

        Dataset& d = units();
        // One row from RDB$DATABASE yields a value of every kind. The accented text arrives as a
        // bound parameter, so it passes through the connection's encoding.
        d.setQuery(
            QStringLiteral(
                "select cast(1234567.8 as numeric(18,2)) as VALOR, cast(-0.05 as numeric(18,2)) as DESCONTO, "
                "cast(1.5 as numeric(18,3)) as QTD, cast(12345.678 as numeric(18,3)) as ESTOQUE, 42 as CODIGO, "
                "date '2024-03-05' as DATA, time '08:05:09' as HORA, timestamp '2024-03-05 18:30:00' as MOMENTO, "
                "cast(? as varchar(20)) as TEXTO, cast(null as varchar(5)) as NADA from RDB$DATABASE"),
            {QStringLiteral("Garrafão")});
        // The model shows only the fetched column, so index (0, 0) is that column's value.
        DatasetModel model(d, {{column, column}});

        QCOMPARE(model.data(model.index(0, 0)).toString(), shown);
        QCOMPARE(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt(), alignment);
    }

    // An alignment given by the grid column overrides the one derived from the type, and the
    // header shows the title, not the field name.
    void screenAlignmentWins()
    {
        addUnits(1);
        DatasetModel model(units(),
                           {{QStringLiteral("SIGLA"), QStringLiteral("Sigla"), Qt::Alignment(Qt::AlignCenter)}});
        QCOMPARE(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Sigla"));
    }

    void editsOnlyTheCurrentRowOfAnEditableColumn()
    {
        // A money column edited as pt-BR text.
        Dataset& d = dataset(QStringLiteral("PRODUTO"));
        // Two products are posted, with every money field at zero so the insert is accepted.
        for (const char* name : {"ARROZ", "FEIJAO"}) {
            d.insert();
            d.setValue(QStringLiteral("NMPROD"), QString::fromLatin1(name));
            d.setValue(QStringLiteral("UNIDMED"), QStringLiteral("UN"));
            for (const char* c :
                 {"QTDESTATU", "VLCOMPRA", "VLTC", "VLVENDA", "PCTLPU", "VLPU", "QTDVENDIDA", "VLVZSVENDIDO",
                  "VLLUCROVENDIDO", "SOMADESCAPLIC", "SOMAACRESAPLIC", "VLDESC", "PCTDESC"})
                d.setValue(QString::fromLatin1(c), QVariant::fromValue(core::Money()));
            d.setValue(QStringLiteral("DTCAD"), QDateTime::currentDateTime());
            d.setValue(QStringLiteral("USUARIO"), QStringLiteral("adm"));
            d.post();
        }
        d.reopen(); // in name order
        QVERIFY(d.first());
        DatasetModel model(d, {{QStringLiteral("NMPROD"), QStringLiteral("Produto")},
                               {QStringLiteral("VLVENDA"), QStringLiteral("Preço"), std::nullopt, true}});
        // After reopening in name order, row 0 is ARROZ, the row first() made current.
        const QModelIndex price = model.index(0, 1);

        QVERIFY(!(model.flags(price) & Qt::ItemIsEditable)); // browsing
        // setData is refused while the dataset is browsing.
        QVERIFY(!model.setData(price, QStringLiteral("1,00")));

        d.edit();
        QVERIFY(model.flags(price) & Qt::ItemIsEditable);
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable)); // not an editable column
        QVERIFY(!(model.flags(model.index(1, 1)) & Qt::ItemIsEditable)); // not the current row
        // Text that does not parse as a pt-BR number is refused, and the value is left unchanged.
        QVERIFY(!model.setData(price, QStringLiteral("doze")));
        QVERIFY(model.setData(price, QStringLiteral("1.012,50")));
        // "1.012,50" parses to 1012.50, stored as 10125000 units, so one unit is a ten-thousandth.
        QCOMPARE(d.value(QStringLiteral("VLVENDA")).value<core::Money>(), core::Money::fromUnits(10125000));
        QCOMPARE(model.data(price).toString(), QStringLiteral("1.012,50"));
        // EditRole drops the thousands separator, so an editor starts from plain text that parses
        // back.
        QCOMPARE(model.data(price, Qt::EditRole).toString(), QStringLiteral("1012,50"));
        d.post();
        // After post and reopen, the model shows the value read back from the database.
        d.reopen();
        QCOMPARE(text(model, 0, 0), QStringLiteral("ARROZ"));
        QCOMPARE(text(model, 0, 1), QStringLiteral("1.012,50"));
    }

    void currentRowFollowsSelectionAndBack()
    {
        addUnits(5);
        Dataset& d = units();
        DatasetModel model(d, unitColumns());
        // Linking makes the selection's current index follow the dataset's current row, starting
        // at row 0 at once.
        QItemSelectionModel selection(&model);
        model.linkSelection(&selection);
        QCOMPARE(selection.currentIndex().row(), 0);

        QVERIFY(d.setCurrentRow(3));
        QCOMPARE(selection.currentIndex().row(), 3);
        QVERIFY(selection.isRowSelected(3, {}));

        // The link also works the other way: moving the selection moves the dataset's current row.
        selection.setCurrentIndex(model.index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(d.currentRow(), 1);

        // While the row is being edited the selection cannot leave it.
        d.edit();
        selection.setCurrentIndex(model.index(4, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(d.currentRow(), 1);
        QCOMPARE(selection.currentIndex().row(), 1);
        d.cancel();

        // After a new query the selection is back on row 0 of the result.
        d.setQuery(QStringLiteral("select * from UNIDMED where SIGLA = ?"), {QStringLiteral("U004")});
        QCOMPARE(selection.currentIndex().row(), 0);
    }

    void lostConnectionWhileScrollingIsReportedNotThrown()
    {
        addUnits(260);
        // A second module has its own attachment, so ending it leaves m_dm and the scratch
        // connection working.
        data::DataModule other(data::Role::Server);
        other.connect(m_scratch->params());
        const std::unique_ptr<Dataset> d = other.dataset(QStringLiteral("UNIDMED"));
        d->open();
        DatasetModel model(*d, unitColumns());
        QSignalSpy failures(&model, &DatasetModel::fetchFailed);
        // The server's id for the second module's attachment, read through that attachment itself.
        const qint64 victim =
            other.connection().queryValue(QStringLiteral("select CURRENT_CONNECTION from RDB$DATABASE")).toLongLong();

        // The server ends this terminal's attachment, as when the connection drops.
        data::Transaction killer(m_scratch->db);
        // Deleting its MON$ATTACHMENTS row from the scratch database's own attachment ends it on
        // the server, once committed.
        killer.execute(QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ?"), {victim});
        killer.commit();

        // The model still holds the block fetched before the attachment ended.
        const int shown = model.rowCount();
        QVERIFY(model.canFetchMore({}));
        // The failure is reported once through fetchFailed. The rows already shown stay, and
        // canFetchMore turns false, so later scrolls stop asking.
        model.fetchMore({});
        QCOMPARE(failures.size(), 1);
        QCOMPARE(model.rowCount(), shown);
        QVERIFY(!model.canFetchMore({})); // no error box on every later scroll
    }
};

// QTEST_MAIN builds a QApplication, which the widget tests need.
QTEST_MAIN(TstDatasetModel)
#include "tst_dataset_model.moc"
