#pragma once

#include "core/sql.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace kav {

class QueryGridModel;
class TConexao;

// Which date of a promotion the listing's period bounds.
enum class PromotionDate { Inicio, Fim };

// What the administrative registries (banks and cash boxes, users, profiles, promotions, the
// company) read besides the row they edit.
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

    // The promotions whose chosen date lies in the closed period and whose description contains
    // the typed text (taken literally); a promotion without a description never matches.
    void showPromotions(QueryGridModel &grid, PromotionDate column, const QDate &first,
                        const QDate &last, const QString &typed) const;

    // The folder pictures are written to, as the system parameters name it (may be empty).
    QString pictureFolder() const;
    // Whether the company row exists yet.
    bool companyExists() const;

private:
    Sql m_sql;
};

} // namespace kav
