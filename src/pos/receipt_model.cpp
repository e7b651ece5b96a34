/*
 * Reads the receipt model from ConfigZoz.ini: only the value 1 selects A4, and the default 0 gives
 * the text receipt.
 */
#include "pos/receipt_model.h"

#include "platform/ini_file.h"
#include "platform/install_root.h"

namespace pos {

ReceiptModel readReceiptModel(const platform::InstallRoot& root)
{
    const platform::IniFile config(root.configZozIni());
    return config.readInt(QStringLiteral("FORMVENDAS"), QStringLiteral("MODELOCUPOM"), 0) == 1 ? ReceiptModel::A4
                                                                                               : ReceiptModel::Text;
}

} // namespace pos
