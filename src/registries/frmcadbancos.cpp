/*
 * Builds the banks and cash boxes registry on the shared registry base. The constructor declares
 * the bound detail fields through a field factory and lays them beside the Caixa/Banco choice. It
 * then attaches a five-column list model, fills it through the store and opens the table. The
 * editing cycle it hands to the base sets the order of steps each button runs. Every cycle except
 * Novo ends on List and Area, so only Novo leaves the current tab where it was.
 */
#include "registries/frmcadbancos.h"

#include "app/fieldfactory.h"
#include "core/querygridmodel.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace kav {

// Static because the constructor calls it in its initializer list, before the base class or any
// member exists.
RegistryScreen::EditingCycle TfrmCadBancos::editingCycle()
{
    EditingCycle c;
    // Novo leaves the tab as it is: from the list the user opens "Detalhes" to type.
    c.novo = {Step::Insert, Step::State, Step::Area};
    c.editar = {Step::Edit, Step::State, Step::List, Step::Area};
    c.salvar = {Step::Post, Step::State, Step::List, Step::Area};
    c.cancelar = {Step::Cancel, Step::State, Step::List, Step::Area};
    c.excluir = {Step::Delete, Step::State, Step::List, Step::Area};
    // No key map of the screen's own: only the base's keys apply.
    c.keys = Keys::BaseOnly;
    return c;
}

// The base gets the table cadbanco and its key column codbanco.
TfrmCadBancos::TfrmCadBancos(AppContext context, QWidget *parent)
    : RegistryScreen(context, QStringLiteral("cadbanco"), QStringLiteral("codbanco"),
                     editingCycle(), parent)
    , m_store(context.conexao)
{
    setObjectName(QStringLiteral("TfrmCadBancos"));
    setWindowTitle(QStringLiteral("Cadastro de Bancos"));
    // Must run before the factory below, which places its fields in detailArea().
    buildPages();

    const auto upper = CaseValidator::Case::Upper;
    FieldFactory fields(detailArea(), &binder());
    // Only shown, never typed: the code comes from the row.
    lblCodigo = fields.shown({.name = "lblCodigo", .caption = "Código:", .column = "codbanco",
                              .width = 80});
    edtBanco = fields.edit({.name = "edtBanco", .caption = "Banco ou Caixa:", .column = "banco",
                            .width = 563, .maxLength = 50, .letterCase = upper});
    edtAgencia = fields.edit({.name = "edtAgencia", .caption = "Agencia:", .column = "agencia",
                              .width = 160, .maxLength = 20, .letterCase = upper});
    edtConta = fields.edit({.name = "edtConta", .caption = "Número da Conta:",
                            .column = "contacorrente", .width = 200, .maxLength = 25,
                            .letterCase = upper});
    edtNumBanco = fields.edit({.name = "edtNumBanco", .caption = "Número do Banco",
                               .column = "numbanco", .width = 120, .maxLength = 10,
                               .letterCase = upper});
    // Caixa stores "S" and Banco stores "N" in the column caixa. The buttons get ids 0 and 1 in
    // that order, which the two casts below rely on.
    rgTipo = fields.radios({.name = "rgTipo", .caption = "Tipo:", .column = "caixa"},
                           {{"Caixa", "S"}, {"Banco", "N"}}, {"rbCaixa", "rbBanco"});
    rbCaixa = static_cast<QRadioButton *>(rgTipo->button(0));
    rbBanco = static_cast<QRadioButton *>(rgTipo->button(1));

    auto *top = new QHBoxLayout(detailArea());
    top->addLayout(fields.form({lblCodigo, edtBanco, edtAgencia, edtConta, edtNumBanco}));
    top->addStretch();
    top->addWidget(fields.boxOf(rgTipo), 0, Qt::AlignTop);

    // List: every bank and cash box by name.
    qryBancos = new QueryGridModel(context.conexao,
                                   {{"codbanco", "Código", 60, GridColumn::Format::Integer},
                                    {"banco", "Banco / Caixa", 250},
                                    {"agencia", "Agencia", 90},
                                    {"contacorrente", "Num. Conta", 90},
                                    {"numbanco", "Num. Banco", 60}},
                                   this);
    setListModel(qryBancos);

    setTabOrder(edtBanco, edtAgencia);
    setTabOrder(edtAgencia, edtConta);
    setTabOrder(edtConta, edtNumBanco);
    setTabOrder(edtNumBanco, rbCaixa);

    // The result of guard is ignored, so the table still opens when filling the list fails.
    guard([this] { m_store.showBanks(*qryBancos); });
    openTable();
    // The screen opens on the list, unlike the clients screen.
    pgcPrincipal->setCurrentWidget(tabListagem);
}

} // namespace kav
