/*
 * Lists the product groups through the shared code-and-name layout, reading CODGRUPO and NMGRUPO
 * under the GRUPO caption.
 */
#include "group_report.h"

#include "code_name_list.h"

namespace reports::layouts {

Report groupReport()
{
    return codeNameList(QStringLiteral("pprGrupo"), QStringLiteral("RELATÓRIO DE GRUPO DE PRODUTOS"),
                        QStringLiteral("CODGRUPO"), QStringLiteral("GRUPO"), QStringLiteral("NMGRUPO"));
}

} // namespace reports::layouts
