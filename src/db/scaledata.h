#pragma once

namespace kav {

class TConexao;

// Tops the registries up to a firm's years of data: `factor` × 10,000 clients and
// `factor` × 5,000 products, with realistic names, towns, documents and phones. Rows already
// there count towards the target, so running it again adds nothing. Throws DbError.
void loadScaleData(TConexao &conexao, int factor);

} // namespace kav
