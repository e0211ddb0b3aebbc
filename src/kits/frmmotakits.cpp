/*
 * Kit assembly screen: a RegistryScreen over the kits table keyed by codkit, with a searchable
 * list page and a details page where product lines are added one at a time through m_store. The
 * editing cycle picks which hooks run for each button, and every hook that changes the current kit
 * reloads the lines grid and totals through atualizaItens. The line boxes form a focus path whose
 * exit handlers, run only while the kit is in edit, check the numbers, fill the derived ones and
 * move on, ending at Inserir, which writes the line. Failures stop the step with abortSilently
 * inside guard.
 */
#include "kits/frmmotakits.h"

#include "core/querygridmodel.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/formats.h"
#include "core/signedinuser.h"
#include "kits/frmprestacontas.h"
#include "kits/kitlogic.h"
#include "lookups/lookupdialog.h"
#include "registries/picturefile.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <cmath>

namespace kav {

namespace {

// Whole quantities show no decimals and others two: 3.0 shows as 3, 2.5 with two decimals.
QString formatQuantity(double value)
{
    return brazil().toString(value, 'f', value == std::floor(value) ? 0 : 2);
}

} // namespace

RegistryScreen::EditingCycle TfrmMotaKits::editingCycle()
{
    EditingCycle c;
    // Novo writes the kit row first, so its code exists before any line is added.
    c.novo = {Step::Insert, Step::AfterInsert, Step::ShowDetails, Step::State, Step::Area};
    c.editar = {Step::Edit, Step::ShowDetails, Step::State, Step::Area, Step::AfterEdit};
    // The list shows the saved values at once.
    c.salvar = {Step::Post, Step::State, Step::Area, Step::List};
    // After a cancel the row is read again: its totals moved with the lines meanwhile.
    c.cancelar = {Step::Cancel, Step::State, Step::Area, Step::AfterCancel, Step::List};
    // Excluir asks first; a kit already loaded into a block is refused and stays in editing.
    c.excluir = {Step::ConfirmDelete, Step::Delete, Step::State, Step::Area, Step::List};
    c.keys = Keys::BaseThenOwn;
    c.escapeLast = true;
    return c;
}

TfrmMotaKits::TfrmMotaKits(AppContext context, QWidget *parent)
    : RegistryScreen(context, QStringLiteral("kits"), QStringLiteral("codkit"), editingCycle(),
                     parent)
    , m_store(context.conexao)
{
    setObjectName(QStringLiteral("TfrmMotaKits"));
    setWindowTitle(QStringLiteral("Montagem de Kists"));

    buildPages(Pages::ListThenDetails);
    buildListing();
    buildDetails();

    // The search runs once with the empty box, so the list is filled before the table opens and
    // the list page is shown.
    edtPesquisaChange();
    openTable();
    pgcPrincipal->setCurrentWidget(tabListagem);
}

qint64 TfrmMotaKits::kitCode() const
{
    // The current row's key as a number; every line, total and deletion call is tied to the kit
    // through it.
    return tbl->key().toLongLong();
}

void TfrmMotaKits::setDetailAreaEnabled(bool enabled)
{
    RegistryScreen::setDetailAreaEnabled(enabled);
    // Enabling the details puts the cursor on the first box of the focus path.
    if (enabled)
        moveFocusTo(edtDescricaoKit);
}

void TfrmMotaKits::edtPesquisaChange()
{
    guard([this] {
        // The checked radio button's id is cast straight to KitSearch, so button ids and that
        // enum's values must agree.
        m_store.showKits(*qryKits, kits::KitSearch(rgPesquisa->checkedId()),
                         edtPesquisa->text());
    });
}

void TfrmMotaKits::insertRow()
{
    // createKit returns the new row's key; the table is moved to it and put in edit, so lines can
    // be added at once.
    tbl->locate(m_store.createKit(m_context.user));
    tbl->edit();
}

void TfrmMotaKits::afterInsert()
{
    atualizaItens();
    showPicture(false);
}

void TfrmMotaKits::afterEdit()
{
    atualizaItens();
    showPicture(false);
}

void TfrmMotaKits::afterCancel()
{
    tbl->refresh();
    atualizaItens();
    showPicture(false);
}

void TfrmMotaKits::rowOpened()
{
    atualizaItens();
    // Only opening a row reports a missing picture file; the other hooks show the picture without
    // that message.
    showPicture(true);
}

void TfrmMotaKits::beforePost()
{
    // Totals are kept in step with every line change; this also mends a kit whose totals were
    // written by an older version or by hand.
    m_store.syncKitTotals(kitCode());
}

void TfrmMotaKits::confirmDelete()
{
    const QString description = tbl->value(QStringLiteral("descricaokit")).toString();
    // A kit without description is named by code alone, as 12, otherwise as 12 (its description).
    const QString kit = description.isEmpty()
                            ? QString::number(kitCode())
                            : QStringLiteral("%1 (%2)").arg(kitCode()).arg(description);
    // Any answer but yes ends the cycle silently here, before Delete runs.
    if (!m_context.dialogs.ask(QStringLiteral("Atenção"),
                               QStringLiteral("Excluir o kit %1 com todos os seus itens?").arg(kit),
                               Dialogs::No))
        abortSilently();
}

void TfrmMotaKits::deleteRow()
{
    const qint64 codkit = kitCode();
    const KitDeletion deletion = m_store.deleteKit(codkit);
    // The store may not name the block, so the message then says only that the kit is in one.
    if (deletion.outcome == KitDeletion::Outcome::Loaded) {
        const QString where = deletion.codbloco
                                  ? QStringLiteral("no bloco %1").arg(*deletion.codbloco)
                                  : QStringLiteral("em um bloco");
        m_context.dialogs.message(
            QStringLiteral("Atenção"),
            QStringLiteral("O kit %1 não pode ser excluído: ele está carregado %2. "
                           "Retire-o do bloco antes de excluí-lo.")
                .arg(codkit)
                .arg(where),
            Dialogs::Icon::Warning, Dialogs::Ok);
        // The step ends here, so the moves below run only after a deletion or when the row was
        // already gone.
        abortSilently();
    }
    // Deleted here, or already by another workstation: either way the kit after it is shown
    // (or the one before, the last kit gone).
    tbl->cancel();
    if (!tbl->next() && !tbl->prior())
        tbl->first();
    // Lines, totals and picture are reloaded for whichever kit is now current.
    atualizaItens();
    showPicture(false);
}

void TfrmMotaKits::atualizaItens()
{
    const qint64 codkit = kitCode();
    m_store.showKitLines(*qryItens, codkit);
    const kits::KitTotals totals = m_store.kitTotals(codkit);
    // With no lines the four labels are blanked rather than showing zeros.
    lblItens->setText(totals.hasLines ? QString::number(totals.itens) : QString());
    lblQtPecas->setText(totals.hasLines ? formatQuantity(totals.qtitens) : QString());
    lblValorTotal->setText(totals.hasLines ? formatMoney(totals.valor) : QString());
    lblTotalSugerido->setText(totals.hasLines ? formatMoney(totals.psugestao) : QString());
}

void TfrmMotaKits::showPicture(bool reportMissing)
{
    showPictureFile(imgFoto, tbl->value(QStringLiteral("foto")).toString(), m_context.dialogs,
                    reportMissing);
}

void TfrmMotaKits::PrestacaoContasClick()
{
    const QModelIndexList rows = DBGrid1->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // The kit is read from the first selected row of the list grid, not from tbl's current row;
    // nothing opens without a selection.
    const qint64 codkit = qryKits->value(rows.first().row(), QStringLiteral("codkit")).toLongLong();
    TfrmPrestaContas settlement(m_context, codkit, this);
    settlement.exec();
}

// ---- Focus path and exits -------------------------------------------------------------------

void TfrmMotaKits::runExit(QLineEdit *box)
{
    // Exit handlers act only while the kit is in edit; moving through the boxes otherwise changes
    // nothing.
    if (!tbl->isEditing())
        return;
    if (box == edtDescricaoKit) edtDescricaoKitExit();
    else if (box == edtComissaoKit) edtComissaoKitExit();
    else if (box == edtCodProduto) edtCodProdutoExit();
    else if (box == edtQtd) edtQtdExit();
    else if (box == edtValorUnitario) edtValorUnitarioExit();
    else if (box == edtValorTotal) edtValorTotalExit();
    else if (box == edtComissao) edtComissaoExit();
    else if (box == edtSugestao) edtSugestaoExit();
    else if (box == edtObs) edtObsExit();
}

void TfrmMotaKits::moveFocusTo(QWidget *widget)
{
    m_exits->moveFocusTo(widget);
}

bool TfrmMotaKits::FormKeyDown(QKeyEvent *event)
{
    // Enter on the focused Inserir presses it, so a line can be added without the mouse.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && QApplication::focusWidget() == btnInserir) {
        btnInserir->click();
        return true;
    }
    return RegistryScreen::FormKeyDown(event);
}

