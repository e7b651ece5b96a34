#pragma once

#include "forms/screen_shell.h"

#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace data {
class DataModule;
class Dataset;
class DatasetModel;
} // namespace data

namespace pos {

struct ReprintStatement;

// "2ª VIA DE CUPOM NÃO FISCAL": finds finished sales in the main database by
// sale number, shift or date, lists the chosen sale's receivables, shows the
// chosen sale's receipt as it was printed, marked as its second copy
// ("Cupom"), and prints it ("Imprimir") to a file of its own.
class TFReimpCupom final : public forms::ScreenShell {
    Q_OBJECT
public:
    // Prints a text receipt of the given sale.
    using ReceiptPrinter = std::function<void(const QStringList& lines, qint32 saleNumber)>;

    TFReimpCupom(platform::MessageService& messages, data::DataModule& main, ReceiptPrinter print,
                 QWidget* parent = nullptr);
    ~TFReimpCupom() override;

    data::Dataset& sales() const { return *m_sales; }
    data::Dataset& receivables() const { return *m_receivables; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fieldChosen(int index);
    void search();
    void onlyThisSale();
    void buildReceipt();
    void printReceipt();
    void runQuery(data::Dataset& dataset, const ReprintStatement& statement, bool counted);
    void showReceivables();
    qint32 currentSale() const;

    data::DataModule& m_main;
    ReceiptPrinter m_print;
    std::unique_ptr<data::Dataset> m_sales;
    std::unique_ptr<data::Dataset> m_receivables;
    QStringList m_receipt;
    qint32 m_receiptSale = 0;

    QComboBox* m_field;
    QLabel* m_valueLabel;
    QLineEdit* m_value;
    QLabel* m_fromLabel;
    QLineEdit* m_from;
    QLabel* m_toLabel;
    QLineEdit* m_to;
    QPushButton* m_search;
    QTableView* m_salesGrid;
    data::DatasetModel* m_salesModel;
    QTableView* m_receivablesGrid;
    data::DatasetModel* m_receivablesModel;
    QAction* m_onlyThisSale;
    QPlainTextEdit* m_preview;
    QPushButton* m_build;
    QPushButton* m_printButton;
    QLabel* m_count;
};

} // namespace pos
