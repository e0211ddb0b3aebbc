/*
 * Connects form widgets to the columns of a LiveTable's current row. Each bind call records the
 * column and a loader closure, and it connects the widget's user signal to write. When the row
 * changes, load runs every loader with m_loading set, so the values it puts into widgets are not
 * written back. write passes typed values to the table only while the table is editing, and it
 * emits edited. Column checks and length limits use the lists of bound text widgets and the
 * capacities read from the server.
 */
#include "app/fieldbinder.h"

#include "core/dialogs.h"
#include "core/errors.h"
#include "core/formats.h"
#include "core/livetable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QAbstractButton>

namespace kav {

namespace {

// A null value shows as an empty box of any kind; other values are formatted by kind, and text
// falls through to toString.
QString shown(const QVariant &value, FieldBinder::Kind kind)
{
    if (value.isNull())
        return {};
    switch (kind) {
    case FieldBinder::Kind::Money: return formatMoney(value.toDouble());
    case FieldBinder::Kind::Date: return formatDate(value.toDate());
    case FieldBinder::Kind::Integer: return QString::number(value.toLongLong());
    case FieldBinder::Kind::Text: break;
    }
    return value.toString();
}

// Turns a line edit's text into the value its kind stores. Text that cannot be read is kept as
// text, except a date.
QVariant typed(const QLineEdit *edit, FieldBinder::Kind kind)
{
    const QVariant masked = FieldBinder::maskedValue(edit);
    if (masked.isNull())
        return masked;
    const QString text = masked.toString();
    switch (kind) {
    case FieldBinder::Kind::Text: return text;
    case FieldBinder::Kind::Integer: {
        bool ok = false;
        const qlonglong v = text.trimmed().toLongLong(&ok);
        // A value that does not read as a whole number is stored as typed, e.g. "12a" fails
        // toLongLong and stays "12a".
        return ok ? QVariant(v) : QVariant(text);
    }
    case FieldBinder::Kind::Money: {
        const auto v = parseMoney(text);
        return v ? QVariant(*v) : QVariant(text);
    }
    case FieldBinder::Kind::Date: {
        const QDate d = parseDate(text);
        // An unreadable date is stored as a null QDate, so a half-typed date becomes NULL rather
        // than text.
        return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
    }
    }
    return text;
}

} // namespace

FieldBinder::FieldBinder(LiveTable &table, QObject *parent)
    : QObject(parent)
    , m_table(table)
{
    // Every move of the table's current row refreshes all bound widgets.
    connect(&m_table, &LiveTable::currentChanged, this, &FieldBinder::load);
}

QVariant FieldBinder::maskedValue(const QLineEdit *edit)
{
    const QString text = edit->text();
    // Without a mask, only an empty text counts as nothing.
    if (edit->inputMask().isEmpty())
        return text.isEmpty() ? QVariant() : QVariant(text);
    // Only literals left: nothing was typed.
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            return text;
    }
    return {};
}

void FieldBinder::write(const QString &column, const QVariant &value)
{
    // Skipped while load fills the widgets, and while the row is only being browsed, so the row
    // changes only when the user types into a row being inserted or edited.
    if (m_loading || !m_table.isEditing())
        return;
    m_table.setValue(column, value);
    emit edited(column);
}

void FieldBinder::bind(QLineEdit *edit, const QString &column, Kind kind)
{
    m_columns << column;
    QPointer<QLineEdit> guard(edit);
    // The QPointer guard lets a loader outlive its widget: once the widget is destroyed, the
    // loader does nothing.
    m_loaders << [this, guard, column, kind] {
        if (guard)
            guard->setText(shown(m_table.value(column), kind));
    };
    // Masked and numeric fields keep their own rules.
    if (kind == Kind::Text && edit->inputMask().isEmpty())
        m_textEdits << BoundText{edit, column};
    // textEdited fires only for the user's typing, not for setText in a loader.
    connect(edit, &QLineEdit::textEdited, this,
            [this, edit, column, kind] { write(column, typed(edit, kind)); });
    // Numbers show in their format once the field is left.
    if (kind == Kind::Money) {
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, column] {
            const QVariant v = m_table.value(column);
            // The text is reformatted only when the stored value parsed as a number; text that
            // stayed text is left as the user typed it.
            if (!m_loading && v.typeId() == QMetaType::Double)
                edit->setText(formatMoney(v.toDouble()));
        });
    }
}

void FieldBinder::bind(QPlainTextEdit *edit, const QString &column)
{
    m_columns << column;
    QPointer<QPlainTextEdit> guard(edit);
    m_loaders << [this, guard, column] {
        if (guard)
            guard->setPlainText(m_table.value(column).toString());
    };
    m_memos << BoundText{edit, column};
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, column] {
        const QString text = edit->toPlainText();
        // An empty memo stores NULL rather than an empty string.
        write(column, text.isEmpty() ? QVariant() : QVariant(text));
    });
}

void FieldBinder::bind(QDateEdit *edit, const QString &column)
{
    m_columns << column;
    QPointer<QDateEdit> guard(edit);
    m_loaders << [this, guard, column] {
        if (!guard)
            return;
        const QDate date = m_table.value(column).toDate();
        // A missing or invalid date shows as the minimum date, which the picker displays blank.
        guard->setDate(date.isValid() ? date : guard->minimumDate());
    };
    connect(edit, &QDateEdit::dateChanged, this, [this, edit, column](const QDate &date) {
        // The minimum date is the blank face, so choosing it writes a null date.
        write(column, date == edit->minimumDate() ? QVariant(QMetaType(QMetaType::QDate))
                                                  : QVariant(date));
    });
}

