#pragma once

#include <QValidator>

namespace kav {

// Forces what is typed into an edit to upper or lower case as it is typed.
class CaseValidator : public QValidator
{
    Q_OBJECT
public:
    enum class Case { Upper, Lower };
    explicit CaseValidator(Case textCase, QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;

private:
    Case m_case;
};

} // namespace kav
