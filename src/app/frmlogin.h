#pragma once

#include "core/appcontext.h"

#include <QWidget>

class QLineEdit;
class QLabel;

namespace kav {

// The sign-in window: a name, a password, one attempt each time the password field is left or
// Enter is pressed in it. Escape ends the program.
class TfrmLogin : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmLogin(AppContext context, QWidget *parent = nullptr);

    QLineEdit *ValorNome() const { return m_nome; }
    QLineEdit *ValorSenha() const { return m_senha; }

    // The second reading of the settings files, as the station expects of this window: the
    // host and schema again, without the station marker, so the password chosen at start-up
    // stays. Start-up calls it once the window is on screen; an error goes to the error box.
    void readSettingsFiles();

signals:
    void signedIn();
    void terminateRequested();

public slots:
    // One sign-in attempt.
    void ValorSenhaExit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    AppContext m_context;
    QLineEdit *m_nome;
    QLineEdit *m_senha;
    bool m_attempting = false;
};

} // namespace kav
