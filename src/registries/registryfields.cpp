/*
 * Builds and checks the registry screens' input fields. The date picker uses its minimum date as
 * "no date": it shows a blank text, opens its calendar on the current month, and pickedDate turns
 * that minimum into an invalid QDate. The require functions accept a blank or well-formed value.
 * Otherwise they warn and then call abortSilently.
 */
#include "registries/registryfields.h"

#include "app/fieldbinder.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/formats.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>

namespace kav {

namespace {

// The picker's minimum and initial value. Since a picker cannot go below it, it marks an unset
// date.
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
        // A picker holding a real date is left to open on that date's month.
        if (event->type() == QEvent::Show && m_picker->date() == m_picker->minimumDate()) {
            // The cast holds because this filter is installed only on the picker's calendar
            // widget.
            auto *calendar = static_cast<QCalendarWidget *>(watched);
            const QDate today = QDate::currentDate();
            calendar->setCurrentPage(today.year(), today.month());
        }
        // Returning false lets the Show event still reach the calendar.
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
    // A date equal to the minimum shows this blank text instead of the sentinel date.
    picker->setSpecialValueText(QStringLiteral(" "));
    picker->setDate(blankDate);
    picker->setFixedWidth(120);
    QCalendarWidget *calendar = picker->calendarWidget();
    calendar->setLocale(brazil());
    // Weeks in the popup start on Sunday whatever the locale's default.
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->installEventFilter(new CalendarOnToday(picker));
    return picker;
}

QDate pickedDate(const QDateEdit *picker)
{
    // Callers get an invalid date for blank and never see the sentinel.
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
    // A null masked value means nothing was typed and is accepted. Only typed text that does not
    // parse as a date is refused.
    if (typed.isNull() || parseDate(typed.toString()).isValid())
        return;
    dialogs.warn(QStringLiteral("Atenção"), invalidDateMessage(caption, edit->text()));
    abortSilently();
}

void requireNumberOrBlank(Dialogs &dialogs, const QLineEdit *edit, const QString &caption)
{
    const QString typed = edit->text().trimmed();
    // parseMoney returns an optional, so this accepts any text it can read as a number.
    if (typed.isEmpty() || parseMoney(typed))
        return;
    dialogs.warn(QStringLiteral("Atenção"),
                 QStringLiteral("O valor digitado em \"%1\" não é um número: %2")
                     .arg(caption, typed));
    // Reached only after the warning has been shown.
    abortSilently();
}

} // namespace kav
