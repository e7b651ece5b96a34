/*
 * Builds the manufacturer and brand registry screen over the FABRICANTE dataset. It has a
 * read-only code, a required name, a two-column grid and a search titled for manufacturers and
 * brands. Everything else is inherited from RegisterScreen.
 */
#include "catalogue/ui/tfcadfabricante.h"

namespace catalogue {

using forms::FieldOption;

TFCadFabricante::TFCadFabricante(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> rows,
                                 QWidget* parent)
    : RegisterScreen(services, std::move(rows), QStringLiteral("FCadFabricante"), parent)
{
    setObjectName(QStringLiteral("FCadFabricante"));
    setTitle(QStringLiteral("CADASTRO DE FABRICANTE"));
    // CODFABR is shown but never typed on this form. Only NMFABR is edited, and it is marked
    // Required.
    addTextField(QStringLiteral("CODFABR"), QStringLiteral("Código"), FieldOption::ReadOnly);
    addTextField(QStringLiteral("NMFABR"), QStringLiteral("Fabricante"), FieldOption::Required);
    setGrid({
        {QStringLiteral("CODFABR"), QStringLiteral("Código")},
        {QStringLiteral("NMFABR"), QStringLiteral("Fabricante")},
    });
    setSearch(
        {QStringLiteral("FABRICANTE"), QStringLiteral("CadFabricante"), QStringLiteral("LOCALIZAR FABRICANTE/MARCA")});
}

} // namespace catalogue
