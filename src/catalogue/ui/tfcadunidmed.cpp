/*
 * Builds the unit-of-measure registry over UNIDMED: a read-only code, a required abbreviation and
 * description, and a three-column grid. TFCadProduto opens this screen by name and reloads its
 * unit list afterwards.
 */
#include "catalogue/ui/tfcadunidmed.h"

namespace catalogue {

using forms::FieldOption;

TFCadUnidMed::TFCadUnidMed(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> units, QWidget* parent)
    : RegisterScreen(services, std::move(units), QStringLiteral("FCadUnidMed"), parent)
{
    setTitle(QStringLiteral("CADASTRO DE UNIDADE DE MEDIDA"));
    // CODIGO is never typed. SIGLA and DESCRICAO must both be filled, since both are marked
    // Required.
    addTextField(QStringLiteral("CODIGO"), QStringLiteral("Código"), FieldOption::ReadOnly);
    addTextField(QStringLiteral("SIGLA"), QStringLiteral("Sigla"), FieldOption::Required);
    addTextField(QStringLiteral("DESCRICAO"), QStringLiteral("Unidade"), FieldOption::Required);
    setGrid({
        {QStringLiteral("CODIGO"), QStringLiteral("Código")},
        {QStringLiteral("SIGLA"), QStringLiteral("Sigla")},
        {QStringLiteral("DESCRICAO"), QStringLiteral("Unidade")},
    });
    // Units have no search screen: no setSearch, so "Localizar" stays hidden.
}

} // namespace catalogue
