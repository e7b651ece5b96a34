#pragma once

#include "forms/register_screen.h"

#include <QDate>

#include <functional>

namespace catalogue {

// The customer registry (CLIENTE): personal data, address, contacts and
// credit. The CPF is checked when it is left (a wrong one is emptied), the
// two dates warn when they contradict each other or today, and the
// remaining credit follows the limit and the credit used.
class TFCadCliente final : public forms::RegisterScreen {
    Q_OBJECT
public:
    using Today = std::function<QDate()>;

    // customers: a dataset of CLIENTE, owned by the screen.
    TFCadCliente(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> customers, Today today = {},
                 QWidget* parent = nullptr);

protected:
    void rowStarted() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dateLeft(const QString& column);
    void generateBarcode();

    Today m_today;
    bool m_warning = false;
};

} // namespace catalogue
