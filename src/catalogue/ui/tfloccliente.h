#pragma once

#include "forms/search_outputs.h"

#include <QDate>

#include <functional>

class QLabel;
class QListWidget;

namespace catalogue {

// The customer search (CLIENTE): by any of 16 columns, on the server's
// customers or on the local database's copy; hands the chosen customer to its
// opener, or prints the customer report for the tag "RelatCliente"; exports
// the rows shown. A double click shows the customer's credit and overdue
// receivables.
class TFLocCliente final : public forms::SearchScreen {
    Q_OBJECT
public:
    // On the server the first option matches the beginning of a value and the
    // second any part of it; on the local copy they match as captioned.
    enum class Source { Server, Local };
    using Today = std::function<QDate()>;

    // customers: a dataset of CLIENTE of the source's database, owned by the screen.
    TFLocCliente(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> customers,
                 forms::SearchOutputs outputs = {}, Source source = Source::Server, Today today = {},
                 QWidget* parent = nullptr);

protected:
    void printReport(int choice) override;
    void rowDoubleClicked() override;

private:
    void showCredit();

    forms::SearchOutputs m_outputs;
    Today m_today;
    QLabel* m_customer;
    QLabel* m_limit;
    QLabel* m_used;
    QLabel* m_remaining;
    QLabel* m_purchases;
    QLabel* m_openTotal;
    QListWidget* m_overdue;
};

} // namespace catalogue
