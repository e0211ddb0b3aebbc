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
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace kav {

namespace {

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
        if (event->type() == QEvent::Show && m_picker->date() == m_picker->minimumDate()) {
            auto *calendar = static_cast<QCalendarWidget *>(watched);
            const QDate today = QDate::currentDate();
            calendar->setCurrentPage(today.year(), today.month());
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
    picker->setSpecialValueText(QStringLiteral(" "));
    picker->setDate(blankDate);
    picker->setFixedWidth(120);
    QCalendarWidget *calendar = picker->calendarWidget();
    calendar->setLocale(brazil());
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->installEventFilter(new CalendarOnToday(picker));
    return picker;
}

QDate pickedDate(const QDateEdit *picker)
{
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
    if (typed.isNull() || parseDate(typed.toString()).isValid())
        return;
    dialogs.warn(QStringLiteral("Atenção"), invalidDateMessage(caption, edit->text()));
    abortSilently();
}

void requireNumberOrBlank(Dialogs &dialogs, const QLineEdit *edit, const QString &caption)
{
    const QString typed = edit->text().trimmed();
    if (typed.isEmpty() || parseMoney(typed))
        return;
    dialogs.warn(QStringLiteral("Atenção"),
                 QStringLiteral("O valor digitado em \"%1\" não é um número: %2")
                     .arg(caption, typed));
    abortSilently();
}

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
Control *FieldFactory::make(const FieldSpec &spec)
{
    auto *control = new Control(m_area);
    control->setObjectName(spec.name);
    if (spec.width > 0)
        control->setFixedWidth(spec.width);
    if (!spec.toolTip.isEmpty())
        control->setToolTip(spec.toolTip);
    if (!spec.caption.isEmpty()) {
        control->setAccessibleName(accessibleCaption(spec.caption));
        auto *label = new QLabel(spec.caption, m_area);
        label->setBuddy(control);
        m_labels.insert(control, label);
    }
    return control;
}

QLineEdit *FieldFactory::edit(const FieldSpec &spec, FieldBinder::Kind kind)
{
    auto *edit = make<QLineEdit>(spec);
    if (!spec.mask.isEmpty())
        edit->setInputMask(qtInputMask(spec.mask));
    if (spec.maxLength > 0)
        edit->setMaxLength(spec.maxLength);
    if (spec.letterCase)
        edit->setValidator(new CaseValidator(*spec.letterCase, edit));
    if (m_binder && !spec.column.isEmpty())
        m_binder->bind(edit, spec.column, kind);
    return edit;
}

QLineEdit *FieldFactory::money(const FieldSpec &spec)
{
    QLineEdit *box = edit(spec, FieldBinder::Kind::Money);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QDateEdit *FieldFactory::datePicker(const FieldSpec &spec)
{
    QDateEdit *picker = makeDatePicker(m_area, spec.name);
    if (spec.width > 0)
        picker->setFixedWidth(spec.width);
    if (!spec.toolTip.isEmpty())
        picker->setToolTip(spec.toolTip);
    if (!spec.caption.isEmpty()) {
        picker->setAccessibleName(accessibleCaption(spec.caption));
        auto *label = new QLabel(spec.caption, m_area);
        label->setBuddy(picker);
        m_labels.insert(picker, label);
    }
    if (m_binder && !spec.column.isEmpty())
        m_binder->bind(picker, spec.column);
    return picker;
}

QPlainTextEdit *FieldFactory::memo(const FieldSpec &spec, int height)
{
    auto *memo = make<QPlainTextEdit>(spec);
    if (spec.width > 0)
        memo->setFixedSize(spec.width, height);
    else
        memo->setFixedHeight(height);
    // Enter breaks the line in a memo; Tab leaves it.
    memo->setTabChangesFocus(true);
    if (m_binder && !spec.column.isEmpty())
        m_binder->bind(memo, spec.column);
    return memo;
}

QComboBox *FieldFactory::combo(const FieldSpec &spec)
{
    auto *box = make<QComboBox>(spec);
    if (m_binder && !spec.column.isEmpty())
        m_binder->bind(box, spec.column);
    return box;
}

QCheckBox *FieldFactory::check(const FieldSpec &spec)
{
    // A check box carries its caption itself.
    auto *box = new QCheckBox(spec.caption, m_area);
    box->setObjectName(spec.name);
    box->setAccessibleName(accessibleCaption(spec.caption));
    if (!spec.toolTip.isEmpty())
        box->setToolTip(spec.toolTip);
    if (m_binder && !spec.column.isEmpty())
        m_binder->bind(box, spec.column);
    return box;
}

QLabel *FieldFactory::shown(const FieldSpec &spec, FieldBinder::Kind kind)
{
    auto *value = make<QLabel>(spec);
    if (spec.width > 0) {
        value->setMinimumWidth(spec.width);
        value->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    if (m_binder && !spec.column.isEmpty())
        m_binder->bind(value, spec.column, kind);
    return value;
}

QButtonGroup *FieldFactory::radios(const FieldSpec &spec, const QList<RadioChoice> &choices,
                                   const QStringList &buttonNames)
{
    auto *box = new QGroupBox(spec.caption, m_area);
    box->setObjectName(spec.name + QStringLiteral("Box"));
    if (!spec.toolTip.isEmpty())
        box->setToolTip(spec.toolTip);
    auto *group = new QButtonGroup(box);
    group->setObjectName(spec.name);
    auto *layout = new QHBoxLayout(box);
    QMap<int, QString> stored;
    for (qsizetype i = 0; i < choices.size(); ++i) {
        auto *button = new QRadioButton(choices.at(i).caption, box);
        button->setObjectName(i < buttonNames.size() ? buttonNames.at(i)
                                                     : spec.name + choices.at(i).caption);
        button->setAccessibleName(accessibleCaption(choices.at(i).caption));
        group->addButton(button, int(i));
        layout->addWidget(button);
        stored.insert(int(i), choices.at(i).stored);
    }
    m_boxes.insert(group, box);
    if (m_binder && !spec.column.isEmpty())
        m_binder->bind(group, spec.column, stored);
    return group;
}

QFormLayout *FieldFactory::form(const QList<QWidget *> &fields, QWidget *parent) const
{
    auto *form = parent ? new QFormLayout(parent) : new QFormLayout;
    for (QWidget *field : fields) {
        if (QLabel *label = labelOf(field))
            form->addRow(label, field);
        else
            form->addRow(field);
    }
    return form;
}

} // namespace kav
