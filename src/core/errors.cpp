/*
 * Turns server error numbers and texts into sentences for the user and carries both in DbError.
 * fromServer takes a sentence from serverErrorSentence, falling back to the server's own text, and
 * details later returns that server text only when the message does not already contain it.
 * guarded runs a screen's handler, shows any DbError through Dialogs::showError and swallows
 * SilentAbort, which abortSilently throws to stop an action without any message.
 */
#include "core/errors.h"

#include "core/dialogs.h"

namespace kav {

namespace {

// The name a server message puts after the marker ("column 'obs' at row 1",
// "column `kavelor`.`cadbanco`.`banco` at row 1", "database 'x'"), without its quotes; with
// dotted set, only the last part of a qualified name. Empty when the marker is not there.
QString nameAfter(const QString &serverText, QLatin1String marker, bool dotted)
{
    // Example: in "Data too long for column 'obs' at row 1" the rest after "column " is "'obs' at
    // row 1", cut before " at row" to "'obs'", then stripped of quotes to obs.
    const qsizetype at = serverText.indexOf(marker);
    if (at < 0)
        return {};
    QString rest = serverText.mid(at + marker.size());
    const qsizetype end = rest.indexOf(QLatin1String(" at row"));
    if (end >= 0)
        rest.truncate(end);
    rest = rest.trimmed();
    // section with -1 keeps what follows the last separator, so "`kavelor`.`cadbanco`.`banco`"
    // becomes "banco`", and the loops below strip the trailing backtick.
    if (dotted && rest.contains(QLatin1String("`.`")))
        rest = rest.section(QLatin1String("`.`"), -1);
    static const QString quotes = QStringLiteral("`'\"");
    while (!rest.isEmpty() && quotes.contains(rest.front()))
        rest.remove(0, 1);
    while (!rest.isEmpty() && quotes.contains(rest.back()))
        rest.chop(1);
    return rest;
}

QString columnOf(const QString &serverText)
{
    return nameAfter(serverText, QLatin1String("column "), true);
}

// "the field "x"" when the server named it, else the fallback.
QString fieldPhrase(const QString &serverText, const QString &fallback)
{
    const QString column = columnOf(serverText);
    return column.isEmpty() ? fallback : QStringLiteral("do campo \"%1\"").arg(column);
}

} // namespace

DbError::DbError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

DbError::DbError(const QString &message, int serverCode, const QString &serverText)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_serverCode(serverCode)
    , m_serverText(serverText)
{
}

DbError DbError::fromServer(int serverCode, const QString &serverText)
{
    const QString sentence = serverErrorSentence(serverCode, serverText);
    // For a code without a sentence of ours, the server's text becomes the message itself.
    return DbError(sentence.isEmpty() ? serverText : sentence, serverCode, serverText);
}

QString DbError::details() const
{
    // When the message already holds the server text, as with the fallback in fromServer,
    // returning it again would show it twice.
    if (m_serverText.isEmpty() || m_message.contains(m_serverText))
        return {};
    return m_serverText;
}

QString serverErrorSentence(int serverCode, const QString &serverText)
{
    const QString nothingSaved = QStringLiteral("; nada foi gravado. ");
    // Each listed code maps to a fixed sentence; for 1406, 1366 and 1264 the column named in the
    // server text is put in, and any unlisted code returns empty so fromServer falls back to the
    // server's text.
    switch (serverCode) {
    case 2006:
        return QStringLiteral("A conexão com o servidor de banco de dados caiu. Repita a operação; "
                              "se o erro continuar, verifique se o servidor está ligado e se a "
                              "rede está funcionando.");
    case 2013:
        return QStringLiteral("A conexão com o servidor de banco de dados foi perdida no meio da "
                              "operação. Repita a operação; se o erro continuar, verifique se o "
                              "servidor está ligado e se a rede está funcionando.");
    case 2002:
    case 2003:
        return QStringLiteral("Não foi possível conectar ao servidor de banco de dados. Verifique "
                              "se o servidor está ligado, se a rede chega até ele e se o endereço "
                              "em sys.txt está certo.");
    case 1205:
        return QStringLiteral("O registro está em uso em outra estação. Tente novamente.");
    case 1213:
        return QStringLiteral("Esta operação esbarrou na de outra estação e foi desfeita")
               + nothingSaved + QStringLiteral("Tente novamente.");
    case 1062:
        return QStringLiteral("Já existe um registro com este valor, que não pode se repetir")
               + nothingSaved + QStringLiteral("Altere o valor repetido e salve de novo.");
    case 1406:
        // Example: with "Data too long for column 'obs' at row 1" this reads O texto do campo
        // "obs" é mais longo..., and with no column found it uses "digitado".
        return QStringLiteral("O texto %1 é mais longo do que o banco de dados aceita")
                   .arg(fieldPhrase(serverText, QStringLiteral("digitado")))
               + nothingSaved + QStringLiteral("Encurte o texto e salve de novo.");
    case 1366:
        return QStringLiteral("O valor %1 tem caracteres que o banco de dados não aceita")
                   .arg(fieldPhrase(serverText, QStringLiteral("digitado")))
               + nothingSaved + QStringLiteral("Corrija o valor e salve de novo.");
    case 1264:
        return QStringLiteral("O número %1 está fora da faixa que o banco de dados aceita")
                   .arg(fieldPhrase(serverText, QStringLiteral("digitado")))
               + nothingSaved + QStringLiteral("Corrija o valor e salve de novo.");
    case 1044:
        return QStringLiteral("O usuário desta estação no servidor não tem permissão para usar "
                              "este banco de dados. Peça ao responsável pelo servidor que libere "
                              "o acesso.");
    case 1045:
        return QStringLiteral("O servidor de banco de dados recusou o usuário ou a senha desta "
                              "estação. Verifique as configurações de acesso ao banco.");
    case 1049: {
        // dotted is false: the marker "database " takes the whole quoted name that follows, as in
        // "database 'x'".
        const QString schema = nameAfter(serverText, QLatin1String("database "), false);
        return (schema.isEmpty()
                    ? QStringLiteral("O banco de dados indicado não existe no servidor.")
                    : QStringLiteral("O banco de dados \"%1\" não existe no servidor.").arg(schema))
               + QStringLiteral(" Verifique o nome em banco.txt ou crie o banco com "
                                "kavelor --setup.");
    }
    default:
        return {};
    }
}

void abortSilently()
{
    throw SilentAbort();
}

bool guarded(Dialogs &dialogs, const std::function<void()> &handler)
{
    // Returns true only when the handler ran to its end without throwing.
    try {
        handler();
        return true;
    } catch (const DbError &error) {
        dialogs.showError(error.message(), error.details());
    } catch (const SilentAbort &) {
    }
    // Reached after a caught DbError or SilentAbort; exceptions of any other type are not caught
    // and pass on to the caller.
    return false;
}

} // namespace kav
