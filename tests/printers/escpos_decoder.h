#pragma once

// Reads the bytes sent to an ESC/POS printer back into text lines and the
// commands among them, decoding the text with the table the stream selected.
#include <QByteArray>
#include <QList>
#include <QStringDecoder>
#include <QStringList>

struct DecodedPrint {
    QStringList lines;
    QList<QByteArray> commands; // in the order received
    QStringList qrCodes;        // the data of each QR symbol stored and printed
    QString fault;              // a byte the decoder does not know; empty when all was read
};

inline DecodedPrint decodeEscPos(const QByteArray& bytes)
{
    DecodedPrint out;
    QByteArray text;
    QString stored; // the QR data waiting to be printed
    const char* table = nullptr;
    const auto command = [&](qsizetype at, qsizetype length) {
        out.commands << bytes.mid(at, length);
        return length;
    };
    for (qsizetype i = 0; i < bytes.size();) {
        const auto c = quint8(bytes.at(i));
        const auto next = [&](qsizetype k) { return i + k < bytes.size() ? quint8(bytes.at(i + k)) : 0xFFFF; };
        if (c == 0x1B && next(1) == '@') {
            i += command(i, 2);
        } else if (c == 0x1B && next(1) == 't') {
            table = next(2) == 3 ? "IBM860" : next(2) == 16 ? "windows-1252" : nullptr;
            i += command(i, 3);
        } else if (c == 0x1B && next(1) == 'p') {
            i += command(i, 5);
        } else if (c == 0x1B && next(1) == 'a') {
            i += command(i, 3);
        } else if (c == 0x1D && next(1) == '(' && next(2) == 'k') {
            // pL pH, then cn fn and the parameters.
            const qsizetype length = qsizetype(next(3)) + qsizetype(next(4)) * 256;
            const QByteArray body = bytes.mid(i + 5, length);
            if (body.size() != length || body.size() < 3 || body.at(0) != 49) {
                out.fault = QStringLiteral("bad QR command at %1").arg(i);
                return out;
            }
            if (body.at(1) == 80)
                stored = QString::fromUtf8(body.mid(3));
            else if (body.at(1) == 81)
                out.qrCodes << stored;
            i += command(i, 5 + length);
        } else if (c == 0x1D && next(1) == 'V') {
            i += command(i, next(2) == 65 || next(2) == 66 ? 4 : 3);
        } else if (c == 0x10 && next(1) == 0x04) {
            i += command(i, 3);
        } else if (c == 0x0A) {
            if (!table) {
                out.fault = QStringLiteral("text before a code page was chosen");
                return out;
            }
            QStringDecoder decode(table);
            out.lines << decode(text);
            text.clear();
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            out.fault = QStringLiteral("unknown byte %1 at %2").arg(c, 2, 16, QLatin1Char('0')).arg(i);
            return out;
        } else {
            text += char(c);
            ++i;
        }
    }
    if (!text.isEmpty())
        out.fault = QStringLiteral("text after the last line feed");
    return out;
}
