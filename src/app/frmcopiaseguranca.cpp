/*
 * A screen that lists the database copies kept and makes a new copy when asked. The constructor
 * puts the two buttons in the top panel and the folder label and copies table in the content
 * panel, then fills the list once. Each refresh and each copy build their own DatabaseBackup from
 * the connection's current settings, the folder derived from the installation and the number of
 * copies kept. A copy runs under guard with a progress dialog, then refreshes the list and reports
 * the result.
 */
#include "app/frmcopiaseguranca.h"

#include "app/backupprogress.h"
#include "core/conexao.h"
#include "core/dialogs.h"
#include "core/settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kav {

namespace {
const QString title = QStringLiteral("Cópia de Segurança");
}

TfrmCopiaSeguranca::TfrmCopiaSeguranca(AppContext context, QWidget *parent)
    : TfrmModelo(context, parent)
{
    setObjectName(QStringLiteral("TfrmCopiaSeguranca"));
    btnCopiar = new QPushButton(QStringLiteral("&Fazer Cópia Agora"), Panel1());
    btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
    btnSair = new QPushButton(QStringLiteral("F&echar"), Panel1());
    btnSair->setObjectName(QStringLiteral("btnSair"));
    auto *bar = new QHBoxLayout(Panel1());
    bar->setContentsMargins(4, 3, 4, 3);
    bar->addWidget(btnCopiar);
    bar->addStretch();
    bar->addWidget(btnSair);

    lblPasta = new QLabel(Panel2());
    lblPasta->setObjectName(QStringLiteral("lblPasta"));
    lblPasta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grdCopias = makeCopiesTable(Panel2());
    auto *content = new QVBoxLayout(Panel2());
    content->addWidget(lblPasta);
    content->addWidget(grdCopias, 1);

    connect(btnCopiar, &QPushButton::clicked, this, &TfrmCopiaSeguranca::btnCopiarClick);
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    // The list is filled once here and again after each copy; nothing else refreshes it.
    atualizaLista();
}

void TfrmCopiaSeguranca::atualizaLista()
{
    // Built anew on every call rather than kept in a member, so it always uses the connection
    // settings and installation values of that moment.
    const DatabaseBackup backup(m_context.conexao.settings(),
                                DatabaseBackup::folderFor(m_context.installation),
                                m_context.installation.backupsKept);
    lblPasta->setText(QStringLiteral("Pasta das cópias: %1   (guardadas as %2 mais recentes)")
                          .arg(backup.folder())
                          .arg(m_context.installation.backupsKept));
    showCopies(grdCopias, backup.copies());
}

void TfrmCopiaSeguranca::btnCopiarClick()
{
    // A data-layer error thrown by the copy goes to the standard error box and skips the refresh
    // and the final message below.
    guard([&] {
        const DatabaseBackup backup(m_context.conexao.settings(),
                                    DatabaseBackup::folderFor(m_context.installation),
                                    m_context.installation.backupsKept);
        BackupResult result;
        {
            // Scoped to the inner block so the progress dialog is destroyed before the list
            // refresh and the closing message appear.
            BackupProgressDialog progress(title, this);
            result = backup.makeCopy(progress.callback());
        }
        // Refreshed whatever the result, so the table shows the folder as the copy left it.
        atualizaLista();
        m_context.dialogs.inform(title, copyFinishedText(result));
    });
}

} // namespace kav