double TfrmMotaKits::numberOf(QLineEdit *box, const QString &label)
{
    // A text parseMoney rejects, such as "abc" in Qtd., is named with its box in a warning and the
    // step ends, so callers only ever get a number.
    const auto value = parseMoney(box->text());
    if (!value) {
        m_context.dialogs.message(QStringLiteral("Atenção"),
                                  QStringLiteral("\"%1\" não é um número válido em \"%2\".")
                                      .arg(box->text(), label),
                                  Dialogs::Icon::Warning, Dialogs::Ok);
        abortSilently();
    }
    return *value;
}

void TfrmMotaKits::edtDescricaoKitExit()
{
    // The focus path runs edtDescricaoKit, edtComissaoKit, edtCodProduto, edtQtd,
    // edtValorUnitario, edtValorTotal, edtComissao, edtSugestao, edtObs and then btnInserir, each
    // exit sending focus to the next.
    moveFocusTo(edtComissaoKit);
}

void TfrmMotaKits::edtComissaoKitExit()
{
    moveFocusTo(edtCodProduto);
}

QString TfrmMotaKits::pullProduct(const QString &search)
{
    LookupDialog lookup(m_context, LookupKind::Produto, this);
    // Without a search text the lookup opens unfiltered.
    if (!search.isEmpty())
        lookup.setSearchText(search);
    lookup.exec();
    // Back to the kit screen, as the user left it.
    window()->raise();
    window()->activateWindow();
    // The code the lookup ended on, empty when nothing was picked.
    return lookup.currentCode();
}

