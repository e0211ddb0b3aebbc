/*
 * Builds the routes registry screen as a single panel of fields above the route list, with no
 * pages. The representative drop-down is filled once from PeopleStore; each item's text and data
 * are the representative's code, and m_names maps that code to a name. The name label follows the
 * drop-down both when the table's current row changes and when the user picks an item. The
 * representatives and the list are loaded before the table is opened.
 */
#include "registries/frmcadrotas.h"

#include "app/fieldfactory.h"
#include "core/querygridmodel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kav {

// Salvar posts before restoring the area. Excluir changes state and area before deleting, then
// refreshes the list.
RegistryScreen::EditingCycle TfrmCadRotas::editingCycle()
{
    EditingCycle c;
    c.novo = {Step::State, Step::Area, Step::Insert};
    c.editar = {Step::State, Step::Area, Step::Edit};
    c.salvar = {Step::State, Step::Post, Step::Area, Step::List};
    c.cancelar = {Step::Cancel, Step::Area, Step::State};
    c.excluir = {Step::State, Step::Area, Step::Delete, Step::List};
    c.keys = Keys::BaseThenOwn;
    return c;
}

TfrmCadRotas::TfrmCadRotas(AppContext context, QWidget *parent)
    : RegistryScreen(context, QStringLiteral("cadrotavenda"), QStringLiteral("CodRotaVenda"),
                     editingCycle(), parent)
    , m_store(context.conexao)
{
    setObjectName(QStringLiteral("TfrmCadRotas"));
    setWindowTitle(QStringLiteral("Cadastro de Rotas"));

    // No pages: the fields stand in their panel above the list.
    pnlEdicao = new QGroupBox;
    pnlEdicao->setObjectName(QStringLiteral("pnlEdicao"));
    buildPages(Pages::None, pnlEdicao);

    FieldFactory fields(pnlEdicao, &binder());
    edtDescricao = fields.edit({.name = "edtDescricao", .caption = "Descricao",
                                .column = "Descricao", .width = 500, .maxLength = 100});
    cbxRepresentante = fields.combo({.name = "cbxRepresentante", .caption = "Representante:",
                                     .column = "CodVendedor", .width = 80});
    lblNomeRepresentante = new QLabel(pnlEdicao);
    lblNomeRepresentante->setObjectName(QStringLiteral("lblNomeRepresentante"));
    lblNomeRepresentante->setMinimumWidth(300);
    mmoObs = fields.memo({.name = "mmoObs", .caption = "Observação:", .column = "obs",
                          .width = 500}, 70);

    auto *representativeRow = new QHBoxLayout;
    representativeRow->addWidget(cbxRepresentante);
    representativeRow->addWidget(lblNomeRepresentante, 1);
    auto *form = new QFormLayout(pnlEdicao);
    form->addRow(fields.labelOf(edtDescricao), edtDescricao);
    form->addRow(fields.labelOf(cbxRepresentante), representativeRow);
    form->addRow(fields.labelOf(mmoObs), mmoObs);

    using F = GridColumn::Format;
    qryRotas = new QueryGridModel(context.conexao,
                                  {{"CodRotaVenda", "Código da Rota", 100, F::Integer},
                                   {"Descricao", "Descrição da Rota", 300},
                                   {"CodVendedor", "Cód. Representante", 120, F::Integer},
                                   {"representante", "Representante", 250},
                                   {"obs", "Observação", 300}},
                                  this);
    setListModel(qryRotas, {}, true);

    // After the binder has moved the drop-down, the name follows it.
    connect(tbl, &LiveTable::currentChanged, this, &TfrmCadRotas::cbxRepresentanteChange);
    connect(cbxRepresentante, &QComboBox::activated, this, &TfrmCadRotas::cbxRepresentanteChange);

    // The drop-down gets its items before the table is opened.
    loadRepresentatives();
    guard([this] { m_store.showRoutes(*qryRotas); });
    openTable();
}

void TfrmCadRotas::loadRepresentatives()
{
    guard([this] {
        for (const QSqlRecord &row : m_store.routeRepresentatives()) {
            const QString code = row.value(QStringLiteral("codfunc")).toString();
            // The code is both the item text and its data, and it keys m_names, so
            // cbxRepresentanteChange finds the name from itemData. A repeated code overwrites the
            // earlier name.
            cbxRepresentante->addItem(code, row.value(QStringLiteral("codfunc")));
            m_names.insert(code, row.value(QStringLiteral("nome")).toString());
        }
    });
}

void TfrmCadRotas::cbxRepresentanteChange()
{
    // A route whose representative is not offered shows no name rather than the last one.
    const int index = cbxRepresentante->currentIndex();
    lblNomeRepresentante->setText(
        index < 0 ? QString() : m_names.value(cbxRepresentante->itemData(index).toString()));
}

} // namespace kav
