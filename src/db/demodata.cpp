#include "db/demodata.h"

#include "core/errors.h"

namespace kav {

void loadDemoData(TConexao &)
{
    throw DbError(QStringLiteral("Os dados de demonstração ainda não estão disponíveis."));
}

} // namespace kav
