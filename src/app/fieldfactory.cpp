/*
 * Builds a screen's controls from FieldDeclaration records. make creates a control in the form
 * area, and dress gives it a width, a tool tip, an accessible name and a caption label. Each
 * control can then be bound to a FieldBinder column. The labels and radio boxes are kept in
 * hashes, so form can later pair each field with its caption. Free functions make the
 * blank-capable date picker and masked edits, and they check typed dates and numbers before a row
 * is posted.
 */
#include "app/fieldfactory.h"

#include "app/fieldbinder.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/formats.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace kav {

namespace {

// Used as both the minimum date and the initial date, so a picker at this date means no date.
const QDate blankDate(1900, 1, 1);

// A blank picker opens its calendar on the current month rather than on its minimum date.
class CalendarOnToday : public QObject
{
public:
    CalendarOnToday(QDateEdit *picker)
        : QObject(picker)
        , m_picker(picker)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sits on the calendar pop-up; only a blank picker moves the pop-up to today's
        // month.
        if (event->type() == QEvent::Show && m_picker->date() == m_picker->minimumDate()) {
            auto *calendar = static_cast<QCalendarWidget *>(watched);
            const QDate today = QDate::currentDate();
            calendar->setCurrentPage(today.year(), today.month());
        }
        // Returning false lets the pop-up show as usual after its page is moved.
        return false;
    }

private:
    QDateEdit *m_picker;
};

// A blank picker shows no date to type over: the first digit typed starts from today, with the
// day selected, so a date can be typed as ddmmyyyy like in any other box.
class TypingOnBlank : public QObject
{
public:
    TypingOnBlank(QDateEdit *picker)
        : QObject(picker)
        , m_picker(picker)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only key presses on a blank picker are touched; a picker holding a date types as usual.
        if (event->type() != QEvent::KeyPress || m_picker->date() != m_picker->minimumDate())
            return false;
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        // Only a single digit starts from today; other keys, such as Tab, leave the picker blank.
        if (typed.size() == 1 && typed.at(0).isDigit()) {
            // Because the filter returns false, the digit still reaches the picker and types over
            // the selected day section.
            m_picker->setDate(QDate::currentDate());
            m_picker->setSelectedSection(QDateTimeEdit::DaySection);
        }
        return false;
    }

private:
    QDateEdit *m_picker;
};

} // namespace

QDateEdit *makeDatePicker(QWidget *parent, const QString &name)
{
    auto *picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setLocale(brazil());
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    picker->setCalendarPopup(true);
    picker->setMinimumDate(blankDate);
    // The special value text appears when the date equals the minimum, so a blank picker shows
    // only a space.
    picker->setSpecialValueText(QStringLiteral(" "));
    picker->setDate(blankDate);
    picker->setFixedWidth(120);
    QCalendarWidget *calendar = picker->calendarWidget();
    calendar->setLocale(brazil());
    calendar->setFirstDayOfWeek(Qt::Sunday);
    // Both filters are parented to the picker, so they are destroyed with it.
    calendar->installEventFilter(new CalendarOnToday(picker));
    picker->installEventFilter(new TypingOnBlank(picker));
    return picker;
}

QDate pickedDate(const QDateEdit *picker)
{
    // Turns the blank face into an invalid QDate, matching what the binder stores as NULL.
    return picker->date() == picker->minimumDate() ? QDate() : picker->date();
}

QLineEdit *makeMaskedEdit(QWidget *parent, const QString &name, const QString &editMask)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setInputMask(qtInputMask(editMask));
    return edit;
}

QString invalidDateMessage(const QString &caption, const QString &typed)
{
    return QStringLiteral("A data digitada em \"%1\" não é válida: %2").arg(caption, typed);
}

void requireDateOrBlank(Dialogs &dialogs, const QLineEdit *edit, const QString &caption)
{
    const QVariant typed = FieldBinder::maskedValue(edit);
    // A mask nobody typed in counts as blank and passes; partly typed text must parse as a date.
    if (typed.isNull() || parseDate(typed.toString()).isValid())
        return;
    dialogs.warn(QStringLiteral("Atenção"), invalidDateMessage(caption, edit->text()));
    abortSilently();
}

void requireNumberOrBlank(Dialogs &dialogs, const QLineEdit *edit, const QString &caption)
{
    const QString typed = edit->text().trimmed();
    // A blank or whitespace-only box passes; otherwise parseMoney must return a value.
    if (typed.isEmpty() || parseMoney(typed))
        return;
    dialogs.warn(QStringLiteral("Atenção"),
                 QStringLiteral("O valor digitado em \"%1\" não é um número: %2")
                     .arg(caption, typed));
    abortSilently();
}

// For example, "&Banco ou Caixa:" becomes "Banco ou Caixa".
QString accessibleCaption(const QString &caption)
{
    QString name = caption;
    name.remove(u'&');
    name = name.trimmed();
    if (name.endsWith(u':'))
        name.chop(1);
    return name.trimmed();
}

FieldFactory::FieldFactory(QWidget *area, FieldBinder *binder)
    : m_area(area)
    , m_binder(binder)
{
}

template<typename Control>
Control *FieldFactory::make(const FieldDeclaration &field)
{
    // Every control is parented to the form area, so the area owns it.
    auto *control = new Control(m_area);
    control->setObjectName(field.name);
    dress(control, field);
    return control;
}

