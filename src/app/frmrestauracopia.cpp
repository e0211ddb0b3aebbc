/*
 * Lets the user restore a database copy over the current database after confirming it, picking the
 * copy either from the list of the installation's backup folder or as any file chosen by hand.
 * Both buttons end in restaura, which builds a DatabaseBackup from the connection's settings, the
 * installation's folder and its count of kept copies. It then asks, restores with a progress
 * dialog, upgrades the schema and refreshes the list. The list is filled once in the constructor
 * and again after each restore.
 */
#include "app/frmrestauracopia.h"

#include "app/backupprogress.h"
#include "core/conexao.h"
#include "core/dialogs.h"
#include "core/settings.h"
#include "db/migrations.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kav {

namespace {
// Shared by every dialog this screen shows, so the warning, the file chooser, the question and the
// final message all carry the same caption.
const QString title = QStringLiteral("Restaurar Cópia");
}

TfrmRestauraCopia::TfrmRestauraCopia(AppContext context, QWidget *parent)
    : TfrmModelo(context, parent)
{
    setObjectName(QStringLiteral("TfrmRestauraCopia"));
    btnRestaurar = new QPushButton(QStringLiteral("&Restaurar a Cópia Marcada"), Panel1());
    btnRestaurar->setObjectName(QStringLiteral("btnRestaurar"));
    btnArquivo = new QPushButton(QStringLiteral("&Outro Arquivo..."), Panel1());
    btnArquivo->setObjectName(QStringLiteral("btnArquivo"));
    btnSair = new QPushButton(QStringLiteral("F&echar"), Panel1());
    btnSair->setObjectName(QStringLiteral("btnSair"));
    auto *bar = new QHBoxLayout(Panel1());
    bar->setContentsMargins(4, 3, 4, 3);
    bar->addWidget(btnRestaurar);
    bar->addWidget(btnArquivo);
    bar->addStretch();
    bar->addWidget(btnSair);

    grdCopias = makeCopiesTable(Panel2());
    auto *content = new QVBoxLayout(Panel2());
    content->addWidget(grdCopias, 1);

    connect(btnRestaurar, &QPushButton::clicked, this, &TfrmRestauraCopia::btnRestaurarClick);
    connect(btnArquivo, &QPushButton::clicked, this, &TfrmRestauraCopia::btnArquivoClick);
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    // Filled at construction so the grid already shows the copies when the screen first appears;
    // restaura fills it again after a restore.
    atualizaLista();
}

void TfrmRestauraCopia::atualizaLista()
{
    // A new DatabaseBackup is built on each call from the current settings, folder and kept count,
    // so the list follows them.
    const DatabaseBackup backup(m_context.conexao.settings(),
                                DatabaseBackup::folderFor(m_context.installation),
                                m_context.installation.backupsKept);
    showCopies(grdCopias, backup.copies());
}

void TfrmRestauraCopia::btnRestaurarClick()
{
    const QString file = selectedCopy(grdCopias);
    // An empty name means no row is marked in the grid, so the user is told to mark one instead of
    // nothing happening.
    if (file.isEmpty()) {
        m_context.dialogs.warn(title, QStringLiteral("Marque na lista a cópia a restaurar."));
        return;
    }
    restaura(file);
}

void TfrmRestauraCopia::btnArquivoClick()
{
    // The chooser opens in the same folder the list reads, filtered to *.sql.gz with all files as
    // the second choice; a cancelled chooser gives an empty name and nothing is restored.
    const QString file = m_context.dialogs.openFileName(
        title, DatabaseBackup::folderFor(m_context.installation),
        QStringLiteral("Cópias de segurança (*.sql.gz);;Todos os arquivos (*)"));
    if (!file.isEmpty())
        restaura(file);
}

void TfrmRestauraCopia::restaura(const QString &file)
{
    guard([&] {
        const DatabaseBackup backup(m_context.conexao.settings(),
                                    DatabaseBackup::folderFor(m_context.installation),
                                    m_context.installation.backupsKept);
        const QFileInfo info(file);
        // A copy of ours carries its time in its name; any other file, its modification time.
        const QDateTime taken = backup.timeInName(info.fileName()).value_or(info.lastModified());
        const QString question =
            QStringLiteral("Restaurar a cópia de %1 (%2)?\n\nTodos os dados atuais do banco de "
                           "dados \"%3\" serão substituídos pelos da cópia. Antes disso, uma cópia "
                           "do estado atual será gravada.")
                .arg(taken.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                     describeSize(info.size()), backup.schema());
        // Any answer but yes returns before anything is written.
        if (!m_context.dialogs.ask(title, question, Dialogs::No))
            return;
        BackupResult replaced;
        {
            // The progress dialog lives only in this inner block, so it is gone before the list is
            // reloaded and the final message is shown.
            BackupProgressDialog progress(title, this);
            replaced = backup.restore(file, m_context.conexao, progress.callback());
            // A copy from an older version of the program gets the newer tables and columns.
            upgradeManagedSchema(m_context.conexao);
        }
        // Reloaded because the folder may now hold the copy of the replaced state, whose path the
        // message below reports.
        atualizaLista();
        m_context.dialogs.inform(
            title, QStringLiteral("Cópia restaurada. O estado anterior foi guardado em %1.")
                       .arg(replaced.path));
    });
}

} // namespace kav
