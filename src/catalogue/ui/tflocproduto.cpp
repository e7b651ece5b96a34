/*
 * Configures the generic search screen for products and adds an optional label mode.
 * productSearch() describes 24 searchable columns, a much wider grid and two report variants. In
 * label mode, showLabelList() puts a PriceLabelPanel under the grid and an "Adicionar" button at
 * the front of the button row. From then on, a double click or that button copies the current row
 * into the caller's PriceLabelList, and print() opens the caller's label screen instead of the
 * report. Both overrides test m_labels to tell the two modes apart.
 */
#include "catalogue/ui/tflocproduto.h"

#include "catalogue/price_label_list.h"
#include "catalogue/ui/price_label_panel.h"
#include "data/column_table.h"
#include "data/values.h"

#include "reports/layouts/product_report.h"
#include "reports/layouts/product_simple_report.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace catalogue {

namespace {

forms::SearchScreenLayout productSearch()
{
    using data::MatchOption;
    forms::SearchScreenLayout l;
    const char* const columns[][2] = {
        {"CODPROD", "0-Código de Cadastro"},
        {"CODBARRAS", "1-Código de Barras"},
        {"NMPROD", "2-Nome do Produto"},
        {"UNIDMED", "3-Unidade de Medida"},
        {"TAMANHO", "4-Tamanho"},
        {"COR", "5-Cor"},
        {"REFERENCIA", "6-Referência"},
        {"CODGRUPO", "7-Código do Grupo"},
        {"NMGRUPO", "8-Nome do Grupo"},
        {"CODFABR", "9-Código do Fabricante"},
        {"NMFABR", "10-Nome do Fabricante"},
        {"CODFORN", "11-Código do Fornecedor"},
        {"NMFANTFORN", "12-Nome do Fornecedor"},
        {"QTDESTATU", "13-Qtde. em Estoque"},
        {"QTDESTMIN", "14-Qtde. Mínima em Estoque"},
        {"VLCOMPRA", "15-Valor de Compra"},
        {"PCTICMS", "16-ICMS(%)"},
        {"PCTISS", "17-ISS(%)"},
        {"PCTIPI", "18-IPI(%)"},
        {"VL_OUTROS_CUSTOS", "19-Outros Custos"},
        {"VLTC", "20-Custo Total"},
        {"VLVENDA", "21-Valor de Venda"},
        {"PCTLPU", "22-Lucro Por Unidade(%)"},
        {"DTCAD", "23-Data do Cadastro"},
    };
    // The search columns are listed in the same order as their numbered labels, so a column's
    // index equals the number in its label.
    data::appendColumns(l.columns, columns);
    l.options = {{MatchOption::Contains, QStringLiteral("0 - Que Contém")},
                 {MatchOption::StartsWith, QStringLiteral("1 - Que inicie com")},
                 {MatchOption::Equals, QStringLiteral("2 - Igual a")}};
    l.orderChoice = true;
    // This index counts from 0 in the columns above, so 2 is NMPROD.
    l.preselectedColumn = 2; // "2-Nome do Produto"
    l.quickSearch = true;
    // The grid holds many columns the search does not offer, such as VLVENDA2, the ICMS, ISS and
    // IPI values and the sales totals, so the two lists cannot be interchanged.
    const char* const grid[][2] = {
        {"CODPROD", "Código"},
        {"CODBARRAS", "Código de Barras"},
        {"NMPROD", "Nome do Produto"},
        {"REFERENCIA", "Referência"},
        {"UNIDMED", "Unid."},
        {"VLVENDA", "Valor de Venda (Tabela à Vista)"},
        {"VLVENDA2", "Valor de Venda (Tabela à Prazo)"},
        {"NMGRUPO", "Grupo"},
        {"NMFABR", "Fabricante/Marca"},
        {"NMFANTFORN", "Fornecedor"},
        {"QTDESTATU", "Qtde. em Estoque"},
        {"VLCOMPRA", "Valor de Compra"},
        {"PCTICMS", "ICMS(%)"},
        {"VLICMS", "Valor ICMS"},
        {"PCTISS", "ISS(%)"},
        {"VLISS", "Valor ISS"},
        {"PCTIPI", "IPI(%)"},
        {"VLIPI", "Valor IPI"},
        {"VL_OUTROS_CUSTOS", "Outros Custos"},
        {"VLTC", "Custo Total"},
        {"PCTLPU", "Lucro(%) à Vista"},
        {"VLPU", "Lucro por Unid. à Vista"},
        {"PCTLPU2", "Lucro(%) à Prazo"},
        {"VLPU2", "Lucro por Unid. à Prazo"},
        {"VLVENDA3", "Valor de Venda (Atacado)"},
        {"PCTLPU3", "Lucro(%) Atacado"},
        {"VLPU3", "Lucro por Unid. Atacado"},
        {"VLDESC", "Desconto"},
        {"PCTDESC", "Desconto(%)"},
        {"QTDVENDIDA", "Qtde. Vendida"},
        {"VLVZSVENDIDO", "Vendas Realizadas"},
        {"VLLUCROVENDIDO", "Lucro Obtido"},
        {"SOMADESCAPLIC", "Descontos Aplicados"},
        {"SOMAACRESAPLIC", "Acréscimos Aplicados"},
        {"QTDESTMIN", "Qtde. Mínima"},
        {"DATA_LIMITE_DESCONTO", "Fim do Desconto"},
        {"CODGRUPO", "Cód. Grupo"},
        {"CODFABR", "Cód. Fabricante"},
        {"CODFORN", "Cód. Fornecedor"},
        {"DTCAD", "Data do Cadastro"},
        {"USUARIO", "Usuário"},
        {"TAMANHO", "Tamanho"},
        {"COR", "Cor"},
    };
    data::appendColumns(l.grid, grid);
    l.reportTag = QStringLiteral("RelatProduto");
    // The order here sets the choice index passed to printReport: 0 is "Completo" and 1 is
    // "Simplificado".
    l.reportChoices = {QStringLiteral("Completo"), QStringLiteral("Simplificado")};
    l.exportable = true;
    l.fixedColumns = true;
    l.exportName = QStringLiteral("Produtos");
    return l;
}

} // namespace

