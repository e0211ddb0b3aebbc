#pragma once

#include "core/columncapacity.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QString>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace kav {

class Dialogs;
class LiveTable;
class TConexao;

// Binds edits to the columns of a live table's current row: they show the row when it moves,
// and what the user types goes into the row while it is being inserted or edited.
class FieldBinder : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Text, Integer, Money, Date };

    explicit FieldBinder(LiveTable &table, QObject *parent = nullptr);

    void bind(QLineEdit *edit, const QString &column, Kind kind = Kind::Text);
    void bind(QPlainTextEdit *edit, const QString &column);
    void bind(QDateEdit *edit, const QString &column);
    // A check box stores S when ticked and N when not.
    void bind(QCheckBox *box, const QString &column);
    // A radio group stores the text given for the button's id.
    void bind(QButtonGroup *group, const QString &column, const QMap<int, QString> &stored);
    // A drop-down stores the item data of the chosen entry.
    void bind(QComboBox *box, const QString &column);
    // Shown only.
    void bind(QLabel *label, const QString &column, Kind kind = Kind::Text);

    // Shows the current row in every bound widget.
    void load();

    // Throws DbError naming the bound columns the open table lacks, so that a screen over a
    // table made by other software never shows them blank or drops what is typed in them.
    void requireColumns() const;

    // Text as a masked edit holds it, or nothing when no character was typed in the mask.
    static QVariant maskedValue(const QLineEdit *edit);

    // Bound text edits take no more than their column holds (a smaller length the screen set
    // stays), so nothing typed is cut by the server. Call before the table opens: a shorter
    // limit would cut the text already shown. Throws DbError.
    void limitToColumns(TConexao &conexao);
    // Multi-line text is never cut: Salvar shows which memo is too long and stops quietly.
    void requireMemosFit(Dialogs &dialogs) const;
    // The column a bound line edit of text or memo writes, or nothing.
    QString textColumnOf(const QWidget *widget) const;
    LiveTable &table() const { return m_table; }

signals:
    // A bound widget changed its column because the user typed.
    void edited(const QString &column);

private:
    void write(const QString &column, const QVariant &value);

    struct BoundText
    {
        QPointer<QWidget> widget;
        QString column;
    };

    LiveTable &m_table;
    QList<std::function<void()>> m_loaders;
    QList<BoundText> m_textEdits;
    QList<BoundText> m_memos;
    QHash<QString, TextCapacity> m_capacities;
    QStringList m_columns;
    bool m_loading = false;
};

} // namespace kav