void TfrmMotaKits::clearProduct()
{
    // With m_produto empty, Inserir refuses the line until a product is found again.
    m_produto.reset();
    lblProduto->clear();
}

void TfrmMotaKits::edtCodProdutoExit()
{
    guard([this] {
        // Loops until the box holds a code findProduct accepts: an empty or unknown entry opens
        // the lookup, and its pick is written into the box and tried on the next pass.
        for (;;) {
            const QString typed = edtCodProduto->text().trimmed();
            if (!typed.isEmpty()) {
                if (auto found = m_store.findProduct(typed)) {
                    m_produto = found;
                    break;
                }
            }
            // A code matches anywhere in the lookup's descriptions only by chance: it opens on
            // every product. A piece of a description opens already searched.
            const QString search = typed.isEmpty() || kits::isAllDigits(typed) ? QString() : typed;
            const QString code = pullProduct(search);
            edtCodProduto->setText(code);
            // Trace: typed xyz is not found and the lookup returns nothing, so the box empties and
            // the loop runs again; the empty box opens the lookup unfiltered, and a second empty
            // pick ends here.
            if (code.isEmpty() && typed.isEmpty()) {
                // Nothing to pick from: leave the box empty rather than ask forever.
                clearProduct();
                abortSilently();
            }
        }
        const QSqlRecord &p = *m_produto;
        lblProduto->setText(p.value(QStringLiteral("descricao")).toString());
        // A found product resets the line: quantity 1 and the product's unit and suggested prices.
        edtQtd->setText(QStringLiteral("1"));
        edtValorUnitario->setText(kits::formatLineValue(p.value(QStringLiteral("punit")).toDouble()));
        edtSugestao->setText(kits::formatLineValue(p.value(QStringLiteral("psugestao")).toDouble()));
        const QString kitPercentage = edtComissaoKit->text().trimmed();
        // A kit percentage, when typed, overrides the product's percomis and is copied as typed,
        // not reformatted.
        edtComissao->setText(kitPercentage.isEmpty()
                                 ? kits::formatLineValue(p.value(QStringLiteral("percomis")).toDouble())
                                 : edtComissaoKit->text());
        moveFocusTo(edtQtd);
    });
}

