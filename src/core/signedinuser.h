#pragma once

#include <QSqlRecord>
#include <QString>

namespace kav {

// The user signed in for this run: set once by the sign-in, read by every screen that stamps
// its rows or prints "Impresso por: ".
struct SignedInUser
{
    QString code;     // cadusuario.codusur, as text
    QString login;
    QString profile;  // cadusuario.perfil, as stored
    QSqlRecord row;   // the whole users row, as the sign-in read it

    bool isSignedIn() const { return !code.isEmpty(); }
    // The profile as read from the sign-in row, compared as text ("1" and not " 1" or "01").
    bool isAdministratorProfile() const;
};

} // namespace kav
