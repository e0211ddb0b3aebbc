#pragma once

#include "app/frmmodelo.h"

class QPushButton;
class QTableWidget;

namespace kav {

// "Restaurar Cópia": puts a copy back in place of the database, after the user confirms it by
// its date, size and the schema it replaces.
class TfrmRestauraCopia : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmRestauraCopia(AppContext context, QWidget *parent = nullptr);

    QPushButton *btnRestaurar;
    QPushButton *btnArquivo;
    QPushButton *btnSair;
    QTableWidget *grdCopias;

    void btnRestaurarClick();
    void btnArquivoClick();
    void atualizaLista();

private:
    void restaura(const QString &file);
};

} // namespace kav