TFLocProduto::TFLocProduto(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> products,
                           forms::SearchOutputs outputs, QWidget* parent)
    : SearchScreen(services, std::move(products), productSearch(), outputs.askExportPath, parent),
      m_outputs(std::move(outputs))
{
    setObjectName(QStringLiteral("FLocProduto"));
    setTitle(QStringLiteral("LOCALIZAR PRODUTO"));
}

void TFLocProduto::printReport(int choice)
{
    // Choice 1 picks the simplified layout, and any other value falls back to the complete one.
    reports::showReportOver(choice == 1 ? reports::layouts::productSimpleReport() : reports::layouts::productReport(),
                            dataset(), m_outputs.showReport, this);
}

// The list is held by pointer and is not owned, so it must outlive the screen. Every later print
// in label mode calls openLabelScreen.
void TFLocProduto::showLabelList(PriceLabelList& list, std::function<void(QWidget*)> openLabelScreen)
{
    m_labelList = &list;
    m_openLabelScreen = std::move(openLabelScreen);
    m_labels = new PriceLabelPanel(list, messages());
    body()->addWidget(m_labels);
    QPushButton* add = makeButton(QStringLiteral("Adicionar"), "btAdicionar");
    // The add runs through run(), as the other button actions of the screen do.
    connect(add, &QPushButton::clicked, this, [this] { run([this] { addToLabels(); }); });
    buttonRow()->insertWidget(0, add);
    // Fills the panel from the list, so items already in the list show up as soon as label mode
    // starts.
    m_labels->reload();
}

void TFLocProduto::addToLabels()
{
    data::Dataset& rows = dataset();
    // Nothing is added when there is no current row to read, for example on a closed or empty
    // result.
    if (!rows.isOpen() || rows.isEmpty() || rows.currentRow() < 0)
        return;
    const auto text = [&rows](const char* column) { return rows.value(QString::fromLatin1(column)).toString(); };
    LabelProduct p;
    // The code is read as an integer; all the other fields, except the price, are read as text.
    p.code = rows.value(QStringLiteral("CODPROD")).toLongLong();
    p.barcode = text("CODBARRAS");
    p.internalBarcode = text("CODBARRAS_INTERNO");
    p.name = text("NMPROD");
    p.unit = text("UNIDMED");
    p.size = text("TAMANHO");
    p.colour = text("COR");
    p.reference = text("REFERENCIA");
    // The price comes from the cash price column VLVENDA, not from the credit or wholesale prices.
    p.price = data::moneyOf(rows.value(QStringLiteral("VLVENDA")));
    m_labels->add(p);
}

void TFLocProduto::rowDoubleClicked()
{
    // In label mode a double click adds the row to the label list instead of handing the product
    // back to the opener.
    if (m_labels)
        addToLabels();
    else
        SearchScreen::rowDoubleClicked();
}

void TFLocProduto::print()
{
    if (!m_labels) {
        SearchScreen::print();
        return;
    }
    // The warning tells the user the two ways to fill the list, and the label screen is not
    // opened.
    if (m_labelList->isEmpty()) {
        messages().show(
            platform::MessageIcon::Warning, QStringLiteral("Atenção"),
            QStringLiteral("Nenhum item foi incluído na lista de impressão.\r\n"
                           "Para inclusão, selecione o item desejado e clique no botão 'Adicionar'.\r\n"
                           "Também é possível incluir um item com um duplo clique com o botão esquerdo do mouse."));
        return;
    }
    m_openLabelScreen(this);
    // Reloads after the label screen returns, so the panel shows the list as it stands then.
    m_labels->reload();
}

} // namespace catalogue
