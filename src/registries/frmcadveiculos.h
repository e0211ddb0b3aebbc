#pragma once

#include "app/registryscreen.h"
#include "stores/peoplestore.h"

#include <QDate>
#include <QPair>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace kav {

class QueryGridModel;

// "Cadastro de Veículos": the vehicles representatives travel in, with their documents,
// insurance period, owner and current odometer reading.
class TfrmCadVeiculos : public RegistryScreen
{
    Q_OBJECT
public:
    explicit TfrmCadVeiculos(AppContext context, QWidget *parent = nullptr);
    ~TfrmCadVeiculos() override;

    // Ids of the "Pesquisar por:" buttons.
    enum { PorDescricao = 0, PorPlaca = 1, PorRepresentante = 2 };

    QLabel *lblCodigo;
    QLineEdit *edtDescricao;
    QLineEdit *edtMarca;
    QLineEdit *edtModelo;
    QLineEdit *edtPlaca;
    QLineEdit *edtAno;
    QLineEdit *edtCor;
    QLineEdit *edtChassi;
    QComboBox *cbxRepresentante;
    QButtonGroup *rgCombustivel;
    QButtonGroup *rgSituacao;
    QLineEdit *edtKilometragem;
    QLineEdit *edtProprietario;
    QLineEdit *edtCpfProprietario;
    QLineEdit *edtRenavan;
    QDateEdit *dtSeguroInicio;
    QDateEdit *dtSeguroFim;
    QDateEdit *dtVencimentoDoc;
    QLineEdit *edtAnoFab;

    QButtonGroup *rgPesquisa;
    QLineEdit *edtBusca;
    QueryGridModel *qryVeiculos;

    static EditingCycle editingCycle();

public slots:
    void edtBuscaChange(const QString &text);
    void dtSeguroChange();

protected:
    void afterEdit() override;
    void checkSave() override;
    void beforePost() override;

private:
    void buildDetails();
    void buildList();
    void loadRepresentatives();
    // Moves "Representante:" to the vehicle's stored representative.
    void mostraRepresentante();
    // The insurance period check; on saving, missing dates are reported too.
    void verificaDatasSeguro(bool saving);
    // Start and end as the pickers show them (invalid when blank).
    QPair<QDate, QDate> insurancePeriodShown() const;

    PeopleStore m_store;
    // The period last checked or loaded with the row, so the same pair never pops twice.
    QPair<QDate, QDate> m_checkedPeriod;
};

} // namespace kav
