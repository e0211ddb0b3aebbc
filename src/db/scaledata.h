#pragma once

#include <QString>

namespace kav {

class TConexao;

// The one large block the generator adds, found again by this description: 300 loaded kits and
// 300 client kits with their items. Ten of its kits hold exactly 31 items.
QString scaleBlockDescription();
inline constexpr int scaleBlockKits = 300;
inline constexpr int scaleBlockLongKitItems = 31;

// Tops the registries up to a firm's years of data: `factor` × 10,000 clients and
// `factor` × 5,000 products, with realistic names, towns, documents and phones, and adds the
// large block above. Rows already there count towards the target and the block is made once,
// so running it again adds nothing. Throws DbError.
void loadScaleData(TConexao &conexao, int factor);

} // namespace kav
