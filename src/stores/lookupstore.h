#pragma once

#include <QString>

namespace kav {

class QueryGridModel;
class TConexao;

enum class LookupKind { Produto, Promocao, Representante, Cliente, Kit, Rota, Veiculo };

// What the lookup dialogs read: each lookup's rows, all of them or those whose searched column
// contains the typed text.
class LookupStore
{
public:
    explicit LookupStore(TConexao &conexao);

    // Every row of the lookup. Throws DbError.
    void showAll(QueryGridModel &grid, LookupKind kind) const;
    // The rows whose column (one of the lookup's fixed choices, never typed) contains the typed
    // text, taken literally. Throws DbError.
    void showMatching(QueryGridModel &grid, LookupKind kind, const QString &column,
                      const QString &typed) const;

    // The search statement as sent: the typed text is its one bound value.
    static QString searchStatement(LookupKind kind, const QString &column);

private:
    TConexao &m_conexao;
};

} // namespace kav
