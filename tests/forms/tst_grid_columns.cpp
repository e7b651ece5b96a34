// How wide a grid's columns are, on register and search screens alike: each
// as its values or its caption need, and, past the width the screen allows,
// the widest one stretched over what the others leave.
#include "forms/grid_columns.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

namespace {

using Kind = data::ColumnType::Kind;

// "Text:30:Nome" -> a column of that kind and length under that caption.
struct GridUnderTest {
    QList<data::GridColumn> columns;
    data::TableMetadata table;
};

GridUnderTest gridOf(const QStringList& columns)
{
    const QHash<QString, Kind> kinds{{QStringLiteral("Text"), Kind::Text},
                                     {QStringLiteral("Integer"), Kind::Integer},
                                     {QStringLiteral("Decimal"), Kind::Decimal},
                                     {QStringLiteral("Timestamp"), Kind::Timestamp}};
    GridUnderTest grid;
    for (int i = 0; i < columns.size(); ++i) {
        const QStringList parts = columns[i].split(QLatin1Char(':'));
        const QString name = QStringLiteral("C%1").arg(i);
        grid.columns.append({name, parts[2]});
        grid.table.columns << name;
        grid.table.types.insert(name, data::ColumnType{kinds.value(parts[0]), parts[1].toInt(), 0});
    }
    return grid;
}

} // namespace

class TstGridColumns : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void widthOfEachColumn_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<int>("maxInM"); // the widest the grid may be, in widths of "M"; 0: no limit
        // Each column: "values:N" (N characters of values, 3/4 of an "M" each), "caption"
        // (its caption) or "M:N" (N widths of "M"); all but "M:N" with 16 of padding.
        QTest::addColumn<QStringList>("widths");
        QTest::addColumn<int>("stretched");

        QTest::newRow("text by its length") << QStringList{"Text:20:Nome"} << 0 << QStringList{"values:20"} << -1;
        QTest::newRow("short text takes four") << QStringList{"Text:2:UF"} << 0 << QStringList{"values:4"} << -1;
        QTest::newRow("long text takes forty") << QStringList{"Text:200:Obs"} << 0 << QStringList{"values:40"} << -1;
        QTest::newRow("by kind") << QStringList{"Integer:0:Cód", "Timestamp:0:Data", "Decimal:0:Valor"} << 0
                                 << QStringList{"values:7", "values:19", "values:10"} << -1;
        QTest::newRow("a wider caption") << QStringList{"Integer:0:Código do Lançamento Bancário"} << 0
                                         << QStringList{"caption"} << -1;
        QTest::newRow("within the limit")
            << QStringList{"Integer:0:Cód", "Text:40:Nome"} << 60 << QStringList{"values:7", "values:40"} << -1;
        QTest::newRow("past the limit: the widest stretches, the other texts give way")
            << QStringList{"Integer:0:Cód", "Text:60:Descrição", "Text:30:Cidade", "Decimal:0:Valor"} << 40
            << QStringList{"values:7", "M:12", "M:9", "values:10"} << 1;
        QTest::newRow("past the limit: a caption wider than nine letters stays whole")
            << QStringList{"Text:50:Nome", "Text:30:Nome Fantasia do Fornecedor"} << 30
            << QStringList{"M:12", "caption"} << 0;
    }
    void widthOfEachColumn()
    {
        QFETCH(QStringList, columns);
        QFETCH(int, maxInM);
        QFETCH(QStringList, widths);
        QFETCH(int, stretched);

        const QFontMetrics metrics(QApplication::font());
        const int m = metrics.horizontalAdvance(QLatin1Char('M'));
        const GridUnderTest grid = gridOf(columns);
        const int maxWidth = maxInM > 0 ? maxInM * m : forms::NoGridWidthLimit;
        const forms::GridColumnWidths fit = forms::gridColumnWidths(metrics, grid.columns, grid.table, maxWidth);

        QList<int> expected;
        for (int i = 0; i < widths.size(); ++i) {
            const QStringList w = widths[i].split(QLatin1Char(':'));
            if (w[0] == QLatin1String("values"))
                expected << m * w[1].toInt() * 3 / 4 + 16;
            else if (w[0] == QLatin1String("caption"))
                expected << metrics.horizontalAdvance(grid.columns[i].caption) + 16;
            else
                expected << m * w[1].toInt();
        }
        QCOMPARE(fit.widths, expected);
        QCOMPARE(fit.stretched, stretched);
        int sum = 0;
        for (const int w : expected)
            sum += w;
        QCOMPARE(fit.total, qMin(sum, maxWidth));
    }
};

QTEST_MAIN(TstGridColumns)
#include "tst_grid_columns.moc"
