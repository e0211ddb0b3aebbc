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

// What became of a user's request to change their own password.
enum class PasswordChange {
    Changed,
    WrongCurrent,    // the current password typed does not match the stored one
    ChangedMeanwhile, // another workstation changed it between the check and the write
    NoSuchUser,      // the user's row is gone
};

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

    // What cadusuario.senha keeps for a password chosen in the users registry. Throws DbError
    // when it does not fit the column.
    QString passwordToStore(const QString &password) const;

    // Replaces the user's password with the chosen one when the current one matches. The row
    // is read by its code and the typed passwords are checked here, so neither is ever part of
    // a statement's condition (nor of the server's logs). Throws DbError, also when the chosen
    // password does not fit the column.
    PasswordChange changeOwnPassword(qint64 codusur, const QString &current,
                                     const QString &chosen) const;

private:
    Sql m_sql;
};

} // namespace kav
