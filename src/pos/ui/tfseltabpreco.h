#pragma once

#include "forms/screen_shell.h"
#include "pos/price_table.h"

class QListWidget;

namespace pos {

// The price table a sale is priced from ("SELECIONE A TABELA DE PREÇOS"),
// opened when a sale starts; "Tabela I" is selected at first.
class TFSelTabPreco final : public forms::ScreenShell {
    Q_OBJECT
public:
    explicit TFSelTabPreco(platform::MessageService& messages, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    PriceTable chosen() const;

private:
    QListWidget* m_list;
};

} // namespace pos
