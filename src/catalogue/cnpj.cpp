#include "catalogue/cnpj.h"

#include "core/cnpj.h"

namespace catalogue {

bool isValidCnpj(const QString& cnpj)
{
    return core::cnpj::isValid(core::cnpj::digitsOf(cnpj));
}

QString completeCnpj(const QString& firstTwelve)
{
    return core::cnpj::complete(firstTwelve);
}

} // namespace catalogue