void TfrmMotaKits::edtQtdExit()
{
    guard([this] {
        // Both boxes are checked before the total is rewritten, so a bad unit value stops the step
        // with the old total kept.
        const double q = numberOf(edtQtd, QStringLiteral("Qtd."));
        const double u = numberOf(edtValorUnitario, QStringLiteral("Valor unitário"));
        edtValorTotal->setText(kits::formatLineTotal(kits::lineTotal(u, q)));
        moveFocusTo(edtValorUnitario);
    });
}

void TfrmMotaKits::edtValorUnitarioExit()
{
    guard([this] {
        const double s = numberOf(edtSugestao, QStringLiteral("Sugestão de Venda"));
        const double u = numberOf(edtValorUnitario, QStringLiteral("Valor unitário"));
        const double q = numberOf(edtQtd, QStringLiteral("Qtd."));
        // The commission follows from the suggested and unit prices; an empty result is reported
        // as a zero suggestion and stops the step.
        const auto c = kits::commissionFromPrices(s, u);
        if (!c) {
            m_context.dialogs.message(QStringLiteral("Atenção"),
                                      QStringLiteral("A Sugestão de Venda está zerada: não é "
                                                     "possível calcular o % de comissão."),
                                      Dialogs::Icon::Warning, Dialogs::Ok);
            abortSilently();
        }
        edtComissao->setText(kits::formatLineValue(*c));
        // The total is redone too, since the unit value may have changed.
        edtValorTotal->setText(kits::formatLineTotal(kits::lineTotal(u, q)));
        moveFocusTo(edtValorTotal);
    });
}

void TfrmMotaKits::edtValorTotalExit()
{
    moveFocusTo(edtComissao);
}

void TfrmMotaKits::edtComissaoExit()
{
    guard([this] {
        const double s = numberOf(edtSugestao, QStringLiteral("Sugestão de Venda"));
        const double c = numberOf(edtComissao, QStringLiteral("% Comissão"));
        // The unit box is checked although its text is replaced next, so a bad text there stops
        // the step before anything is overwritten.
        numberOf(edtValorUnitario, QStringLiteral("Valor unitário"));
        const double q = numberOf(edtQtd, QStringLiteral("Qtd."));
        // The reverse of the unit-value exit: the commission now sets the unit value from the
        // suggested price.
        edtValorUnitario->setText(kits::formatLineValue(kits::unitFromCommission(s, c)));
        // The total follows the unit value as shown, to the cent.
        const double u = numberOf(edtValorUnitario, QStringLiteral("Valor unitário"));
        edtValorTotal->setText(kits::formatLineTotal(kits::lineTotal(u, q)));
        moveFocusTo(edtSugestao);
    });
}

void TfrmMotaKits::edtSugestaoExit()
{
    moveFocusTo(edtObs);
}

void TfrmMotaKits::edtObsExit()
{
    moveFocusTo(btnInserir);
}

