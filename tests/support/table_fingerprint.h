#pragma once

#include "data/database.h"
#include "data/transaction.h"

#include <QStringList>

namespace test_support {

// Every user table of a database as "TABLE rows=n COLUMN=sum ...", the sums
// over its numeric columns: two databases with the same fingerprint hold the
// same rows as far as counts and totals tell.
inline QStringList tableFingerprint(const data::ConnectionParams& params)
{
    data::Database db;
    db.attach(params);
    QStringList fingerprint;
    {
        data::Transaction t(db, {.readOnly = true});
        QStringList tables;
        {
            // Numeric columns: smallint, integer, bigint, float, double (NUMERIC is stored in these).
            const QString list =
                t
                    .queryValue(QStringLiteral(
                        "select list(trim(R.RDB$RELATION_NAME) || (select coalesce(list(':' || trim(C.NAME), ''), '') from "
                        "(select F.RDB$FIELD_NAME as NAME from RDB$RELATION_FIELDS F "
                        "join RDB$FIELDS D on D.RDB$FIELD_NAME = F.RDB$FIELD_SOURCE "
                        "where F.RDB$RELATION_NAME = R.RDB$RELATION_NAME and D.RDB$FIELD_TYPE in (7, 8, 16, 10, 27) "
                        "and D.RDB$COMPUTED_BLR is null order by F.RDB$FIELD_NAME) C), ' ') "
                        "from (select RDB$RELATION_NAME from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                        "and RDB$VIEW_BLR is null order by RDB$RELATION_NAME) R"))
                    .toString();
            tables = list.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
        for (const QString& entry : tables) {
            const QStringList parts = entry.split(QLatin1Char(':'));
            QStringList sums{QStringLiteral("count(*)")};
            for (qsizetype i = 1; i < parts.size(); ++i)
                sums << QStringLiteral("coalesce(sum(\"%1\"), 0)").arg(parts[i]);
            const QString row =
                t.queryValue(
                     QStringLiteral("select %1 from \"%2\"").arg(sums.join(QStringLiteral(" || ' ' || ")), parts[0]))
                    .toString();
            fingerprint << parts[0] + QLatin1Char(' ') + row;
        }
        t.commit();
    }
    db.detach();
    return fingerprint;
}

} // namespace test_support
