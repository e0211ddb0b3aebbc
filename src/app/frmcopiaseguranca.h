#pragma once

#include "app/frmmodelo.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace kav {

// "Cópia de Segurança": makes a copy of the whole database on demand and lists the copies kept.
class TfrmCopiaSeguranca : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmCopiaSeguranca(AppContext context, QWidget *parent = nullptr);

    QPushButton *btnCopiar;
    QPushButton *btnSair;
    QLabel *lblPasta;
    QTableWidget *grdCopias;

    void btnCopiarClick();
    void atualizaLista();
};

} // namespace kav
