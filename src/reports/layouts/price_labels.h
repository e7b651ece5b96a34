#pragma once

#include "reports/report.h"

namespace reports::layouts {

// Price label sheets over the ETQPROD rows: three labels across, filled left
// to right then downward. Each label: trade name in bold, the company's CNPJ,
// the product name, the price in 12-point bold with "Ref.:" and the
// reference, and the barcode (Code 128, no digits).

// pprEtiquetas: A4, 3 × 9 labels of 65.2 × 30.956 mm.
Report priceLabelsA4();

// pprEtiquetas2: Letter, 3 × 10 labels of 68.666 × 25.4 mm; the CNPJ line
// also carries "Cód.:" and the barcode in digits.
Report priceLabelsLetter();

} // namespace reports::layouts
