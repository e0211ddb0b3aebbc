/*
 * Declares the employee registry screen, a RegistryScreen whose public widget pointers make up a
 * detail form and a list tab. The form holds text boxes, yes/no button groups, a driver group box
 * with licence fields and dates. The list tab holds a search box, the "Tipo:" choice and a query
 * grid model. The class overrides the base class's hooks for refreshing the list, editing, posting
 * and confirming a delete, and it overrides eventFilter. Its data access goes through the
 * PeopleStore member.
 */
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
    QueryGridModel *qryFunc;

    // Describes, as in the other registry screens, the step order run by Novo, Editar, Salvar,
    // Cancelar and Excluir, and how keys are handled.
    static EditingCycle editingCycle();

public slots:
    // Unlike the products screen's search slot, this one receives the typed text as its argument.
    void edtBuscaChange(const QString &text);
    void edtDtNascimentoExit();

protected:
    void refreshList() override;
    void beforeEdit() override;
    void beforePost() override;
    void confirmDelete() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDetails();
    void buildList();
    void mostraIdade();
    void showTwoDigits();
    void selectFirstRow();
    // The list row Editar acts on: the selected one, else the current one; -1 when none.
    int chosenRow() const;

    PeopleStore m_store;
};

} // namespace kav