void FieldBinder::bind(QCheckBox *box, const QString &column)
{
    m_columns << column;
    QPointer<QCheckBox> guard(box);
    m_loaders << [this, guard, column] {
        // Any value other than S or s, including NULL, shows unchecked.
        if (guard)
            guard->setChecked(m_table.value(column).toString().compare(
                                  QLatin1String("S"), Qt::CaseInsensitive)
                              == 0);
    };
    connect(box, &QCheckBox::toggled, this, [this, column](bool checked) {
        write(column, checked ? QStringLiteral("S") : QStringLiteral("N"));
    });
}

void FieldBinder::bind(QButtonGroup *group, const QString &column, const QMap<int, QString> &stored)
{
    m_columns << column;
    QPointer<QButtonGroup> guard(group);
    m_loaders << [this, guard, column, stored] {
        if (!guard)
            return;
        const QString value = m_table.value(column).toString();
        // A value with no matching button gives -1, an id that no button has.
        const int id = stored.key(value, -1);
        // No button matches: none is checked.
        guard->setExclusive(false);
        for (QAbstractButton *button : guard->buttons())
            button->setChecked(guard->id(button) == id);
        guard->setExclusive(true);
    };
    connect(group, &QButtonGroup::idClicked, this,
            [this, column, stored](int id) { write(column, stored.value(id)); });
}

void FieldBinder::bind(QComboBox *box, const QString &column)
{
    m_columns << column;
    QPointer<QComboBox> guard(box);
    m_loaders << [this, guard, column] {
        if (!guard)
            return;
        const QVariant value = m_table.value(column);
        int index = -1;
        // A null value keeps index -1, which shows no entry; if several items match, the last one
        // is chosen.
        for (int i = 0; i < guard->count() && !value.isNull(); ++i) {
            if (guard->itemData(i).toString() == value.toString())
                index = i;
        }
        guard->setCurrentIndex(index);
    };
    connect(box, &QComboBox::activated, this, [this, box, column](int index) {
        // The item data of the chosen entry is stored, not its visible text.
        write(column, index < 0 ? QVariant() : box->itemData(index));
    });
}

void FieldBinder::bind(QLabel *label, const QString &column, Kind kind)
{
    m_columns << column;
    QPointer<QLabel> guard(label);
    m_loaders << [this, guard, column, kind] {
        if (guard)
            guard->setText(shown(m_table.value(column), kind));
    };
}

void FieldBinder::limitToColumns(TConexao &conexao)
{
    // Capacities are keyed by lower-case column name, which is why the lookups below lower the
    // bound column.
    m_capacities = textCapacities(conexao, m_table.table());
    for (const BoundText &bound : std::as_const(m_textEdits)) {
        auto *edit = qobject_cast<QLineEdit *>(bound.widget.data());
        const auto capacity = m_capacities.constFind(bound.column.toLower());
        if (edit && capacity != m_capacities.constEnd())
            edit->setMaxLength(qMin(edit->maxLength(), capacity->maxLength()));
    }
}

void FieldBinder::requireMemosFit(Dialogs &dialogs) const
{
    for (const BoundText &bound : m_memos) {
        auto *memo = qobject_cast<QPlainTextEdit *>(bound.widget.data());
        const auto capacity = m_capacities.constFind(bound.column.toLower());
        // Memos without a known capacity, or whose text fits, pass; an over-long memo is warned
        // about, focused, and the handler stops quietly.
        if (!memo || capacity == m_capacities.constEnd() || capacity->fits(memo->toPlainText()))
            continue;
        const QString caption = memo->accessibleName().isEmpty() ? bound.column
                                                                 : memo->accessibleName();
        dialogs.warn(QStringLiteral("Atenção"), capacity->refusal(caption));
        memo->setFocus(Qt::OtherFocusReason);
        abortSilently();
    }
}

QString FieldBinder::textColumnOf(const QWidget *widget) const
{
    // Searches single-line text edits first and then memos; widgets of other kinds are never in
    // these lists.
    for (const QList<BoundText> *list : {&m_textEdits, &m_memos}) {
        for (const BoundText &bound : *list) {
            if (bound.widget == widget)
                return bound.column;
        }
    }
    return {};
}

void FieldBinder::requireColumns() const
{
    QStringList missing;
    for (const QString &column : m_columns) {
        // Each missing column is listed once, compared without regard to case, even when several
        // widgets bind it.
        if (!m_table.hasColumn(column) && !missing.contains(column, Qt::CaseInsensitive))
            missing << column;
    }
    if (missing.isEmpty())
        return;
    // The message takes the singular form for one column and the plural form with a
    // comma-separated list for more.
    const QString lacks =
        missing.size() == 1 ? QStringLiteral("a coluna %1").arg(missing.first())
                            : QStringLiteral("as colunas %1").arg(missing.join(u", "));
    throw DbError(QStringLiteral("A tabela %1 não tem %2, que esta tela usa. A tela não foi "
                                 "aberta: atualize o banco de dados antes de usá-la.")
                      .arg(m_table.table(), lacks));
}

void FieldBinder::load()
{
    // The flag stops write from storing the values the loaders put into widgets, since some widget
    // signals fire on programmatic changes.
    m_loading = true;
    for (const auto &loader : m_loaders)
        loader();
    m_loading = false;
}

} // namespace kav
