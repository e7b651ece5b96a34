/*
 * Reads the first EMPRESA row by CODEMP and joins its fields into the four heading lines of a text
 * report; with no row each field reads as empty, leaving only the literal labels and separators.
 */
#include "reports/shop_text_header.h"

#include "data/connection.h"
#include "data/statement.h"

namespace reports {

ShopTextHeader readShopTextHeader(data::Connection& connection)
{
    data::Statement st(connection.readTransaction(),
                       QStringLiteral("select first 1 NMFANT, ENDERECO, NUMERO, BAIRRO, CNPJ, IE, TEL from EMPRESA "
                                      "order by CODEMP"));
    st.execute();
    const bool found = st.next();
    const auto text = [&](int i) { return found ? st.value(i).toString() : QString(); };
    return {text(0), text(1) + QStringLiteral(", ") + text(2) + QLatin1Char('-') + text(3),
            QStringLiteral("CNPJ: ") + text(4) + QStringLiteral("  I.E: ") + text(5),
            QStringLiteral("Tel.: ") + text(6)};
}

} // namespace reports
