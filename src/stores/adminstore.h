#pragma once

#include "core/sql.h"

#include <QString>
#include <QVariant>

namespace kav {

class QueryGridModel;
class TConexao;

// What the administrative registries (banks and cash boxes, users, profiles) read besides the
// row they edit.
class AdminStore
{
public:
    explicit AdminStore(TConexao &conexao);

    // Every bank and cash box, by name.
    void showBanks(QueryGridModel &grid) const;
    // Every user, by login.
    void showUsers(QueryGridModel &grid) const;
    // The profile's description, or nothing when the typed code names no profile.
    QVariant profileName(const QString &typedCode) const;
    // The bank or cash box's name, or nothing when the code names none.
    QVariant bankName(const QString &typedCode) const;

private:
    Sql m_sql;
};

} // namespace kav