void TfrmMotaKits::btnInserirClick()
{
    // A box left by clicking Inserir is checked first, as leaving it by Tab would.
    m_exits->runPending();
    // runPending comes first and the edit state is checked after it, so a line is written only
    // while the kit is still in edit.
    if (!tbl->isEditing())
        return;
    guard([this] {
        if (!m_produto) {
            m_context.dialogs.message(QStringLiteral("Atenção"),
                                      QStringLiteral("Informe o produto."),
                                      Dialogs::Icon::Warning, Dialogs::Ok);
            abortSilently();
        }
        kits::NewLine line;
        line.codkit = kitCode();
        line.codprod = m_produto->value(QStringLiteral("codprod")).toLongLong();
        // Each value is parsed again from its box as shown, so a bad text aborts before anything
        // is written.
        line.qt = numberOf(edtQtd, QStringLiteral("Qtd."));
        line.punit = numberOf(edtValorUnitario, QStringLiteral("Valor unitário"));
        line.vlliq = numberOf(edtValorTotal, QStringLiteral("Valor Total"));
        line.psugestao = numberOf(edtSugestao, QStringLiteral("Sugestão de Venda"));
        line.perccomiss = numberOf(edtComissao, QStringLiteral("% Comissão"));
        line.obs = edtObs->text();
        // A product already in the kit comes back as Duplicate and no second line is added.
        if (m_store.insertLine(line, m_context.user) == kits::InsertOutcome::Duplicate) {
            m_context.dialogs.message(
                QStringLiteral("Produto já inserido"),
                QStringLiteral("Este produto já foi inserido no kit, para alterá-lo clique com o "
                               "botão direito sobre ele"),
                Dialogs::Icon::None, Dialogs::Ok);
            abortSilently();
        }
        atualizaItens();
        // Focus returns to the product box, ready for the next line.
        moveFocusTo(edtCodProduto);
    });
}

void TfrmMotaKits::ExcluirItemClick()
{
    const QModelIndexList rows = DBGrid2->selectionModel()->selectedRows();
    // Lines are removed only while the kit is in edit, as they are added, and only the first
    // selected row.
    if (rows.isEmpty() || !tbl->isEditing())
        return;
    guard([&] {
        m_store.deleteLine(
            qryItens->value(rows.first().row(), QStringLiteral("coditemkit")).toLongLong());
        // The grid and totals are read again so the labels match the remaining lines.
        atualizaItens();
    });
}

void TfrmMotaKits::btnEscolherImagemClick()
{
    if (!tbl->isEditing())
        return;
    guard([this] {
        QString folder = m_store.pictureFolder();
        // A folder of only spaces counts as unset.
        if (folder.trimmed().isEmpty()) {
            m_context.dialogs.message(QStringLiteral("Atenção"),
                                      QStringLiteral("A pasta de fotos não está definida nos "
                                                     "parâmetros do sistema."),
                                      Dialogs::Icon::Warning, Dialogs::Ok);
            abortSilently();
        }
        const QString chosen =
            m_context.dialogs.openFileName(QStringLiteral("Escolher Imagem"), QString(), QString());
        // A cancelled file dialog ends quietly, leaving the stored picture as it was.
        if (chosen.isEmpty())
            return;
        // The stored path is the folder with the name appended; a folder written without its
        // final separator gets one, so the file lands inside it.
        if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
            folder += u'/';
        // The new name is the current day and time to the second, with a .bmp extension.
        const QString path =
            folder + QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyy_hhmmss"))
            + QStringLiteral(".bmp");
        // The chosen file is read as JPEG whatever its name, then saved as BMP under the new path.
        QImageReader reader(chosen, "jpeg");
        const QImage picture = reader.read();
        if (picture.isNull()) {
            m_context.dialogs.message(
                QStringLiteral("Atenção"),
                QStringLiteral("Não foi possível ler \"%1\" como imagem JPEG.").arg(chosen),
                Dialogs::Icon::Warning, Dialogs::Ok);
            abortSilently();
        }
        // The folder is created if absent, so a configured but missing folder still receives the
        // file.
        QDir().mkpath(folder);
        if (!picture.save(path, "BMP")) {
            m_context.dialogs.message(QStringLiteral("Atenção"),
                                      QStringLiteral("Não foi possível gravar \"%1\".").arg(path),
                                      Dialogs::Icon::Warning, Dialogs::Ok);
            abortSilently();
        }
        // Only a picture really written is named in the row (stored by Salvar).
        tbl->setValue(QStringLiteral("foto"), path);
        showPicture(true);
    });
}

} // namespace kav
