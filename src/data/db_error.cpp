/*
 * Builds a classified DbError from the engine's message and codes, and turns it into text for the
 * user. The first constructor pulls constraint and table names out of the message and reads a
 * raised exception's name from its second line. It then picks a Kind by testing codes in a fixed
 * order. userText chooses a Portuguese message from the Kind and from further engine codes, and
 * adds the engine text as detail.
 */
#include "db_error.h"

#include <ibase.h>

#include <QRegularExpression>

#include <algorithm>

namespace data {

namespace {

// The exception a delete guard raises when other rows refer to the row.
const QString RowReferencedException = QStringLiteral("REGISTRO_RELACIONADO");

} // namespace

DbError::DbError(long sqlCode, std::vector<long> engineCodes, const QString& text)
    : std::runtime_error(text.toStdString()), m_sqlCode(sqlCode), m_engineCodes(std::move(engineCodes)), m_text(text)
{
    // The first quoted name becomes the constraint and the second the table, so `constraint "FK1"
    // on table "T"` gives FK1 and T. With no match, both stay empty.
    static const QRegularExpression constraintRx(QStringLiteral("constraint \"([^\"]+)\" on table \"([^\"]+)\""));
    const auto m = constraintRx.match(m_text);
    if (m.hasMatch()) {
        m_constraint = m.captured(1);
        m_table = m.captured(2);
    }

    // A raised exception reads "exception N" / "-NAME" / "-message".
    QString exception;
    // Only the line after the first is read, and its leading hyphen is dropped so it compares
    // against the bare exception name.
    if (hasEngineCode(isc_except) || hasEngineCode(isc_except2)) {
        const auto lines = m_text.split(QLatin1Char('\n'));
        if (lines.size() > 1) {
            exception = lines[1].trimmed();
            if (exception.startsWith(QLatin1Char('-')))
                exception.remove(0, 1);
        }
    }

    // Order decides when codes overlap: key violations win over a raised exception, which wins
    // over lock and connection codes. When none matches, the kind stays Other.
    if (hasEngineCode(isc_unique_key_violation) || hasEngineCode(isc_no_dup))
        m_kind = Kind::UniqueViolation;
    else if (hasEngineCode(isc_foreign_key))
        m_kind = Kind::ForeignKeyViolation;
    else if (exception == RowReferencedException)
        m_kind = Kind::RowReferenced;
    else if (hasEngineCode(isc_lock_conflict) || hasEngineCode(isc_update_conflict) || hasEngineCode(isc_deadlock))
        m_kind = Kind::LockConflict;
    else if (hasEngineCode(isc_network_error) || hasEngineCode(isc_net_read_err) || hasEngineCode(isc_net_write_err) ||
             hasEngineCode(isc_lost_db_connection) || hasEngineCode(isc_shutdown) || hasEngineCode(isc_att_shutdown))
        m_kind = Kind::ConnectionLost;
}

// The code list stays empty, so hasEngineCode is false for every code and the kind stays Other.
DbError::DbError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}

QString userText(const DbError& error)
{
    QString text;
    if (error.kind() == DbError::Kind::ConnectionLost)
        text = QStringLiteral(
            "A comunicação com o servidor do banco de dados falhou (servidor desligado ou rede fora do ar).\r\n"
            "Verifique a rede e o servidor e tente novamente.");
    else if (error.kind() == DbError::Kind::LockConflict)
        text = QStringLiteral(
            "O registro está sendo alterado em outro terminal.\r\nAguarde um instante e tente novamente.");
    else if (error.hasEngineCode(isc_string_truncation))
        text = QStringLiteral("Um texto informado é mais longo do que o campo aceita.\r\nEncurte-o e tente novamente.");
    else if (error.hasEngineCode(isc_arith_except) || error.hasEngineCode(isc_numeric_out_of_range))
        text = QStringLiteral("Um número informado é maior do que o campo aceita.\r\nCorrija-o e tente novamente.");
    else if (error.hasEngineCode(isc_io_error) || error.hasEngineCode(isc_io_write_err) ||
             error.hasEngineCode(isc_io_read_err))
        text =
            error.text().contains(QLatin1String("No space left"), Qt::CaseInsensitive)
                ? QStringLiteral("O disco do banco de dados está cheio.\r\nLibere espaço no disco e tente novamente.")
                : QStringLiteral("Não foi possível ler ou gravar o arquivo do banco de dados.\r\n"
                                 "Verifique o disco e as permissões do arquivo.");
    // When no message matched, the engine text is returned as is. When the engine text is empty,
    // the Portuguese message stands alone.
    if (text.isEmpty())
        return error.text();
    return error.text().isEmpty() ? text : text + QStringLiteral("\r\n\r\nDetalhe: ") + error.text();
}

bool DbError::hasEngineCode(long code) const
{
    // This is a linear search over the codes in the order the status vector listed them.
    return std::find(m_engineCodes.begin(), m_engineCodes.end(), code) != m_engineCodes.end();
}

} // namespace data
