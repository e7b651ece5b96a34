#pragma once

#include <QByteArray>
#include <QString>

namespace reports {

// The shop's EMPRESA row as the report headers and labels print it.
struct CompanyHeader {
    QString nmfant; // trade name
    QString rzsoc;  // registered name
    QString cnpj;
    QString ie;
    QString endereco;
    QString numero;
    QString cidade;
    QString uf;
    QString cep;
    QString tel;
    QString fax;
    QByteArray logo; // IMAGEM: image file bytes (any format Qt reads); empty for none
};

} // namespace reports
