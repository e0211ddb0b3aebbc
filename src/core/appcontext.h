#pragma once

namespace kav {

class TConexao;
class Dialogs;
struct SignedInUser;
struct InstallationSettings;

// The services a screen receives from whoever opens it. Tests build one over a throwaway
// server and scripted dialogs.
struct AppContext
{
    TConexao &conexao;
    Dialogs &dialogs;
    SignedInUser &user;
    const InstallationSettings &installation;
};

} // namespace kav
