#pragma once

#include <QString>

#include <optional>

namespace data {
class Connection;
}

namespace shop {

// The message printed at the foot of receipts (MSGCF.MSG): at most 255
// characters, in lines of at most 42.
class ReceiptMessage {
public:
    static constexpr int MaxLength = 255;
    static constexpr int LineWidth = 42;

    explicit ReceiptMessage(data::Connection& server);

    // The message of the first row; empty when there is none.
    QString read();
    // Changes the first row, or adds one when there is none. Refuses a text
    // longer than MaxLength.
    void save(const QString& text);

private:
    data::Connection& m_server;
};

} // namespace shop
