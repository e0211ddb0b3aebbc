#pragma once

#include "core/appcontext.h"

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kav {

namespace passwordChangeText {
inline const QString title = QStringLiteral("Trocar Senha");
inline const QString missingCurrent = QStringLiteral("Informe a senha atual.");
inline const QString wrongCurrent =
    QStringLiteral("A senha atual não confere. A senha não foi alterada.");
inline const QString missingNew = QStringLiteral("Informe a nova senha.");
inline const QString tooLong = QStringLiteral(
    "A nova senha pode ter no máximo %1 caracteres, os que o login aceita.");
inline const QString mismatch = QStringLiteral(
    "A confirmação é diferente da nova senha. Digite a mesma senha nos dois campos.");
inline const QString changedMeanwhile = QStringLiteral(
    "A senha deste usuário foi alterada em outra estação enquanto esta janela estava aberta. "
    "A senha não foi alterada: informe a senha atual de novo.");
inline const QString noSuchUser = QStringLiteral(
    "Este usuário não está mais no Cadastro de Usuários. A senha não foi alterada.");
inline const QString changed =
    QStringLiteral("Senha alterada. Use a nova senha no próximo login.");
} // namespace passwordChangeText

// The new password must be one the login window can take: its password field holds at most
// this many characters and turns every letter into a small one.
inline constexpr int signInPasswordLength = 7;

// The first thing wrong with the three typed texts, before anything is read; nothing when
// they may be tried against the stored password.
std::optional<QString> typedPasswordsProblem(const QString &current, const QString &chosen,
                                             const QString &confirmation);

// "Trocar Senha": the signed-in user replaces their own password, proving the current one.
// Nothing else of the user's row can be changed here.
class TfrmTrocaSenha : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTrocaSenha(AppContext context, QWidget *parent = nullptr);

    QLabel *lblUsuario;
    QLineEdit *edtSenhaAtual;
    QLineEdit *edtNovaSenha;
    QLineEdit *edtConfirmacao;
    QPushButton *btnConfirmar;
    QPushButton *btnCancelar;

public slots:
    void btnConfirmarClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *passwordField(const QString &name);
    // Shows the problem, empties the fields that must be typed again and puts the focus where
    // the user goes on.
    void refuse(const QString &text, QLineEdit *focus, const QList<QLineEdit *> &cleared = {});

    AppContext m_context;
};

} // namespace kav
