#pragma once

#include "core/sql.h"
#include "reports/goodsdeclaration.h"
#include "reports/kitsheet.h"

#include <QString>
#include <vector>

namespace kav {

class TConexao;


// What the kit sheets and the goods declaration of a block's kit read.
class KitSheetStore
{
public:
    explicit KitSheetStore(TConexao &conexao);

    // A kit's sheet data within its block: the first 31 items, the totals, the photo, the
    // route, representative and promotion of the block, and the company logo. Throws DbError.
    report::kitsheet::SheetData sheetData(qint64 codbloco, qint64 codkit) const;
    // The goods declaration of a block's loaded kit. Throws DbError.
    report::declaration::Declaration declaration(qint64 codbloco, qint64 codkitbloco) const;

private:
    Sql m_sql;
};

} // namespace kav
