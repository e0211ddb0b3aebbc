#include "app/registryscreen.h"

#include "app/griddelegate.h"
#include "core/pagedquerymodel.h"
#include "core/querygridmodel.h"
#include "core/dialogs.h"
#include "core/errors.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

RegistryScreen::RegistryScreen(AppContext context, const QString &table,
                               const QString &keyColumn, const Variant &variant, QWidget *parent)
    : TfrmModelo(context, parent)
    , tbl(new LiveTable(context.conexao, table, keyColumn, this))
    , m_variant(variant)
    , m_binder(new FieldBinder(*tbl, this))
{
    auto makeButton = [this](const QString &name, const QString &caption) {
        auto *button = new QPushButton(caption, Panel1());
        button->setObjectName(name);
        button->setMinimumWidth(110);
        button->setFocusPolicy(Qt::TabFocus);
        return button;
    };
    btnNovo = makeButton(QStringLiteral("btnNovo"), QStringLiteral("&Novo [F1]"));
    btnAlterar = makeButton(QStringLiteral("btnAlterar"), QStringLiteral("&Editar [F2]"));
    btnSalvar = makeButton(QStringLiteral("btnSalvar"), QStringLiteral("&Salvar [F5]"));
    btnCancelar = makeButton(QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar [F4]"));
    btnExcluir = makeButton(QStringLiteral("btnExcluir"), QStringLiteral("E&xcluir [F3]"));
    btnSair = makeButton(QStringLiteral("btnSair"), variant.exitCaption);

    auto *bar = new QHBoxLayout(Panel1());
    bar->setContentsMargins(4, 3, 4, 3);
    for (QPushButton *b : {btnNovo, btnAlterar, btnSalvar, btnCancelar, btnExcluir})
        bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(btnSair);

    connect(btnNovo, &QPushButton::clicked, this, &RegistryScreen::btnNovoClick);
    connect(btnAlterar, &QPushButton::clicked, this, &RegistryScreen::btnAlterarClick);
    connect(btnSalvar, &QPushButton::clicked, this, &RegistryScreen::btnSalvarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &RegistryScreen::btnCancelarClick);
    connect(btnExcluir, &QPushButton::clicked, this, &RegistryScreen::btnExcluirClick);
    connect(btnSair, &QPushButton::clicked, this, &RegistryScreen::btnSairClick);

    desabilitabotoes();
}

QTabWidget *RegistryScreen::addDetailAndListPages(QWidget *&details, QWidget *&list)
{
    auto *pages = new QTabWidget(Panel2());
    details = new QWidget;
    list = new QWidget;
    pages->addTab(details, QStringLiteral("Detalhes"));
    pages->addTab(list, QStringLiteral("Listagem"));
    auto *layout = new QVBoxLayout(Panel2());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pages);
    return pages;
}

void RegistryScreen::placeAtTop(QWidget *tab, QWidget *area)
{
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(area);
    layout->addStretch();
}

void RegistryScreen::openTable()
{
    guard([this] { tbl->open(); });
    setDetailAreaEnabled(false);
    desabilitabotoes();
}

bool RegistryScreen::isEditingState() const
{
    return btnSalvar->isEnabled();
}

void RegistryScreen::habilitabotoes()
{
    btnNovo->setEnabled(false);
    btnAlterar->setEnabled(false);
    btnSair->setEnabled(false);
    btnSalvar->setEnabled(true);
    btnCancelar->setEnabled(true);
    btnExcluir->setEnabled(true);
}

void RegistryScreen::desabilitabotoes()
{
    btnNovo->setEnabled(true);
    btnAlterar->setEnabled(true);
    btnSair->setEnabled(true);
    btnSalvar->setEnabled(false);
    btnCancelar->setEnabled(false);
    btnExcluir->setEnabled(false);
}

void RegistryScreen::syncToTable()
{
    const bool editing = tbl->isEditing();
    if (editing)
        habilitabotoes();
    else
        desabilitabotoes();
    setDetailAreaEnabled(editing);
}

