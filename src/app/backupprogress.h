#pragma once

#include "core/backup.h"

#include <QPointer>
#include <QProgressDialog>

class QTableWidget;

namespace kav {

// A progress dialog for a copy or a restore: the stage in words, the bytes written so far, and
// the window kept responsive while the tools run.
class BackupProgressDialog
{
public:
    explicit BackupProgressDialog(const QString &title, QWidget *parent = nullptr);
    ~BackupProgressDialog();
    BackupProgress callback();

private:
    QPointer<QProgressDialog> m_dialog;
};

// "Cópia gravada em …", with its size and the time it took.
QString copyFinishedText(const BackupResult &result);

// The list of copies both backup screens show: date and time, size, file name.
QTableWidget *makeCopiesTable(QWidget *parent);
// Fills a table with the copies in the folder, newest first; the path rides on the first cell.
void showCopies(QTableWidget *table, const QList<BackupFile> &copies);
// The path of the selected row, or an empty text.
QString selectedCopy(const QTableWidget *table);

} // namespace kav
