#pragma once

namespace kav {

class TConexao;

// Fills every table with a small, realistic and consistent set for trying the system out.
// Running it again changes nothing. Throws DbError.
void loadDemoData(TConexao &conexao);

} // namespace kav
