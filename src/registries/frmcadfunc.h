#pragma once

#include "app/registryscreen.h"
#include "stores/peoplestore.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QDateEdit;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace kav {

class QueryGridModel;

// "Cadastro de Representantes": every employee, among them the representatives who travel the
// routes, the commissioned sellers and the drivers.
class TfrmCadFunc : public RegistryScreen
{
    Q_OBJECT
public:
    explicit TfrmCadFunc(AppContext context, QWidget *parent = nullptr);

    // Ids of the two buttons of each yes/no choice, and of "Tipo:".
    enum { Sim = 0, Nao = 1 };
    enum { TipoAtivo = 0, TipoInativo = 1, TipoTodos = 2 };

    QTabWidget *pgcPrincipal;
    QWidget *tabDetalhes;
    QWidget *tabListagem;

    QLabel *lblCodigo;
    QLabel *lblDtCadastro;
    QLineEdit *edtNome;
    QLineEdit *edtApelido;
    QLineEdit *edtEndereco;
    QLineEdit *edtNumero;
    QLineEdit *edtBairro;
    QLineEdit *edtCidade;
    QLineEdit *edtUf;
    QLineEdit *edtCep;
    QLineEdit *edtCpf;
    QLineEdit *edtIdentidade;
    QLineEdit *edtCtps;
    QLineEdit *edtPis;
    QLineEdit *edtTitulo;
    QLineEdit *edtReservista;
    QLineEdit *edtSro;
    QLineEdit *edtCBO;
    QLineEdit *edtDtNascimento;
    QLabel *lblIdade;
    QLineEdit *edtDtAdmissao;
    QLineEdit *edtDtDemissao;
    QLineEdit *edtTel1;
    QLineEdit *edtTel2;
    QLineEdit *edtTel3;
    QLineEdit *edtTelRota1;
    QLineEdit *edtTelRota2;
    QLineEdit *edtEmail;
    QLineEdit *edtIMEI;
    QLineEdit *edtFuncao;
    QLineEdit *edtNumDependente;
    QLineEdit *edtQtSalario;
    QLineEdit *edtPremio;
    QLineEdit *edtCodMatricula;
    QLineEdit *edtNumPedAtual;
    QLineEdit *edtNumPedInicial;
    QPlainTextEdit *mmoObs;
    QButtonGroup *rgAtivo;
    QButtonGroup *rgComissionado;
    QButtonGroup *rgSupervisor;
    QButtonGroup *rgRevenda;
    QButtonGroup *rgMotorista;
    QButtonGroup *rgSexo;
    QButtonGroup *rgTipoVendedor;
    QButtonGroup *rgPercComiss;
    QGroupBox *gbMotorista;
    QLineEdit *edtCnh;
    QLineEdit *edtCategoriaCnh;
    QDateEdit *dtVencimentoCnh;
    QDateEdit *dtMudancaDoc;

    QLineEdit *edtBusca;
    QButtonGroup *rgTipo;
    QTableView *DBGrid1;
    QueryGridModel *qryFunc;

    static Variant variant();

public slots:
    void edtBuscaChange(const QString &text);
    void DBGrid1DblClick(const QModelIndex &index);
    void edtDtNascimentoExit();

protected:
    void setDetailAreaEnabled(bool enabled) override;
    void showDetails() override;
    void refreshList() override;
    void extraStep(Button button) override;
    void beforePost() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildDetails();
    void buildList();
    void mostraIdade();
    void showTwoDigits();
    void selectFirstRow();
    // The list row Editar acts on: the selected one, else the current one; -1 when none.
    int chosenRow() const;

    PeopleStore m_store;
    QWidget *m_detailArea;
};

} // namespace kav
