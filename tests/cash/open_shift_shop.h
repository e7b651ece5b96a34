/*
 * Shop's constructor opens the server connection on a scratch database and writes the register,
 * the company and the open shift. The opening balance goes into both the AFCAIXA_TMP row and a
 * CAIXA entry. Tests then add rows through Shop's helpers, each tied to shift 7 unless another is
 * passed, and read results back through checker() rather than the server connection that code
 * under test uses. A Terminal gives one user a session on the register, scripted rights and a
 * status read at construction. columnText turns stored values into pt-BR text, so tests compare
 * plain strings.
 */
#pragma once

// A shop with the cash register "CAIXA 01" and its shift 7 open, and a
// terminal of that cash register; rows of every kind a shift collects are
// written straight into the tables.
#include "cash/cash_register_status.h"
#include "core/ptbr.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/values.h"
#include "platform/session.h"
#include "platform/testing/scripted_rights.h"
#include "support/scratch_database.h"

#include <QDateTime>

namespace closing_test {

// This name is written into CADCAIXAS, AFCAIXA_TMP and CAIXA, and every Terminal's session is set
// to it.
inline const QString Register = QStringLiteral("CAIXA 01");
// Every helper defaults to Shift; OtherShift lets a test add rows that must stay out of shift 7's
// figures.
constexpr int Shift = 7;
constexpr int OtherShift = 6;

// The text must parse as a pt-BR amount such as "12,50", because the parse result is dereferenced
// without a check.
inline core::Money money(const char* text) { return *core::ptbr::parseMoney(QString::fromUtf8(text)); }

// Wraps the amount in a QVariant so it can be bound as a statement parameter.
inline QVariant amount(const char* text) { return QVariant::fromValue(money(text)); }

// One terminal of the cash register, on its own attachment.
struct Terminal {
    // status is declared after session, so it is built with a session that already exists. Login,
    // register and machine number are set before refresh(), so the status reads this register's
    // state.
    Terminal(data::Connection& server, const QString& login) : server(server), status(server, session)
    {
        session.setLogin(login);
        session.setCashRegisterName(Register);
        session.setMachineNumber(QStringLiteral("1"));
        status.refresh();
    }

    data::Connection& server;
    platform::Session session;
    // Tests use these to refuse one kind of operation and to see which rights were asked for.
    platform::testing::ScriptedRights rights;
    cash::CashRegisterStatus status;
};

class Shop {
public:
    // The opening balance is stored as VL_ABERT in the shift row and as the "SALDO INICIAL" entry
    // in CAIXA, so the shift starts with the same amount in both tables.
    explicit Shop(const char* openingBalance = "100,00")
    {
        server.open(file.params());
        server.execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (1, ?)"), {Register});
        server.execute(QStringLiteral("insert into EMPRESA (CODEMP, NMFANT, ENDERECO, NUMERO, BAIRRO, CNPJ, IE, DTCAD) "
                                      "values (1, 'MERCADO BOM PRECO', 'RUA DAS FLORES', '120', 'CENTRO', "
                                      "'12.345.678/0001-95', '123456789', '2024-01-02 10:00:00')"));
        server.execute(
            QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, NM_CAIXA, DT_ABERT, HR_ABERT, LOGIN_ABERT, "
                           "VL_ABERT) values (?, ?, ?, ?, 'maria', ?)"),
            {Shift, Register, QDate(2024, 5, 14), QTime(8, 30, 15), amount(openingBalance)});
        entry(QStringLiteral("Entrada"), openingBalance, QStringLiteral("SALDO INICIAL"));
    }

    // One item row; a sale of several rows repeats `number` and its PIX part.
    void sale(const QString& payment, const char* value, int shift = Shift, bool cancelled = false,
              const char* pix = "0", int number = 0)
    {
        // m_rows is shared by sale, receivable, payable and cheque, so keys stay distinct within
        // one Shop. A sale with number 0 uses its own key as NRVENDA.
        const int code = ++m_rows;
        // Price, subtotal and charged value are all the same amount. A cancelled row gets
        // CANCELADO 1, and any other row gets a null QVariant.
        server.execute(
            QStringLiteral("insert into VENDAS (NRCAD, NRVENDA, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, "
                           "VLSUBTOTAL, VL_UNIT_DESC, VLTOTALCOBRADO, TPPGTO, DTCAD, HRCAD, USUARIO, "
                           "NRAFCAIXA, CANCELADO, VLPGPIX) values (?, ?, 1, 'ARROZ', 'UN', 1, ?, ?, 0, ?, ?, "
                           "'2024-05-14', '09:00:00', 'maria', ?, ?, ?)"),
            {code, number > 0 ? number : code, amount(value), amount(value), amount(value), payment, shift,
             cancelled ? QVariant(1) : QVariant(), amount(pix)});
    }

