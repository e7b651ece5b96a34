#pragma once

#include "forms/register_screen.h"
#include "platform/install_root.h"

#include <functional>

class QLineEdit;

namespace forms {
class DecimalField;
class ScreenCatalog;
} // namespace forms

namespace catalogue {

class InlineListField;
class UnitListField;

// Asks for the barcode of a product about to be inserted; the text typed,
// empty when the box was cancelled.
using BarcodePrompt = std::function<QString(QWidget* parent)>;
// The input box "Código de Barras" / "Informe o código de barras".
QString askForBarcode(QWidget* parent);

// "CADASTRO DE PRODUTO": products (PRODUTO) with their costs, taxes and
// three price tables kept consistent while they are typed, the unit,
// group, manufacturer and supplier they belong to, stock and the sales
// totals (shown only). "Inserir" asks for the barcode first and refuses one
// a product already has; the current stock is typed only for a new product.
// Changing a product writes only the columns that changed; a change of its
// costs or prices is recorded in the price history (HISTPROD) in the same
// transaction, as the price adjustment records its own, so the sales that
// follow carry the prices they were sold at.
class TFCadProduto final : public forms::RegisterScreen {
    Q_OBJECT
public:
    // products: a dataset of PRODUTO, owned by the screen.
    TFCadProduto(const forms::ScreenServices& services, const forms::ScreenCatalog& screens, platform::InstallRoot root,
                 BarcodePrompt barcodePrompt, std::unique_ptr<data::Dataset> products, QWidget* parent = nullptr);

protected:
    bool mayInsert() override;
    void rowStarted() override;
    std::optional<Refusal> validateRow() override;
    void writeRow() override;
    bool isFieldEditable(const forms::Field& field, data::Dataset::State state) const override;
    void showChosenRow(const QVariant& key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addFields();
    void recomputeAfterLeaving(const QString& column);
    void generateBarcode();
    void openRegistry(const QString& screen);
    void searchInto(InlineListField* field, const QString& table, const QString& title);
    void showHelp();

    const forms::ScreenCatalog& m_screens;
    platform::InstallRoot m_root;
    BarcodePrompt m_barcodePrompt;
    QString m_newBarcode;
    bool m_recomputing = false;

    UnitListField* m_unit = nullptr;
    InlineListField* m_group = nullptr;
    InlineListField* m_manufacturer = nullptr;
    InlineListField* m_supplier = nullptr;
    QLineEdit* m_barcode = nullptr;
};

} // namespace catalogue
