/*
 * Splits a script into statements in one pass over its characters. Quoted text and comments are
 * copied whole, so a terminator inside them never ends a statement. Each time the current
 * terminator is met, the text gathered so far goes to flush(). flush() drops empty or comment-only
 * pieces and turns a SET TERM piece into the new terminator instead of a statement.
 */
#include "sql_script.h"

#include <QRegularExpression>

namespace data {

namespace {

// Recognises "SET TERM <new> <old>" at the start of a statement.
bool readSetTerm(const QString& statement, QString& newTerminator)
{
    // The old terminator never reaches this test: "SET TERM ^ ;" is cut at ";" and arrives as "SET
    // TERM ^", making "^" the terminator; a later "SET TERM ; ^" arrives as "SET TERM ;".
    static const QRegularExpression rx(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = rx.match(statement);
    if (!m.hasMatch())
        return false;
    newTerminator = m.captured(1);
    return true;
}

bool isOnlyComments(const QString& s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        if (s[i].isSpace()) {
            ++i;
        } else if (s.mid(i, 2) == QLatin1String("--")) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
        } else if (s.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed block comment runs to the end of the text.
            i = end < 0 ? n : end + 2;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

QStringList splitSqlScript(const QString& script)
{
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;

    auto flush = [&] {
        const QString stmt = current.trimmed();
        current.clear();
        if (stmt.isEmpty() || isOnlyComments(stmt))
            return;
        QString newTerm;
        // A SET TERM may be preceded by comments.
        QString code = stmt;
        // Comments are stripped only for the SET TERM test; the statement kept is the original
        // text with its comments.
        static const QRegularExpression leadingComments(QStringLiteral("^(\\s*(--[^\\n]*\\n|/\\*.*?\\*/))*\\s*"),
                                                        QRegularExpression::DotMatchesEverythingOption);
        code.remove(leadingComments);
        if (readSetTerm(code, newTerm)) {
            terminator = newTerm;
            return;
        }
        statements << stmt;
    };

    while (i < n) {
        const QChar c = script[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype start = i++;
            while (i < n) {
                if (script[i] == c) {
                    // A doubled quote is an escaped quote inside the literal, so 'it''s' stays one
                    // literal; an unclosed quote runs to the end of the script.
                    if (i + 1 < n && script[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            current += script.mid(start, i - start);
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            const qsizetype start = i;
            while (i < n && script[i] != QLatin1Char('\n'))
                ++i;
            current += script.mid(start, i - start);
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            current += script.mid(i, stop - i);
            i = stop;
            continue;
        }
        // A terminator of several characters, such as "^^", is compared whole, and only outside
        // quotes and comments, since those branches continue first.
        if (script.mid(i, terminator.size()) == terminator) {
            flush();
            i += terminator.size();
            continue;
        }
        current += c;
        ++i;
    }
    // Text after the last terminator still becomes a statement.
    flush();
    return statements;
}

bool isCommitStatement(const QString& statement)
{
    static const QRegularExpression rx(QStringLiteral("^\\s*COMMIT(\\s+WORK)?\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return rx.match(statement).hasMatch();
}

} // namespace data
