#include "core/accessrights.h"

#include "core/actioncatalogue.h"
#include "core/signedinuser.h"
#include "core/sql.h"

#include <QSqlRecord>
#include <limits>

namespace kav {

namespace {

// The users registry stores the profile as the code's digits. Any other spelling (blanks, a
// sign, leading zeros) is refused rather than read leniently, so that a profile never gains a
// right through the way its code happens to be written.
std::optional<int> profileNumber(const QString &profileCode)
{
    if (profileCode.isEmpty() || profileCode.size() > 10)
        return std::nullopt;
    for (const QChar c : profileCode) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    if (profileCode.size() > 1 && profileCode.front() == u'0')
        return std::nullopt;
    const qlonglong value = profileCode.toLongLong();
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

} // namespace

bool profileAllows(TConexao &conexao, const QString &profileCode, const QString &actionName)
{
    const std::optional<QString> column = permissionColumn(actionName);
    if (!column)
        return true;
    const std::optional<int> profile = profileNumber(profileCode);
    if (!profile)
        return false;
    // The column name comes from the catalogue's fixed list; only the code is outside input.
    const std::optional<QSqlRecord> row = Sql(conexao).firstRow(
        QStringLiteral("select %1 from cadperfil where codperfil=?").arg(*column), {*profile});
    if (!row)
        return false;
    return row->value(0).toString().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

std::optional<QString> refusalForScreen(TConexao &conexao, const SignedInUser &user,
                                        const QString &actionName, bool administratorsOnly,
                                        const QString &administratorsOnlyText)
{
    if (administratorsOnly && !user.isAdministratorProfile())
        return administratorsOnlyText;
    if (profileAllows(conexao, user.profile, actionName))
        return std::nullopt;
    const CatalogueAction *action = findCatalogueAction(actionName);
    return accessText::notAllowed.arg(action ? action->caption : actionName);
}

} // namespace kav
