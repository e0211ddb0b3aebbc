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
class QTabWidget;
class QTableView;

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

    QTabWidget *pgcPrincipal;
    QWidget *tabDetalhes;
    QWidget *tabListagem;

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
    QTableView *DBGrid1;
    QueryGridModel *qryVeiculos;

    static Variant variant();

public slots:
    void edtBuscaChange(const QString &text);
    void DBGrid1DblClick(const QModelIndex &index);
    void dtSeguroChange();

protected:
    void setDetailAreaEnabled(bool enabled) override;
    void showDetails() override;
    void refreshList() override;
    void extraStep(Button button) override;
    void beforePost() override;

private:
    QWidget *buildDetails();
    void buildList();
    void loadRepresentatives();
    // Moves "Representante:" to the vehicle's stored representative.
    void mostraRepresentante();
    // The insurance period check; on saving, missing dates are reported too.
    void verificaDatasSeguro(bool saving);
    // Start and end as the pickers show them (invalid when blank).
    QPair<QDate, QDate> insurancePeriodShown() const;
    void selectCurrentInGrid();

    PeopleStore m_store;
    QWidget *m_detailArea;
    // The period last checked or loaded with the row, so the same pair never pops twice.
    QPair<QDate, QDate> m_checkedPeriod;
};

} // namespace kav
