/*
 * Builds the test page as plain lines: a centred title, how the printer is reached, the code page
 * for ESC/POS kinds, lines of accented letters and a 42-digit ruler, then a code-page hint for
 * ESC/POS kinds.
 */
#include "printers/test_page.h"

#include "core/text_lines.h"

namespace printers {

QStringList receiptTestPage(const ReceiptPrinterSettings& s)
{
    namespace text = core::text;
    QStringList lines{text::centre(QStringLiteral("PÁGINA DE TESTE")),
                      text::centre(QStringLiteral("IMPRESSORA DE CUPOM")), text::rule()};
    switch (s.kind) {
    case ReceiptPrinterKind::System:
        lines << QStringLiteral("Impressora do sistema");
        break;
    case ReceiptPrinterKind::Device:
        lines << QStringLiteral("Dispositivo: ") + s.device;
        break;
    case ReceiptPrinterKind::Network:
        lines << QStringLiteral("Rede: %1:%2").arg(s.host).arg(s.port);
        break;
    }
    // The code page and the hint concern only ESC/POS printers, so the system printer's page
    // leaves them out.
    if (s.kind != ReceiptPrinterKind::System)
        lines << QStringLiteral("Página de código: ") +
                     (s.codePage == CodePage::Wpc1252 ? QStringLiteral("WPC1252") : QStringLiteral("PC860"));
    // The 42-digit ruler shows whether a full 42-column line fits without wrapping.
    lines << text::rule() << QStringLiteral("Minúsculas: á à â ã é ê í ó ô õ ú ü ç")
          << QStringLiteral("Maiúsculas: Á À Â Ã É Ê Í Ó Ô Õ Ú Ü Ç") << QStringLiteral("Ordinais:   1º 2ª Nº")
          << QStringLiteral("Ação, pão, maçã, avó, vovô, início, útil") << text::rule()
          << QStringLiteral("123456789012345678901234567890123456789012");
    if (s.kind != ReceiptPrinterKind::System)
        lines << QStringLiteral("Se alguma letra acima saiu trocada,")
              << QStringLiteral("escolha a outra página de código.");
    return lines;
}

} // namespace printers
