/*
 * Reads the first EMPRESA row, ordered by CODEMP, into a CompanyHeader. When the table has no
 * rows, it returns a default-constructed header.
 */
#include "company_reader.h"

#include "core/cnpj.h"
#include "data/connection.h"
#include "data/statement.h"

namespace reports {

CompanyHeader readCompanyHeader(data::Connection& connection)
{
    CompanyHeader h;
    data::Statement st(connection.readTransaction(),
                       QStringLiteral("select first 1 NMFANT, RZSOC, CNPJ, IE, ENDERECO, NUMERO, CIDADE, UF, CEP, TEL, "
                                      "FAX, IMAGEM from EMPRESA order by CODEMP"));
    st.execute();
    if (!st.next())
        return h;
    h.nmfant = st.value(0).toString();
    h.rzsoc = st.value(1).toString();
    // Reduces the CNPJ to its digits and formats it again, so the header prints it the same way
    // however it was stored.
    h.cnpj = core::cnpj::formatted(core::cnpj::digitsOf(st.value(2).toString()));
    h.ie = st.value(3).toString();
    h.endereco = st.value(4).toString();
    h.numero = st.value(5).toString();
    h.cidade = st.value(6).toString();
    h.uf = st.value(7).toString();
    h.cep = st.value(8).toString();
    h.tel = st.value(9).toString();
    h.fax = st.value(10).toString();
    h.logo = st.value(11).toByteArray();
    return h;
}

} // namespace reports
