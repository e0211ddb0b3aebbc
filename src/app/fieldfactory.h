#pragma once

#include "app/casevalidator.h"
#include "app/fieldbinder.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace kav {

class Dialogs;

// A field as a screen declares it. Only the name and the caption are required.
struct FieldDeclaration
{
    QString name;       // the control's name (edtBanco)
    QString caption;    // its label's text ("Banco ou Caixa:"), also its accessible name
    QString column;     // the bound column of the screen's row; empty leaves it unbound
    int width = 0;      // fixed width in pixels; 0 leaves it to the layout
    int maxLength = 0;  // 0: as long as the control allows
    std::optional<CaseValidator::Case> letterCase;  // forced while typing
    QString mask;       // an edit mask in the "!99/99/0000;1;_" notation
    QString toolTip;
};

// One choice of a radio group: its caption and the text stored for it.
struct RadioChoice
{
    QString caption;
    QString stored;
};

// Builds a screen's fields from short declarations: the control with its name, width, case and
// mask, its caption label (the label's buddy is the field, and the field's accessible name is
// the caption, so a screen reader or an automation finds each box by what it is called), and
// its binding to the screen's row when a binder is given.
class FieldFactory
{
public:
    FieldFactory(QWidget *area, FieldBinder *binder = nullptr);

    // A line edit; with a mask declared, a masked edit (dates, CPF, telephone, ...).
    QLineEdit *edit(const FieldDeclaration &field,
                    FieldBinder::Kind kind = FieldBinder::Kind::Text);
    // A money box: right-aligned, stored as a number.
    QLineEdit *money(const FieldDeclaration &field);
    // A date picked from a drop-down calendar.
    QDateEdit *datePicker(const FieldDeclaration &field);
    QPlainTextEdit *memo(const FieldDeclaration &field, int height);
    QComboBox *combo(const FieldDeclaration &field);
    QCheckBox *check(const FieldDeclaration &field);
    // A value shown, never typed.
    QLabel *shown(const FieldDeclaration &field, FieldBinder::Kind kind = FieldBinder::Kind::Text);
    // Radio buttons in a titled box, one per choice, with ids 0, 1, ... in order; the box is
    // the group's label. The buttons are named `name` + the choice's caption unless names are
    // given. They stand in one row, or fill `rows` rows column by column.
    QButtonGroup *radios(const FieldDeclaration &field, const QList<RadioChoice> &choices,
                         const QStringList &buttonNames = {}, int rows = 1);

    // The caption label made for a field (or the box of a radio group).
    QLabel *labelOf(const QWidget *field) const { return m_labels.value(field); }
    QWidget *boxOf(const QButtonGroup *group) const { return m_boxes.value(group); }
    // A form of "caption field" rows, in the order given, laid out in `parent` when given.
    QFormLayout *form(const QList<QWidget *> &fields, QWidget *parent = nullptr) const;

private:
    template<typename Control>
    Control *make(const FieldDeclaration &field);
    // Width, tool tip, accessible name and caption label of a made control.
    void dress(QWidget *control, const FieldDeclaration &field);

    QWidget *m_area;
    FieldBinder *m_binder;
    QHash<const QWidget *, QLabel *> m_labels;
    QHash<const QButtonGroup *, QWidget *> m_boxes;
};

// The caption as a name: without the accelerator mark and the closing colon.
QString accessibleCaption(const QString &caption);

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
