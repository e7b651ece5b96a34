/*
 * Seeds demo cash data in the caller's transaction: register "CAIXA 02", terminal number 2, and
 * one closed shift of "CAIXA 01" dated the day before now. The shift number is drawn from a
 * generator before the other inserts, because both drawer entries and the AFCAIXA and AFCAIXA_ULT
 * rows reference it.
 */
#include "demo_cash.h"

#include "core/money.h"
#include "data/transaction.h"

namespace admin {

namespace {

// Turns cents into two-decimal Money, e.g. 25000 becomes 250,00.
QVariant money(qint64 cents) { return QVariant::fromValue(core::Money::fromScaled(cents, 2)); }

} // namespace

void addDemoCashRegisters(data::Transaction& tr, const QDateTime& now)
{
    // The seeded shift and its entries are filed under this name; only "CAIXA 02" is inserted
    // here.
    const QString first = QStringLiteral("CAIXA 01");
    tr.execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (next value for CADCAIXAS, ?)"),
               {QStringLiteral("CAIXA 02")});
    tr.execute(QStringLiteral("insert into NRMAQ (NRCAD, NRMAQ, DTCAD, HRCAD, USUARIO) "
                              "values (next value for NRMAQ, 2, ?, ?, 'adm')"),
               {now.date(), now.time()});

    // Yesterday's shift: 100,00 in the drawer, 250,00 of change brought in, closed with 350,00.
    const QDate day = now.date().addDays(-1);
    // gen_id with step 1 advances the generator and returns the new value.
    const qint64 shift = tr.queryValue(QStringLiteral("select gen_id(AFCAIXA_TMP, 1) from RDB$DATABASE")).toLongLong();
    const QVariantList entries[] = {
        {QStringLiteral("Entrada"), money(10000), QStringLiteral("Abertura do Caixa"), QString::number(shift),
         QStringLiteral("SALDO INICIAL"), QTime(8, 0)},
        {QStringLiteral("Entrada"), money(25000), QString(), QString(), QStringLiteral("SUPRIMENTO DE TROCO"),
         QTime(12, 30)},
    };
    // Empty document fields are stored as null. The opening entry uses the shift number as its
    // document.
    for (const QVariantList& e : entries)
        tr.execute(QStringLiteral("insert into CAIXA (CODLANC, TPLANC, VLLANC, TPDOC, NRDOC, DESCRLANC, DTCAD, HRCAD, "
                                  "USUARIO, NM_CADCAIXAS, NRAFCAIXA) "
                                  "values (next value for CAIXA, ?, ?, ?, ?, ?, ?, ?, 'caixa', ?, ?)"),
                   {e[0], e[1], e[2].toString().isEmpty() ? QVariant() : e[2],
                    e[3].toString().isEmpty() ? QVariant() : e[3], e[4], day, e[5], first, shift});
    // Both tables get the same row. The closing 350,00 is the 100,00 opening plus 250,00 of
    // entries, with no exits.
    for (const char* table : {"AFCAIXA", "AFCAIXA_ULT"})
        tr.execute(
            QStringLiteral("insert into %1 (COD_AFCAIXA, NM_CAIXA, DT_ABERT, HR_ABERT, LOGIN_ABERT, VL_ABERT, "
                           "DT_FECH, HR_FECH, LOGIN_FECH, VL_FECH, VL_ENTR, VL_SAIDAS, SLD_LANC_CAIXA, "
                           "VL_TOT_VENDAS, VLDINHEIRO, VLFIADO, VL_CARTOES, VL_CHEQUES) "
                           "values (?, ?, ?, '08:00', 'caixa', ?, ?, '18:00', 'caixa', ?, ?, 0, ?, 0, 0, 0, 0, 0)")
                .arg(QLatin1String(table)),
            {shift, first, day, money(10000), day, money(35000), money(25000), money(25000)});
}

} // namespace admin
