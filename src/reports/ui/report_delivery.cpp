/*
 * Tells the user how a report left the program: a report saved as PDF is announced with its path,
 * a failed print is thrown as an OperationError naming the report in lower case, and any other
 * delivery passes without a word.
 */
#include "reports/ui/report_delivery.h"

#include "platform/install_root.h"
#include "platform/operation_error.h"

#include <QDir>
#include <QFileInfo>

namespace reports {

QString fallbackPdfPath(const platform::InstallRoot& root, const QString& name)
{
    const QString path = root.entry(QStringLiteral("tmp/") + name);
    // Makes every missing parent folder of the file; the result is not checked here.
    QDir().mkpath(QFileInfo(path).path());
    return path;
}

void reportDelivery(platform::MessageService& messages, Delivery delivery, const QString& pdfPath, const QString& what)
{
    if (delivery == Delivery::SavedAsPdf)
        messages.show(platform::MessageIcon::Information, QStringLiteral("Informação"),
                      QStringLiteral("Nenhuma impressora instalada.\r\n") + what + QStringLiteral(" salvo em:\r\n") +
                          pdfPath);
    else if (delivery == Delivery::Failed)
        throw platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("Não foi possível imprimir o %1.").arg(what.toLower()));
}

} // namespace reports
