#include "fault_injection.h"

#include "db_error.h"

namespace data {

namespace {
int g_countdown = 0;
} // namespace

void FaultInjection::failExecution(int n)
{
    g_countdown = n;
}

void FaultInjection::beforeExecute(const QString& sql)
{
    if (g_countdown > 0 && --g_countdown == 0)
        throw DbError(QStringLiteral("Falha simulada ao executar: %1").arg(sql));
}

} // namespace data
