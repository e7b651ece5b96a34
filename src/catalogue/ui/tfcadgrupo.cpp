/*
 * Builds the product group registry screen over the GRUPO dataset: a read-only code, a required
 * name, a two-column grid and a search titled for product groups.
 */
#include "catalogue/ui/tfcadgrupo.h"

namespace catalogue {

using forms::FieldOption;

TFCadGrupo::TFCadGrupo(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> rows, QWidget* parent)
    : RegisterScreen(services, std::move(rows), QStringLiteral("FCadGrupo"), parent)
{
    setObjectName(QStringLiteral("FCadGrupo"));
    setTitle(QStringLiteral("CADASTRO DE GRUPO"));
    // CODGRUPO is read-only here. Only NMGRUPO is typed, and it is marked Required.
    addTextField(QStringLiteral("CODGRUPO"), QStringLiteral("Código"), FieldOption::ReadOnly);
    addTextField(QStringLiteral("NMGRUPO"), QStringLiteral("Nome do Grupo"), FieldOption::Required);
    setGrid({
        {QStringLiteral("CODGRUPO"), QStringLiteral("Código")},
        {QStringLiteral("NMGRUPO"), QStringLiteral("Nome do Grupo")},
    });
    setSearch({QStringLiteral("GRUPO"), QStringLiteral("CadGrupo"), QStringLiteral("LOCALIZAR GRUPO DE PRODUTOS")});
}

} // namespace catalogue
