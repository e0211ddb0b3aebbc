// The pages of the block settlement screen, as laid out; their handlers are beside the screen.
#include "blocks/frmprestacontasdireto.h"

#include "app/fieldbinder.h"
#include "app/fieldfactory.h"
#include "app/returnparts.h"
#include "app/registryscreen.h"
#include "app/scanbox.h"
#include "core/formats.h"
#include "core/livetable.h"
#include "core/querygridmodel.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

namespace {

using Format = GridColumn::Format;
// Mask given to every date box on these pages.
const QString dateMask = QStringLiteral("!99/99/0000;1;_");
// Letter case given to the boxes whose text is kept in upper case.
constexpr auto upper = CaseValidator::Case::Upper;


// Framed, right-aligned label for a page's running total, at least 110 pixels wide so the figure
// has room.
QLabel *totalLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(110);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

void TfrmPrestaContasDireto::buildListing()
{
    // Fields made through this factory are parented to the listing page, and their captions and
    // radio boxes are fetched back from it with labelOf and boxOf.
    FieldFactory fields(tabListagem);
    edtPesquisa = fields.edit({.name = "edtPesquisa", .caption = "Pesquisar", .width = 320});
    // Each radio pairs a caption with a one-letter value: D for the block description, R for the
    // route and F for the representative.
    rgFiltro = fields.radios({.name = "rgFiltro", .caption = "Filtrar Por"},
                             {{"Descrição do Bloco", "D"}, {"Rota", "R"}, {"Representante", "F"}});
    // The first button is checked so a filter is chosen before the user picks one; the date filter
    // below starts on the departure date the same way.
    rgFiltro->button(0)->setChecked(true);
    edtDataInicial = fields.edit({.name = "edtDataInicial", .caption = "Pesquisar por Data",
                                  .width = 90, .mask = dateMask});
    edtDataFinal = fields.edit({.name = "edtDataFinal", .caption = "a", .width = 90,
                                .mask = dateMask});
    rgFiltroData = fields.radios({.name = "rgFiltroData", .caption = "Filtrar por Data"},
                                 {{"Data de Saída", "S"}, {"Data de Retorno", "R"}});
    rgFiltroData->button(0)->setChecked(true);

    // Each column gives the query column, its caption, its width and, where set, its display
    // format; the column named descricao_1 is the one captioned Rota.
    qryLista = new QueryGridModel(m_context.conexao,
                                  {{"codbloco", "Código", 70, Format::Integer},
                                   {"descricao", "Descrição do Bloco", 280},
                                   {"representante", "Representante", 220},
                                   {"descricao_1", "Rota", 220},
                                   {"dtsaida", "Dt. Saída", 90, Format::Date},
                                   {"dtvolta", "Dt. Retorno", 90, Format::Date}},
                                  this);
    popLista = new QMenu(this);
    actImprimirDetalhes = popLista->addAction(QStringLiteral("Imprimir Detalhes do Bloco"));
    // The listing's popup menu carries only the print-details action.
    DBGridLista = itemGrid(tabListagem, QStringLiteral("DBGridLista"), qryLista, popLista);

    // Search box, filter radios, date range and date-filter radios sit side by side above the
    // grid, each text column stretched at the bottom so the boxes stay at the top.
    auto *criteria = new QHBoxLayout;
    auto *search = new QVBoxLayout;
    search->addWidget(fields.labelOf(edtPesquisa));
    search->addWidget(edtPesquisa);
    search->addStretch();
    criteria->addLayout(search);
    criteria->addWidget(fields.boxOf(rgFiltro));
    auto *dates = new QVBoxLayout;
    dates->addWidget(fields.labelOf(edtDataInicial));
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(edtDataInicial);
    dateRow->addWidget(fields.labelOf(edtDataFinal));
    dateRow->addWidget(edtDataFinal);
    dates->addLayout(dateRow);
    dates->addStretch();
    criteria->addLayout(dates);
    criteria->addWidget(fields.boxOf(rgFiltroData));
    criteria->addStretch();
    auto *layout = new QVBoxLayout(tabListagem);
    layout->addLayout(criteria);
    // Stretch factor 1 gives the grid all the height left under the criteria row.
    layout->addWidget(DBGridLista, 1);

    // textEdited fires only when the user types, not when the text is set from code, so filling
    // the box from code does not run the search.
    connect(edtPesquisa, &QLineEdit::textEdited, this, &TfrmPrestaContasDireto::edtPesquisaChange);
    connect(DBGridLista, &QTableView::doubleClicked, this,
            &TfrmPrestaContasDireto::DBGridListaDblClick);
    connect(actImprimirDetalhes, &QAction::triggered, this,
            &TfrmPrestaContasDireto::ImprimirDetalhesClick);
}

void TfrmPrestaContasDireto::buildExpenses()
{
    // The New button and the entry panel below both start disabled; nothing in this builder
    // enables them.
    btnNovoDespesa = new QPushButton(QStringLiteral("&Novo [F6]"), tabDespesas);
    btnNovoDespesa->setObjectName(QStringLiteral("btnNovoDespesa"));
    btnNovoDespesa->setEnabled(false);

    pnlDespesa = new QFrame(tabDespesas);
    pnlDespesa->setObjectName(QStringLiteral("pnlDespesa"));
    pnlDespesa->setFrameShape(QFrame::StyledPanel);
    FieldFactory fields(pnlDespesa);
    // Description is held to 50 characters and kept in upper case; the document number is held to
    // 50 characters as typed.
    edtDescricaoDespesa = fields.edit({.name = "edtDescricaoDespesa", .caption = "Descrição",
                                       .width = 360, .maxLength = 50, .letterCase = upper});
    edtValorDespesa = fields.money({.name = "edtValorDespesa", .caption = "Valor:", .width = 110});
    edtDocumentoDespesa = fields.edit({.name = "edtDocumentoDespesa",
                                       .caption = "Nº do Documento:", .width = 160,
                                       .maxLength = 50});
    btnSalvarDespesa = new QPushButton(QStringLiteral("&Salvar "), pnlDespesa);
    btnSalvarDespesa->setObjectName(QStringLiteral("btnSalvarDespesa"));
    btnCancelarDespesa = new QPushButton(QStringLiteral("&Cancelar"), pnlDespesa);
    btnCancelarDespesa->setObjectName(QStringLiteral("btnCancelarDespesa"));
    auto *panel = new QHBoxLayout(pnlDespesa);
    // Each of the three boxes gets its own column in the panel row, caption above box.
    for (QLineEdit *box : {edtDescricaoDespesa, edtValorDespesa, edtDocumentoDespesa}) {
        auto *column = new QVBoxLayout;
        column->addWidget(fields.labelOf(box));
        column->addWidget(box);
        panel->addLayout(column);
    }
    // Bottom alignment puts the buttons in line with the boxes rather than with their captions.
    panel->addWidget(btnSalvarDespesa, 0, Qt::AlignBottom);
    panel->addWidget(btnCancelarDespesa, 0, Qt::AlignBottom);
    panel->addStretch();
    pnlDespesa->setEnabled(false);

    lblTotalDespesas = totalLabel(tabDespesas, QStringLiteral("lblTotalDespesas"));
    auto *totalCaption = new QLabel(QStringLiteral("Total:"), tabDespesas);
    // The Total caption is linked to the total label as its buddy.
    totalCaption->setBuddy(lblTotalDespesas);

    // The expense grid shows the launching user's code and login, the write-off date and the block
    // code next to the expense itself.
    qryDespesas = new QueryGridModel(m_context.conexao,
                                     {{"coddespesa", "Código", 70, Format::Integer},
                                      {"descricao", "Descrição", 280},
                                      {"vlrdespesa", "Valor", 100, Format::Money},
                                      {"documento", "Nº do Documento", 140},
                                      {"dtlancamento", "Dt. Lançamento", 100, Format::Date},
                                      {"codusulancamento", "Cód. Usuário", 90, Format::Integer},
                                      {"login", "Nome do Usário", 130},
                                      {"dtbaixa", "Dt. baixa", 90, Format::Date},
                                      {"codbloco", "codbloco", 70, Format::Integer}},
                                     this);
    popDespesas = new QMenu(this);
    actExcluirLancamento = popDespesas->addAction(QStringLiteral("Excluir Lançamento"));
    // The expense popup's only action deletes an entry.
    DBGridDespesas = itemGrid(tabDespesas, QStringLiteral("DBGridDespesas"), qryDespesas,
                              popDespesas);

    auto *bar = new QHBoxLayout;
    bar->addWidget(btnNovoDespesa);
    bar->addStretch();
    bar->addWidget(totalCaption);
    bar->addWidget(lblTotalDespesas);
    auto *layout = new QVBoxLayout(tabDespesas);
    layout->addLayout(bar);
    layout->addWidget(pnlDespesa);
    layout->addWidget(DBGridDespesas, 1);

    connect(btnNovoDespesa, &QPushButton::clicked, this,
            &TfrmPrestaContasDireto::btnNovoDespesaClick);
    connect(btnCancelarDespesa, &QPushButton::clicked, this,
            &TfrmPrestaContasDireto::btnCancelarDespesaClick);
    connect(btnSalvarDespesa, &QPushButton::clicked, this,
            &TfrmPrestaContasDireto::btnSalvarDespesaClick);
    connect(actExcluirLancamento, &QAction::triggered, this,
            &TfrmPrestaContasDireto::ExcluirLancamentoClick);
    // On leaving the value box, a text that parses as money is rewritten in money format; a text
    // that does not parse is left as typed.
    connect(edtValorDespesa, &QLineEdit::editingFinished, this, [this] {
        if (const auto value = parseMoney(edtValorDespesa->text()))
            edtValorDespesa->setText(formatMoney(*value));
    });
}

void TfrmPrestaContasDireto::buildEntries()
{
    FieldFactory fields(tabEntradas);
    // Deposit is D and cash in hand is M; deposit starts checked.
    rgTipo = fields.radios({.name = "rgTipo", .caption = "Tipo"},
                           {{"Depósito", "D"}, {"Em mãos", "M"}});
    rgTipo->button(0)->setChecked(true);
    edtValorEntrada = fields.money({.name = "edtValorEntrada", .caption = "Valor:", .width = 110});
    edtNumDocumento = fields.edit({.name = "edtNumDocumento", .caption = "Nº do documento:",
                                   .width = 160, .maxLength = 50});
    edtData = fields.edit({.name = "edtData", .caption = "Data:", .width = 90, .mask = dateMask});
    // The observation is held to 100 characters and kept in upper case.
    edtObservacao = fields.edit({.name = "edtObservacao", .caption = "Observação", .width = 320,
                                 .maxLength = 100, .letterCase = upper});
    btnInserir = new QPushButton(QStringLiteral("Inserir"), tabEntradas);
    btnInserir->setObjectName(QStringLiteral("btnInserir"));
    lblTotalEntradas = totalLabel(tabEntradas, QStringLiteral("lblTotalEntradas"));
    auto *totalCaption = new QLabel(QStringLiteral("Total:"), tabEntradas);
    totalCaption->setBuddy(lblTotalEntradas);

    chkCheque = fields.check({.name = "chkCheque", .caption = "Cheque"});
    // The cheque number is held to 18 characters, the holder's name to 50 in upper case.
    edtNumCheque = fields.edit({.name = "edtNumCheque", .caption = "Nº do Cheque:", .width = 140,
                                .maxLength = 18});
    cbBanco = fields.combo({.name = "cbBanco", .caption = "Banco:", .width = 220});
    edtTitular = fields.edit({.name = "edtTitular", .caption = "Titular:", .width = 260,
                              .maxLength = 50, .letterCase = upper});
    // The holder's caption is kept as a member; it stays null until this line runs.
    lblTitular = fields.labelOf(edtTitular);
    edtCliente = fields.edit({.name = "edtCliente", .caption = "Cliente:", .width = 80});
    edtVencimento = fields.edit({.name = "edtVencimento", .caption = "Vencimento:", .width = 90,
                                 .mask = dateMask});

    // The receivable grid lists the client, seller, net value, entry, due and paid dates, means of
    // payment, cheque data, history and user of each entry; the obs column is captioned Tipo.
    qryEntradas = new QueryGridModel(m_context.conexao,
                                     {{"codrec", "Código", 70, Format::Integer},
                                      {"codcli", "Cliente", 70, Format::Integer},
                                      {"codfunc", "Revendedor", 80, Format::Integer},
                                      {"vlliq", "Valor", 100, Format::Money},
                                      {"dtfaturamento", "Dt de entrada", 95, Format::Date},
                                      {"dtvencimento", "Dt. Vencimento", 95, Format::Date},
                                      {"dtquitacao", "Dt. Quitação", 95, Format::Date},
                                      {"nomemoeda", "Meio", 90},
                                      {"numcheque", "Nº do Cheque", 110},
                                      {"numbanco", "Banco", 60},
                                      {"historico", "Histórico", 220},
                                      {"codusur", "Cód. Usuário", 80, Format::Integer},
                                      {"nomeusur", "Usuário", 100},
                                      {"obs", "Tipo", 50}},
                                     this);
    popEntradas = new QMenu(this);
    actCancelarEntrada = popEntradas->addAction(QStringLiteral("Cancelar Lançamento"));
    DBGridEntradas = itemGrid(tabEntradas, QStringLiteral("DBGridEntradas"), qryEntradas,
                              popEntradas);

    // The type radios span rows 0 and 1 of column 0; each value box puts its caption in row 0 and
    // itself in row 1 from column 1, so after the four boxes column is 5 and Inserir, the Total
    // caption and the total land in columns 5, 6 and 7 of row 1.
    auto *grid = new QGridLayout;
    grid->addWidget(fields.boxOf(rgTipo), 0, 0, 2, 1);
    int column = 1;
    // The boxes are cast to QWidget so the initializer list has one element type.
    for (QWidget *box : {static_cast<QWidget *>(edtValorEntrada), static_cast<QWidget *>(edtNumDocumento),
                         static_cast<QWidget *>(edtData), static_cast<QWidget *>(edtObservacao)}) {
        grid->addWidget(fields.labelOf(box), 0, column);
        grid->addWidget(box, 1, column++);
    }
    grid->addWidget(btnInserir, 1, column++);
    grid->addWidget(totalCaption, 1, column++, Qt::AlignRight);
    grid->addWidget(lblTotalEntradas, 1, column++);
    // The cheque check box and the cheque details share one group box, each detail with its
    // caption above it.
    auto *cheque = new QGroupBox(tabEntradas);
    auto *chequeRow = new QHBoxLayout(cheque);
    chequeRow->addWidget(chkCheque);
    for (QWidget *box : {static_cast<QWidget *>(edtNumCheque), static_cast<QWidget *>(cbBanco),
                         static_cast<QWidget *>(edtTitular), static_cast<QWidget *>(edtCliente),
                         static_cast<QWidget *>(edtVencimento)}) {
        auto *pair = new QVBoxLayout;
        pair->addWidget(fields.labelOf(box));
        pair->addWidget(box);
        chequeRow->addLayout(pair);
    }
    chequeRow->addStretch();
    auto *layout = new QVBoxLayout(tabEntradas);
    layout->addLayout(grid);
    layout->addWidget(cheque);
    layout->addWidget(DBGridEntradas, 1);

    connect(btnInserir, &QPushButton::clicked, this, &TfrmPrestaContasDireto::btnInserirClick);
    // toggled fires on both checking and unchecking, and also when the state is set from code.
    connect(chkCheque, &QCheckBox::toggled, this, &TfrmPrestaContasDireto::chkChequeClick);
    connect(actCancelarEntrada, &QAction::triggered, this,
            &TfrmPrestaContasDireto::CancelarEntradaClick);
    // Same money rewrite as the expense value: only a text that parses is reformatted.
    connect(edtValorEntrada, &QLineEdit::editingFinished, this, [this] {
        if (const auto value = parseMoney(edtValorEntrada->text()))
            edtValorEntrada->setText(formatMoney(*value));
    });
}

void TfrmPrestaContasDireto::buildClientKits()
{
    FieldFactory fields(tabFichas);
    edtPesquisaCliente = fields.edit({.name = "edtPesquisaCliente", .caption = "Pesquisar Cliente",
                                      .width = 320});
    // Clients are searched by name (N, checked first) or by CPF (C).
    rgFiltroCliente = fields.radios({.name = "rgFiltroCliente", .caption = "Filtrar por:"},
                                    {{"Nome", "N"}, {"CPF", "C"}});
    rgFiltroCliente->button(0)->setChecked(true);
    // Each kit row shows its sheet number, client, kit, the kit, sold and returned values and the
    // settlement date.
    qryClientes = new QueryGridModel(m_context.conexao,
                                     {{"codclientekit", "Código", 70, Format::Integer},
                                      {"numficha", "Ficha", 70, Format::Integer},
                                      {"codcli", "Cód. Cliente", 80, Format::Integer},
                                      {"cliente", "Cliente", 260},
                                      {"descricaokit", "Kit", 220},
                                      {"vlkit", "Vl. Kit", 95, Format::Money},
                                      {"vlvendido", "Vl. Vendido", 95, Format::Money},
                                      {"vldevolucao", "Vl. Devolvido", 95, Format::Money},
                                      {"dtprestaconta", "Dt. Prestação", 95, Format::Date}},
                                     this);
    popFichas = new QMenu(this);
    actPrestarContas = popFichas->addAction(QStringLiteral("Prestar Contas"));
    DBGridFichas = itemGrid(tabFichas, QStringLiteral("DBGridFichas"), qryClientes, popFichas);
    auto *bar = new QHBoxLayout;
    bar->addWidget(fields.labelOf(edtPesquisaCliente));
    bar->addWidget(edtPesquisaCliente);
    bar->addWidget(fields.boxOf(rgFiltroCliente));
    // The scan box makes its own edit box; edtCodigoFicha points at it so the rest of the screen
    // reaches it under that name, and each scanned code goes to edtCodigoFichaScanned.
    scanFichas = new ScanBox(QStringLiteral("edtCodigoFicha"), QStringLiteral("Código da ficha:"),
                             tabFichas);
    edtCodigoFicha = scanFichas->edit();
    connect(scanFichas, &ScanBox::scanned, this, &TfrmPrestaContasDireto::edtCodigoFichaScanned);
    // Stretch 1 gives the scan box the width left in the search bar.
    bar->addWidget(scanFichas, 1);
    auto *layout = new QVBoxLayout(tabFichas);
    layout->addLayout(bar);
    layout->addWidget(DBGridFichas, 1);
    connect(actPrestarContas, &QAction::triggered, this,
            &TfrmPrestaContasDireto::PrestarContasClick);
    connect(edtPesquisaCliente, &QLineEdit::textEdited, this,
            &TfrmPrestaContasDireto::edtPesquisaClienteChange);
}

void TfrmPrestaContasDireto::buildValues()
{
    // The factory is given m_binder as it stands when this runs, so each box made with a column
    // name is tied to that column.
    FieldFactory fields(tabValores, m_binder);
    // whole chooses an integer box; every other value gets a money box.
    struct Value
    {
        const char *name;
        const char *caption;
        const char *column;
        bool whole;
    };
    // Four to a row, in the order they are typed.
    static const Value values[] = {
        {"edtVlDepositado", "Vlr. Depositado:", "vldepositado", false},
        {"edtVlEmMaos", "Vlr. Em mãos:", "vlemmaos", false},
        {"edtTotalDespesas", "Total de Despesas", "totaldespesas", false},
        {"edtVlDiaria", "Vlr da Diária", "vldiaria", false},
        {"edtDiasTrabalhados", "Dias Trabalhados:", "diastrabalhados", true},
        {"edtPercentComissao", "% de Comissão:", "percentcomissao", false},
        {"edtPercentRepasse", "% de Repasse:", "percentrepasse", false},
        {nullptr, nullptr, nullptr, false},
        {"edtVlKits", "Vlr Total do Kits:", "vlkits", false},
        {"edtVlKitsZB", "Vlr. Total dos Kits ZB", "vlkitszb", false},
        {"edtVlDevolvido", "Vlr. Devolvido:", "vldevolucao", false},
        {"edtVlVendido", "Vlr Vendido", "vlvendido", false},
        {"edtVlVendidoZB", "Vlr. Vendido ZB", "vlvendidozb", false},
        {"edtVlRecebido", "Vlr.Recebido", "vlrecebido", false},
        {"edtVlRepassado", "Vlr. Repassado", "vlrepassado", false},
        {"edtQtPecasTrocadas", "Qtd Peças trocadas", "qtpecastrocadas", false},
        {"edtQtPecasDefeitos", "Qt. Peças com Defeito", "qtpecasdefeitos", false},
    };
    // Cells go four to a row, each taking two grid rows, caption over box.
    auto *grid = new QGridLayout(tabValores);
    int place = 0;
    for (const Value &value : values) {
        // The null entry makes no box but still takes a place: at place 7 it leaves row 2, column
        // 3 empty, so edtVlKits at place 8 starts the next line at row 4, column 0.
        if (value.name) {
            const FieldDeclaration declaration{.name = value.name, .caption = value.caption,
                                               .column = value.column, .width = 130};
            // Only the days-worked entry is whole, so it is the one integer box.
            QLineEdit *box = value.whole ? fields.edit(declaration, FieldBinder::Kind::Integer)
                                         : fields.money(declaration);
            // valueFields gathers the boxes in typed order and skips the gap, so it ends with 16
            // boxes.
            valueFields << box;
            // Place 16, the last, gives row (16 / 4) * 2 = 8 and column 0, so the defect count
            // stands alone on the fifth line.
            const int row = (place / 4) * 2;
            const int column = place % 4;
            grid->addWidget(fields.labelOf(box), row, column);
            grid->addWidget(box, row + 1, column);
        }
        ++place;
    }
    // After filling, rowCount is 10, so the stretch goes on the empty row 10 and keeps the fields
    // at the top; the stretch on column 4 keeps them to the left.
    grid->setRowStretch(grid->rowCount(), 1);
    grid->setColumnStretch(4, 1);
}

void TfrmPrestaContasDireto::buildVehicle()
{
    // Vehicle and mileage fields are tied to the block row through the same binder as the values
    // page.
    FieldFactory fields(tabVeiculo, m_binder);
    lblVeiculo = fields.shown({.name = "lblVeiculo", .caption = "Veículo:"});
    lblVeiculo->setMinimumWidth(300);
    auto *km = new QGroupBox(QStringLiteral("Kilometragem"), tabVeiculo);
    FieldFactory kmFields(km, m_binder);
    // Both mileage readings are money boxes bound to kmveiculoinicial and kmveiculofinal.
    edtKmInicial = kmFields.money({.name = "edtKmInicial", .caption = "Inicial:",
                                   .column = "kmveiculoinicial", .width = 120});
    edtKmFinal = kmFields.money({.name = "edtKmFinal", .caption = "Final:",
                                 .column = "kmveiculofinal", .width = 120});
    lblPercorrido = kmFields.shown({.name = "lblPercorrido", .caption = "Percorrido:"});
    // The distance starts as "00"; nothing in this builder changes it.
    lblPercorrido->setText(QStringLiteral("00"));
    lblPercorrido->setMinimumWidth(120);
    // The two mileage boxes and the distance are laid out as a form inside the Kilometragem group.
    kmFields.form({edtKmInicial, edtKmFinal, lblPercorrido}, km);
    auto *layout = new QVBoxLayout(tabVeiculo);
    auto *top = new QHBoxLayout;
    top->addWidget(fields.labelOf(lblVeiculo));
    top->addWidget(lblVeiculo);
    top->addStretch();
    layout->addLayout(top);
    layout->addWidget(km, 0, Qt::AlignLeft);
    layout->addStretch();
    // editingFinished fires when Return is pressed or the final reading box loses focus.
    connect(edtKmFinal, &QLineEdit::editingFinished, this, &TfrmPrestaContasDireto::edtKmFinalExit);
}

} // namespace kav
