/*
 * Decides administrator from the sign-in row's perfil column, not profile.
 */
#include "core/signedinuser.h"

#include <QVariant>

namespace kav {

bool SignedInUser::isAdministratorProfile() const
{
    return row.value(QStringLiteral("perfil")).toString() == QLatin1String("1");
}

} // namespace kav
