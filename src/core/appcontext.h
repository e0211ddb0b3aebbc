#pragma once

namespace kav {

class TConexao;
class Dialogs;
class ProgramLauncher;
struct SignedInUser;
struct InstallationSettings;

// The services a screen receives from whoever opens it. Tests build one over a throwaway
// server, scripted dialogs and a launcher that starts nothing.
struct AppContext
{
    TConexao &conexao;
    Dialogs &dialogs;
    SignedInUser &user;
    const InstallationSettings &installation;
    ProgramLauncher &launcher;
};

} // namespace kav
