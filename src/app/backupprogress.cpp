/*
 * Helpers for the backup screens. A progress dialog hands out a callback that writes each stage
 * and byte count into its label, and copyFinishedText gives the closing message. For the list of
 * copies, makeCopiesTable builds the table, showCopies fills it and keeps each copy's path in the
 * first cell's UserRole, and selectedCopy reads that path back from the current row.
 */
#include "app/backupprogress.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>

namespace kav {

BackupProgressDialog::BackupProgressDialog(const QString &title, QWidget *parent)
    : m_dialog(new QProgressDialog(parent))
{
    m_dialog->setWindowTitle(title);
    m_dialog->setLabelText(title);
    // The length is not known beforehand: a busy bar, and no Cancel that would leave a
    // half-made copy behind.
    m_dialog->setRange(0, 0);
    m_dialog->setCancelButton(nullptr);
    // With a zero minimum duration, together with show and processEvents, the dialog is painted
    // before the long work starts rather than after a delay.
    m_dialog->setMinimumDuration(0);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumWidth(420);
    m_dialog->show();
    QApplication::processEvents();
}

BackupProgressDialog::~BackupProgressDialog()
{
    // m_dialog is a QPointer: if the parent has already destroyed the dialog, the pointer is null
    // and this delete does nothing.
    delete m_dialog;
}

BackupProgress BackupProgressDialog::callback()
{
    // The QPointer is captured by value, so a callback called after the dialog is gone returns
    // without touching it.
    return [dialog = m_dialog](const QString &stage, qint64 bytes) {
        if (!dialog)
            return;
        // A negative byte count shows only the stage; otherwise the stage goes on one line and the
        // size from describeSize on the next.
        dialog->setLabelText(bytes >= 0 ? QStringLiteral("%1\n%2 gravados")
                                              .arg(stage, describeSize(bytes))
                                        : stage);
        // The work runs on this thread, so pumping events here is what keeps the window repainting
        // between callbacks.
        QApplication::processEvents();
    };
}

QString copyFinishedText(const BackupResult &result)
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    // Seconds are shown with one decimal in Brazilian form: 12345 ms becomes "12,3".
    return QStringLiteral("Cópia gravada em %1.\nTamanho: %2\nTempo: %3 s")
        .arg(result.path, describeSize(result.bytes),
             brazil.toString(result.milliseconds / 1000.0, 'f', 1));
}

QTableWidget *makeCopiesTable(QWidget *parent)
{
    auto *table = new QTableWidget(0, 3, parent);
    table->setObjectName(QStringLiteral("grdCopias"));
    table->setHorizontalHeaderLabels({QStringLiteral("Data e hora"), QStringLiteral("Tamanho"),
                                      QStringLiteral("Arquivo")});
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->setColumnWidth(0, 170);
    table->setColumnWidth(1, 110);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void showCopies(QTableWidget *table, const QList<BackupFile> &copies)
{
    // The old items are dropped first. An empty list leaves zero rows and nothing selected.
    table->clearContents();
    table->setRowCount(int(copies.size()));
    for (int row = 0; row < copies.size(); ++row) {
        const BackupFile &copy = copies.at(row);
        auto *taken = new QTableWidgetItem(copy.taken.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        // The full path rides on column 0 under UserRole; column 2 shows only the file name.
        taken->setData(Qt::UserRole, copy.path);
        table->setItem(row, 0, taken);
        auto *size = new QTableWidgetItem(describeSize(copy.bytes));
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, 1, size);
        table->setItem(row, 2, new QTableWidgetItem(QFileInfo(copy.path).fileName()));
    }
    // The first row is selected so that selectedCopy has a current row without a click.
    if (!copies.isEmpty())
        table->selectRow(0);
}

QString selectedCopy(const QTableWidget *table)
{
    const int row = table->currentRow();
    // With no current row (-1), the result is an empty string.
    const QTableWidgetItem *item = row >= 0 ? table->item(row, 0) : nullptr;
    return item ? item->data(Qt::UserRole).toString() : QString();
}

} // namespace kav
