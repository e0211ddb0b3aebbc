#pragma once

#include <QDate>
#include <QString>

class QDateEdit;
class QLineEdit;
class QWidget;

namespace kav {

class Dialogs;

// A date picker as the registries use it: a drop-down calendar in pt_BR starting on Sunday,
// dd/MM/yyyy, and a blank face for "no date" (the binder stores its minimum date as NULL).
QDateEdit *makeDatePicker(QWidget *parent, const QString &name);
// The picked date, or an invalid date when the picker is blank.
QDate pickedDate(const QDateEdit *picker);

// A line edit with an edit mask in the "!99/99/0000;1;_" notation.
QLineEdit *makeMaskedEdit(QWidget *parent, const QString &name, const QString &editMask);

// Checks made before a row is posted, since the binder would store a half-typed date as NULL
// and the server would refuse a money text that is not a number. Each one shows its message
// (title "Atenção") and stops the handler quietly when the field holds something unreadable.
void requireDateOrBlank(Dialogs &dialogs, const QLineEdit *edit, const QString &caption);
void requireNumberOrBlank(Dialogs &dialogs, const QLineEdit *edit, const QString &caption);

// The message for a typed date that is not a date.
QString invalidDateMessage(const QString &caption, const QString &typed);

} // namespace kav