void FieldFactory::dress(QWidget *control, const FieldDeclaration &field)
{
    // A width of 0 leaves the size to the layout.
    if (field.width > 0)
        control->setFixedWidth(field.width);
    if (!field.toolTip.isEmpty())
        control->setToolTip(field.toolTip);
    if (!field.caption.isEmpty()) {
        control->setAccessibleName(accessibleCaption(field.caption));
        auto *label = new QLabel(field.caption, m_area);
        // The buddy link sends the label's accelerator to the control; the label is only recorded
        // here and is laid out by form.
        label->setBuddy(control);
        m_labels.insert(control, label);
    }
}

QLineEdit *FieldFactory::edit(const FieldDeclaration &field, FieldBinder::Kind kind)
{
    auto *edit = make<QLineEdit>(field);
    // The mask is applied after make, so an edit with no declared mask stays unmasked.
    if (!field.mask.isEmpty())
        edit->setInputMask(qtInputMask(field.mask));
    if (field.maxLength > 0)
        edit->setMaxLength(field.maxLength);
    // The validator is parented to the edit and is destroyed with it.
    if (field.letterCase)
        edit->setValidator(new CaseValidator(*field.letterCase, edit));
    // Binding needs both a binder and a declared column; either missing leaves the control
    // unbound.
    if (m_binder && !field.column.isEmpty())
        m_binder->bind(edit, field.column, kind);
    return edit;
}

QLineEdit *FieldFactory::money(const FieldDeclaration &field)
{
    // Built through edit with Kind::Money, so typed text is stored as a number and reformatted
    // when the box is left.
    QLineEdit *box = edit(field, FieldBinder::Kind::Money);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QDateEdit *FieldFactory::datePicker(const FieldDeclaration &field)
{
    QDateEdit *picker = makeDatePicker(m_area, field.name);
    dress(picker, field);
    if (m_binder && !field.column.isEmpty())
        m_binder->bind(picker, field.column);
    return picker;
}

QPlainTextEdit *FieldFactory::memo(const FieldDeclaration &field, int height)
{
    auto *memo = make<QPlainTextEdit>(field);
    // A declared width fixes both dimensions; otherwise only the height is fixed.
    if (field.width > 0)
        memo->setFixedSize(field.width, height);
    else
        memo->setFixedHeight(height);
    // Enter breaks the line in a memo; Tab leaves it.
    memo->setTabChangesFocus(true);
    if (m_binder && !field.column.isEmpty())
        m_binder->bind(memo, field.column);
    return memo;
}

QComboBox *FieldFactory::combo(const FieldDeclaration &field)
{
    auto *box = make<QComboBox>(field);
    if (m_binder && !field.column.isEmpty())
        m_binder->bind(box, field.column);
    return box;
}

QCheckBox *FieldFactory::check(const FieldDeclaration &field)
{
    // A check box carries its caption itself.
    auto *box = new QCheckBox(field.caption, m_area);
    box->setObjectName(field.name);
    box->setAccessibleName(accessibleCaption(field.caption));
    if (!field.toolTip.isEmpty())
        box->setToolTip(field.toolTip);
    if (m_binder && !field.column.isEmpty())
        m_binder->bind(box, field.column);
    return box;
}

QLabel *FieldFactory::shown(const FieldDeclaration &field, FieldBinder::Kind kind)
{
    auto *value = make<QLabel>(field);
    if (field.width > 0) {
        // dress fixed the width; the maximum is reopened so the shown value can grow past the
        // declared width.
        value->setMinimumWidth(field.width);
        value->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    if (m_binder && !field.column.isEmpty())
        m_binder->bind(value, field.column, kind);
    return value;
}

QButtonGroup *FieldFactory::radios(const FieldDeclaration &field, const QList<RadioChoice> &choices,
                                   const QStringList &buttonNames, int rows)
{
    auto *box = new QGroupBox(field.caption, m_area);
    box->setObjectName(field.name + QStringLiteral("Box"));
    if (!field.toolTip.isEmpty())
        box->setToolTip(field.toolTip);
    auto *group = new QButtonGroup(box);
    group->setObjectName(field.name);
    QHBoxLayout *row = nullptr;
    QGridLayout *grid = nullptr;
    // A rows value of 0 or 1 puts every button in one horizontal row.
    if (rows <= 1) {
        row = new QHBoxLayout(box);
    } else {
        grid = new QGridLayout(box);
        grid->setContentsMargins(8, 4, 8, 4);
        grid->setVerticalSpacing(2);
    }
    QMap<int, QString> stored;
    for (qsizetype i = 0; i < choices.size(); ++i) {
        auto *button = new QRadioButton(choices.at(i).caption, box);
        // Names given for the first buttons are used, and the rest fall back to the field name
        // plus the caption.
        button->setObjectName(i < buttonNames.size() ? buttonNames.at(i)
                                                     : field.name + choices.at(i).caption);
        button->setAccessibleName(accessibleCaption(choices.at(i).caption));
        group->addButton(button, int(i));
        if (row)
            row->addWidget(button);
        else
            grid->addWidget(button, int(i) % rows, int(i) / rows);
        // Ids follow the order of the choices, so id i stores the text of choice i.
        stored.insert(int(i), choices.at(i).stored);
    }
    // The group is kept with its box, so boxOf can find the widget to lay out.
    m_boxes.insert(group, box);
    if (m_binder && !field.column.isEmpty())
        m_binder->bind(group, field.column, stored);
    return group;
}

QFormLayout *FieldFactory::form(const QList<QWidget *> &fields, QWidget *parent) const
{
    // Without a parent, the form is returned unattached, for the caller to place.
    auto *form = parent ? new QFormLayout(parent) : new QFormLayout;
    for (QWidget *field : fields) {
        // A field without a recorded label gets a row spanning both columns.
        if (QLabel *label = labelOf(field))
            form->addRow(label, field);
        else
            form->addRow(field);
    }
    return form;
}

} // namespace kav