void RegistryScreen::run(Button button, const QList<Step> &steps)
{
    const bool toEditing = button == Button::Novo || button == Button::Editar;
    const bool ran = guard([&] {
        for (Step step : steps) {
            switch (step) {
            case Step::State:
                if (toEditing)
                    habilitabotoes();
                else
                    desabilitabotoes();
                break;
            case Step::Area: setDetailAreaEnabled(toEditing); break;
            case Step::Insert: tbl->insert(); break;
            case Step::Edit: tbl->edit(); break;
            case Step::Post:
                if (tbl->isEditing())
                    beforePost();
                tbl->post();
                break;
            case Step::Cancel: tbl->cancel(); break;
            case Step::Delete: tbl->remove(); break;
            case Step::List: refreshList(); break;
            case Step::ShowDetails: showDetails(); break;
            case Step::Extra: extraStep(button); break;
            }
        }
    });
    // A refused insert, edit, post or delete leaves the toolbar matching the row's real state:
    // an unsaved row keeps Salvar and Cancelar offered so it can be corrected or dropped.
    if (!ran)
        syncToTable();
}

void RegistryScreen::btnNovoClick() { run(Button::Novo, m_variant.novo); }
void RegistryScreen::btnAlterarClick() { run(Button::Editar, m_variant.editar); }
void RegistryScreen::btnSalvarClick() { run(Button::Salvar, m_variant.salvar); }
void RegistryScreen::btnCancelarClick() { run(Button::Cancelar, m_variant.cancelar); }
void RegistryScreen::btnExcluirClick() { run(Button::Excluir, m_variant.excluir); }

void RegistryScreen::btnSairClick()
{
    close();
}

bool RegistryScreen::FormKeyDown(QKeyEvent *event)
{
    bool used = false;
    if (m_variant.keys != Keys::OwnOnly)
        used = baseKeyDown(event);
    if (m_variant.keys == Keys::BaseOnly || used)
        return used;
    // A key acts only when its button is offered.
    auto press = [](QPushButton *button) {
        if (!button->isEnabled())
            return false;
        button->click();
        return true;
    };
    switch (event->key()) {
    case Qt::Key_Escape: return press(btnSair);
    case Qt::Key_F1: return press(btnNovo);
    case Qt::Key_F2: return press(btnAlterar);
    case Qt::Key_F5: return press(btnSalvar);
    case Qt::Key_F4: return press(btnCancelar);
    case Qt::Key_F3: return press(btnExcluir);
    default: return false;
    }
}

void RegistryScreen::closeEvent(QCloseEvent *event)
{
    if (tbl->isEditing()) {
        const bool discard = m_context.dialogs.message(
                                 QStringLiteral("Atenção"),
                                 QStringLiteral("Há alterações que não foram salvas. "
                                                "Deseja descartá-las e fechar a tela?"),
                                 Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, Dialogs::No)
                             == Dialogs::Yes;
        if (!discard) {
            event->ignore();
            return;
        }
        tbl->cancel();
    }
    TfrmModelo::closeEvent(event);
}

void setUpGrid(QTableView *grid, QueryGridModel *model)
{
    setUpGrid(grid, model, model->columns());
}

void selectRowOfKey(QTableView *grid, const QueryGridModel *model, const QString &keyColumn,
                    const QVariant &key)
{
    const int row = model->findRow(keyColumn, key);
    if (row >= 0)
        grid->selectRow(row);
    else
        grid->clearSelection();
}

void setUpGrid(QTableView *grid, PagedQueryModel *model)
{
    setUpGrid(grid, model, model->columns());
}

void setUpGrid(QTableView *grid, QAbstractItemModel *model, const QList<GridColumn> &columns)
{
    grid->setModel(model);
    if (!qobject_cast<GridDelegate *>(grid->itemDelegate()))
        grid->setItemDelegate(new GridDelegate(grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->horizontalHeader()->setHighlightSections(false);
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).width > 0)
            grid->setColumnWidth(i, columns.at(i).width);
    }
}

} // namespace kav