    void entry(const QString& kind, const char* value, const QString& history, int shift = Shift)
    {
        // CODLANC comes from the server's nextKey("CAIXA") rather than from m_rows.
        server.execute(QStringLiteral("insert into CAIXA (CODLANC, TPLANC, VLLANC, DESCRLANC, DTCAD, HRCAD, USUARIO, "
                                      "NRAFCAIXA, NM_CADCAIXAS) values (?, ?, ?, ?, '2024-05-14', '09:00:00', "
                                      "'maria', ?, ?)"),
                       {server.nextKey(QStringLiteral("CAIXA")), kind, amount(value), history, shift, Register});
    }

    void receivable(const char* value, const char* surcharge, const char* discount, const QString& status)
    {
        // VLCOBRADO is given the plain value, not the value adjusted by surcharge and discount.
        server.execute(QStringLiteral("insert into CAR (CODCAR, VLCAR, VLACRES, VLDESC, VLCOBRADO, DESCRCAR, SITCAR, "
                                      "DTVENC, DTCAD, HRCAD, USUARIO, NRAFCAIXA) values (?, ?, ?, ?, ?, 'CONTA', ?, "
                                      "'2024-06-14', '2024-05-14', '09:00:00', 'maria', ?)"),
                       {++m_rows, amount(value), amount(surcharge), amount(discount), amount(value), status, Shift});
    }

    void payable(const char* value, const char* surcharge, const char* discount, const QString& status)
    {
        server.execute(QStringLiteral("insert into CAP (CODCAP, VLCAP, VLACRES, VLDESC, VLCOBRADO, DESCRCAP, SITCAP, "
                                      "DTCAD, HRCAD, USUARIO, NRAFCAIXA) values (?, ?, ?, ?, ?, 'CONTA', ?, "
                                      "'2024-05-14', '09:00:00', 'maria', ?)"),
                       {++m_rows, amount(value), amount(surcharge), amount(discount), amount(value), status, Shift});
    }

    void cheque(const char* value, const QVariant& situation)
    {
        const int code = ++m_rows;
        // The cheque number repeats the row's key, and situation is bound exactly as passed.
        server.execute(QStringLiteral("insert into CHQCLI (COD_CHQ, NM_EMIT, VL_CHQ, NR_CHEQUE, NM_BANCO, NR_CONTA, "
                                      "AGENCIA, SITUACAO_CHEQUE, DT_CAD, HR_CAD, USUARIO, NRAFCAIXA) values (?, "
                                      "'JOSE', ?, ?, 'BANCO', '1', '1', ?, '2024-05-14', '09:00:00', 'maria', ?)"),
                       {code, amount(value), code, situation, Shift});
    }

    // A fresh attachment, so nothing the program's connection cached hides a row.
    data::Connection& checker()
    {
        // Opened on first use and then kept for the rest of the Shop's life.
        if (!m_checker.isOpen())
            m_checker.open(file.params());
        return m_checker;
    }
    // Returns the first column of the first row as an int; tests also use it to fetch a single
    // key.
    int count(const QString& sql) { return checker().queryValue(sql).toInt(); }

    // Every column of the shift's row in a table, as text; empty when absent.
    QStringList shiftRow(const QString& table)
    {
        // Only the first matching row is read, and each column comes out as NAME=text.
        data::Statement st(checker().readTransaction(),
                           QStringLiteral("select * from %1 where COD_AFCAIXA = ?").arg(table));
        st.bindAll({Shift});
        st.execute();
        QStringList row;
        if (st.next())
            for (int i = 0; i < st.columnCount(); ++i)
                row << st.column(i).name + QLatin1Char('=') + columnText(st.value(i));
        return row;
    }
    QVariant shiftValue(const QString& table, const QString& column)
    {
        return checker().queryValue(QStringLiteral("select %1 from %2 where COD_AFCAIXA = ?").arg(column, table),
                                    {Shift});
    }

    // The checks run in order: an invalid value gives "null", Money gives pt-BR money such as
    // "-12,50", and dates and times give text such as "14/05/2024" and "10:11:12". Anything else
    // goes through toString().
    static QString columnText(const QVariant& v)
    {
        if (!v.isValid())
            return QStringLiteral("null");
        if (v.canConvert<core::Money>() && v.userType() == qMetaTypeId<core::Money>())
            return core::ptbr::money(data::moneyOf(v));
        if (v.userType() == QMetaType::QDate)
            return core::ptbr::date(v.toDate());
        if (v.userType() == QMetaType::QTime)
            return core::ptbr::time(v.toTime());
        return v.toString();
    }

    // file is declared before server and m_checker, and the constructor body opens server on
    // file's parameters once all three exist.
    ScratchDatabase file{ScratchDatabase::Schema::Server, QStringLiteral("server.fdb")};
    data::Connection server{data::Role::Server};

private:
    int m_rows = 0;
    data::Connection m_checker{data::Role::Server};
};

} // namespace closing_test
