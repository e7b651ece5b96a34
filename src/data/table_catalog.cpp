/*
 * Builds the table definitions each connection role starts its datasets from, one list per role.
 * tableDefinitions hands out a reference to a list built once and kept for the life of the
 * program. Several tables appear in both lists with different settings: CAR is ordered by CODCAR
 * on the server but unordered locally, and NRVENDA draws its key at post on the server but never
 * locally. An entry that names no KeyDraw keeps the AtPost default from TableDefinition.
 */
#include "table_catalog.h"

namespace data {

namespace {

// The server role's 40 tables. Each entry is table name, designed query and, where given, key
// draw. The order of the entries is the order callers iterate.
std::vector<TableDefinition> serverTables()
{
    // Short alias so the eight AtStart entries below stay on one line; every entry without it
    // draws its key at post.
    const KeyDraw start = KeyDraw::AtStart;
    return {
        {QStringLiteral("AFCAIXA"), QStringLiteral("select * from AFCAIXA order by COD_AFCAIXA")},
        {QStringLiteral("AFCAIXA_TMP"), QStringLiteral("select * from AFCAIXA_TMP")},
        {QStringLiteral("AFCAIXA_ULT"), QStringLiteral("select * from AFCAIXA_ULT")},
        {QStringLiteral("CAIXA"), QStringLiteral("select * from CAIXA order by CODLANC")},
        {QStringLiteral("CAP"), QStringLiteral("select * from CAP order by CODCAP")},
        {QStringLiteral("CAR"), QStringLiteral("select * from CAR order by CODCAR")},
        {QStringLiteral("CLIENTE"), QStringLiteral("select * from CLIENTE")},
        {QStringLiteral("EMPRESA"), QStringLiteral("select * from EMPRESA")},
        {QStringLiteral("FABRICANTE"), QStringLiteral("select * from FABRICANTE order by CODFABR")},
        {QStringLiteral("FORNECEDOR"), QStringLiteral("select * from FORNECEDOR order by CODFORN")},
        {QStringLiteral("GRUPO"), QStringLiteral("select * from GRUPO order by CODGRUPO")},
        {QStringLiteral("PRODUTO"), QStringLiteral("select * from PRODUTO order by NMPROD")},
        {QStringLiteral("UNIDMED"), QStringLiteral("select * from UNIDMED order by SIGLA")},
        {QStringLiteral("USUARIOS"), QStringLiteral("select * from USUARIOS"), start},
        {QStringLiteral("NRVENDA"), QStringLiteral("select * from NRVENDA")},
        {QStringLiteral("VENDAS"), QStringLiteral("select * from VENDAS")},
        {QStringLiteral("CB"), QStringLiteral("select * from CB")},
        {QStringLiteral("LANCCB"), QStringLiteral("select * from LANCCB")},
        {QStringLiteral("CAR_TMP"), QStringLiteral("select * from CAR_TMP")},
        {QStringLiteral("CF"), QStringLiteral("select * from CF")},
        {QStringLiteral("OPCARTAO"), QStringLiteral("select * from OPCARTAO")},
        {QStringLiteral("CHQCLI"), QStringLiteral("select * from CHQCLI order by COD_CHQ")},
        {QStringLiteral("PEDCOMPRAS"), QStringLiteral("select * from PEDCOMPRAS"), start},
        {QStringLiteral("CAP_TMP"), QStringLiteral("select * from CAP_TMP")},
        {QStringLiteral("MUNICIPIO"), QStringLiteral("select * from MUNICIPIO")},
        {QStringLiteral("CADCAIXAS"), QStringLiteral("select * from CADCAIXAS")},
        {QStringLiteral("LISTAPEDCOMPRAS"), QStringLiteral("select * from LISTAPEDCOMPRAS"), start},
        {QStringLiteral("PREVENDA"), QStringLiteral("select * from PREVENDA"), start},
        {QStringLiteral("NRPREVENDA"), QStringLiteral("select * from NRPREVENDA"), start},
        {QStringLiteral("CAU"), QStringLiteral("select * from CAU order by NRCAD")},
        {QStringLiteral("AJESTQ"), QStringLiteral("select * from AJESTQ order by DATA")},
        {QStringLiteral("CONSIG"), QStringLiteral("select * from CONSIG order by CODCAD"), start},
        {QStringLiteral("ITENSCONSIG"), QStringLiteral("select * from ITENSCONSIG order by CODCAD"), start},
        {QStringLiteral("NRTROCA"), QStringLiteral("select * from NRTROCA"), start},
        {QStringLiteral("DEVOLUCOES"), QStringLiteral("select * from DEVOLUCOES")},
        {QStringLiteral("TROCA"), QStringLiteral("select * from TROCA")},
        {QStringLiteral("MSGCF"), QStringLiteral("select * from MSGCF")},
        {QStringLiteral("NRMAQ"), QStringLiteral("select * from NRMAQ")},
        {QStringLiteral("HISTPROD"), QStringLiteral("select * from HISTPROD")},
        {QStringLiteral("VSERV"), QStringLiteral("select * from VSERV")},
    };
}

// The local role's 22 tables. Only VENDASTMP draws at start and only NRVENDA never draws; the rest
// use AtPost.
std::vector<TableDefinition> localTables()
{
    return {
        {QStringLiteral("VENDASTMP"), QStringLiteral("select * from VENDASTMP"), KeyDraw::AtStart},
        {QStringLiteral("AFCAIXA"), QStringLiteral("select * from AFCAIXA order by COD_AFCAIXA")},
        {QStringLiteral("AFCAIXA_TMP"), QStringLiteral("select * from AFCAIXA_TMP")},
        {QStringLiteral("AFCAIXA_ULT"), QStringLiteral("select * from AFCAIXA_ULT")},
        {QStringLiteral("CADCAIXAS"), QStringLiteral("select * from CADCAIXAS")},
        {QStringLiteral("CAIXA"), QStringLiteral("select * from CAIXA order by CODLANC")},
        {QStringLiteral("CAU"), QStringLiteral("select * from CAU order by NRCAD")},
        {QStringLiteral("CAR"), QStringLiteral("select * from CAR")},
        {QStringLiteral("CAR_TMP"), QStringLiteral("select * from CAR_TMP")},
        {QStringLiteral("CLIENTE"), QStringLiteral("select * from CLIENTE")},
        {QStringLiteral("EMPRESA"), QStringLiteral("select * from EMPRESA")},
        {QStringLiteral("PRODUTO"), QStringLiteral("select * from PRODUTO order by NMPROD")},
        {QStringLiteral("OPCARTAO"), QStringLiteral("select * from OPCARTAO")},
        {QStringLiteral("VENDAS"), QStringLiteral("select * from VENDAS")},
        {QStringLiteral("CF"), QStringLiteral("select * from CF")},
        // Its single value is set by the program, never drawn.
        {QStringLiteral("NRVENDA"), QStringLiteral("select * from NRVENDA"), KeyDraw::Never},
        {QStringLiteral("ETQPROD"), QStringLiteral("select * from ETQPROD")},
        {QStringLiteral("ETQPROD_TMP"), QStringLiteral("select * from ETQPROD_TMP")},
        {QStringLiteral("TROCA"), QStringLiteral("select * from TROCA")},
        {QStringLiteral("DEVOLUCOES"), QStringLiteral("select * from DEVOLUCOES")},
        {QStringLiteral("RELAPRODVEND"), QStringLiteral("select * from RELAPRODVEND")},
        {QStringLiteral("MSGCF"), QStringLiteral("select * from MSGCF")},
    };
}

} // namespace

// Function-local statics are initialised once, on the first call, and C++ guarantees that
// initialisation runs only once even with concurrent callers. Both lists are built on that first
// call whichever role is asked for. Any role other than Role::Server gets the local list.
const std::vector<TableDefinition>& tableDefinitions(Role role)
{
    static const std::vector<TableDefinition> server = serverTables();
    static const std::vector<TableDefinition> local = localTables();
    return role == Role::Server ? server : local;
}

} // namespace data
