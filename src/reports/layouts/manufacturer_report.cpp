/*
 * Lists manufacturers and brands through the shared code-and-name layout, reading CODFABR and
 * NMFABR under the FABRICANTE/MARCA caption.
 */
#include "manufacturer_report.h"

#include "code_name_list.h"

namespace reports::layouts {

Report manufacturerReport()
{
    return codeNameList(QStringLiteral("pprFabricante"), QStringLiteral("RELATÓRIO DE FABRICANTE/MARCA"),
                        QStringLiteral("CODFABR"), QStringLiteral("FABRICANTE/MARCA"), QStringLiteral("NMFABR"));
}

} // namespace reports::layouts
