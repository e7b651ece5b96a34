#include "fault_injection.h"

#include "db_error.h"

namespace data {

namespace {
int g_countdown = 0;
int g_seen = 0;
} // namespace

void FaultInjection::failExecution(int n)
{
    g_countdown = n;
    g_seen = 0;
}

int FaultInjection::executionsSinceArmed()
{
    return g_seen;
}

void FaultInjection::beforeExecute(const QString& sql)
{
    ++g_seen;
    if (g_countdown > 0 && --g_countdown == 0)
        throw DbError(QStringLiteral("Falha simulada ao executar: %1").arg(sql));
}

} // namespace data
