#pragma once

#include "core/appcontext.h"
#include "stores/adminstore.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kav {

class FieldBinder;
class LiveTable;

// "Cadastro da Empresa": the one row describing the firm that runs the system, viewed, edited,
// or created while the table is still empty. It has no list, no Novo and no Excluir, and none
// of the working screens' keys: its buttons answer to their Alt letters only.
class TfrmCadastroEmpresa : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmCadastroEmpresa(AppContext context, QWidget *parent = nullptr);

    QPushButton *btnAlterar;
    QPushButton *btnSalvar;
    QPushButton *btnCancelar;
    QPushButton *btnSair;
    QTabWidget *pgcEmpresa;
    QWidget *tabDados;

    QLineEdit *edtCnpj;
    QLineEdit *edtIe;
    QLineEdit *edtSuframa;
    QLineEdit *edtIeMunicipal;
    QLineEdit *edtRazaoSocial;
    QLineEdit *edtFantasia;
    QLineEdit *edtEndereco;
    QLineEdit *edtNumero;
    QLineEdit *edtComplemento;
    QLineEdit *edtBairro;
    QLineEdit *edtCidade;
    QLineEdit *edtUf;
    QLineEdit *edtCep;
    QLineEdit *edtTelefone;
    QLineEdit *edtTelefone2;
    QLineEdit *edtFax;
    QLineEdit *edtEmail;
    QLineEdit *edtMensagem;
    QLineEdit *edtCnae;
    QLineEdit *edtIeSubstTributaria;
    QCheckBox *chkAliqEspecifica;
    QPushButton *btnProcurarImagem;
    QLabel *imgLogo;

    LiveTable &table() { return *tbl; }
    // Every field of the row, in the focus order.
    QList<QWidget *> fields() const { return m_fields; }
    bool isEditingState() const;

public slots:
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();
    void btnProcurarImagemClick();
    void edtCnpjExit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolbar(QWidget *panel);
    void buildFields();
    // Viewing: Editar and Fechar offered, the fields locked. Editing: the reverse.
    void setEditingState(bool editing);
    void showLogo(bool reportMissing);
    bool guard(const std::function<void()> &handler);

    AppContext m_context;
    AdminStore m_store;
    LiveTable *tbl;
    FieldBinder *m_binder;
    QList<QWidget *> m_fields;
};

} // namespace kav
