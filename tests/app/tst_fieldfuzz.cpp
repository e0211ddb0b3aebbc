// Every text field of every registry and of the kit screen, fed what users paste: characters
// that mean something to SQL, very long texts and characters outside the basic plane. Whatever
// the field shows after the paste is stored exactly, or Salvar refuses it with a sentence the
// user can read; no other row of the table moves.

#include "app/fieldbinder.h"
#include "app/screencatalog.h"
#include "core/livetable.h"
#include "core/sql.h"
#include "db/demodata.h"
#include "support/testdatabase.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QtTest>

#include <functional>

using namespace kav;
using namespace kav::test;

namespace {

// What the column holds, read apart from the program's own reading.
struct ColumnFacts
{
    // character_maximum_length from information_schema, or 0 when no such column is found.
    qint64 length = 0;
};

struct FuzzCase
{
    const char *name;
    // The text pasted, given the column's declared length.
    std::function<QString(qint64 columnLength)> text;
};

// Built once. Each text gets the column's declared length: "longer than the column" on a
// varchar(40) pastes 45 letters. The emoji is one character but two UTF-16 units.
const QList<FuzzCase> &fuzzCases()
{
    static const QList<FuzzCase> cases = {
        {"quote", [](qint64) { return QStringLiteral("'"); }},
        {"percent", [](qint64) { return QStringLiteral("%"); }},
        {"underscore", [](qint64) { return QStringLiteral("_"); }},
        {"backslash", [](qint64) { return QStringLiteral("\\"); }},
        {"10,000 characters", [](qint64) { return QString(10000, u'a'); }},
        {"longer than the column", [](qint64 length) { return QString(length + 5, u'b'); }},
        {"emoji", [](qint64) { return QString::fromUcs4(U"\U0001F600"); }},
    };
    return cases;
}

// Server phrases that must never reach the user as the whole explanation.
const QStringList englishServerPhrases = {
    "Data too long", "Incorrect string value", "Incorrect", "for column", "Duplicate entry",
    "syntax", "Lock wait", "gone away", "Deadlock", "Access denied", "Unknown", "truncated",
};

// Finds a push button by object name; the result is null when there is none.
QPushButton *button(QWidget *screen, const char *name)
{
    return screen->findChild<QPushButton *>(QLatin1String(name));
}

// Reads the text of a line edit, otherwise of a plain text edit.
QString typedText(const QWidget *field)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->text();
    return qobject_cast<const QPlainTextEdit *>(field)->toPlainText();
}

// As a user pastes: over the whole content, through the field's own limits.
void paste(QWidget *field, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        edit->selectAll();
        edit->insert(text);
        return;
    }
    auto *memo = qobject_cast<QPlainTextEdit *>(field);
    memo->selectAll();
    memo->insertPlainText(text);
}

} // namespace

class TestFieldFuzz : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> env;
    // Makes each narrowed schema name unique: _narrow1, _narrow2 and so on.
    int narrowed = 0;
    // The screen under test, closed after each case whatever failed.
    QPointer<QWidget> screen;
    // The environment of a case on narrowed columns; it outlives the screen.
    std::unique_ptr<TestEnvironment> narrowEnv;

    // Limited to the current database; 0 for an unknown column, which the caller's length > 0
    // check reports.
    ColumnFacts facts(const QString &table, const QString &column)
    {
        const auto row = Sql(*env->conexao).firstRow(
            "select character_maximum_length from information_schema.columns "
            "where table_schema = database() and table_name = ? and column_name = ?",
            {table, column});
        return {row ? row->value(0).toLongLong() : 0};
    }

    // Every row but the edited one, in key order.
    QByteArray otherRows(const LiveTable &table, const QVariant &key)
    {
        // Each value is followed by a NUL byte, so "a","b" hashes differently from "ab","", and
        // NULL gets its own marker rather than an empty string.
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QSqlQuery rows = Sql(*env->conexao).exec(
            QStringLiteral("select * from %1 where %2 <> ? order by %2")
                .arg(table.table(), table.keyColumn()),
            {key});
        while (rows.next()) {
            const QSqlRecord record = rows.record();
            for (int i = 0; i < record.count(); ++i) {
                const QVariant value = record.value(i);
                hash.addData(value.isNull() ? QByteArray("\x01NULL") : value.toString().toUtf8());
                hash.addData(QByteArray(1, '\0'));
            }
        }
        return hash.result();
    }

    QVariant storedValue(const LiveTable &table, const QString &column, const QVariant &key)
    {
        // The key is bound as a parameter; the table and column names are inserted as text.
        return Sql(*env->conexao).scalar(
            QStringLiteral("select %1 from %2 where %3 = ?")
                .arg(column, table.table(), table.keyColumn()),
            {key});
    }

private slots:
    // Runs once: an administrator and the demo rows on a schema of their own, shared by every
    // registry case.
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        // A schema apart from the one each further environment starts on, so the demo rows
        // stay for every screen.
        freshSchema(*env->conexao, testSchemaName() + "_fuzz");
        env->signInAdministrator();
        loadDemoData(*env->conexao);
    }
    void cleanupTestCase() { env.reset(); }
    void init()
    {
        // env is null if initTestCase failed before creating it.
        if (env)
            env->dialogs.clear();
    }
    void cleanup()
    {
        // The screen goes first, because a narrowed case built it from narrowEnv's context.
        delete screen.data();
        narrowEnv.reset();
    }

    // A firm's own database may hold narrower columns than the ones this program creates; on a
    // lenient server (no strict mode) the server would cut what does not fit without a word.
    void fieldsFollowTheirColumnsOnALenientServer_data()
    {
        // A row gives the column definition, the field's object name, the pasted text, the text
        // the field should show, and the expected refusal; an empty refusal means the save must
        // succeed.
        QTest::addColumn<QString>("columnDefinition");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("refusal");

        const QString emoji = QString::fromUcs4(U"\U0001F600");
        // varchar(12) cuts the 21-character route name to its first 12 characters, "ROTA DO LITO",
        // inside the field.
        QTest::newRow("narrower varchar cuts in the field")
            << "Descricao varchar(12)" << "edtDescricao" << "ROTA DO LITORAL NORTE"
            << "ROTA DO LITO" << QString();
        // The tinytext column takes 85 of the 200 pasted characters.
        QTest::newRow("text type counted in bytes")
            << "Descricao tinytext" << "edtDescricao" << QString(200, QChar(0xE7))
            << QString(85, QChar(0xE7)) << QString();
        // A 300-wide column does not widen the field: 150 pasted, 100 shown.
        QTest::newRow("wider column keeps the screen's own length")
            << "Descricao varchar(300)" << "edtDescricao" << QString(150, u'x')
            << QString(100, u'x') << QString();
        // A memo keeps everything pasted, and Salvar refuses with a sentence naming the field and
        // the limit.
        QTest::newRow("memo too long is refused, never cut")
            << "obs varchar(10)" << "mmoObs" << "SEGUNDAS E SEXTAS" << "SEGUNDAS E SEXTAS"
            << "O campo Observação aceita no máximo 10 caracteres.";
        // Ten emoji are 20 UTF-16 units but ten characters, so they fit varchar(10).
        QTest::newRow("memo counts characters, not UTF-16 units")
            << "obs varchar(10)" << "mmoObs" << emoji.repeated(10) << emoji.repeated(10)
            << QString();
        // 128 characters fit under the 255 shown in the message as characters, yet saving is
        // refused with a note that accented letters take more than one.
        QTest::newRow("memo of a text type counts bytes")
            << "obs tinytext" << "mmoObs" << QString(128, QChar(0xE7)) << QString(128, QChar(0xE7))
            << "O campo Observação aceita no máximo 255 caracteres. Letras acentuadas e "
               "símbolos ocupam mais de um.";
    }
    void fieldsFollowTheirColumnsOnALenientServer()
    {
        QFETCH(QString, columnDefinition);
        QFETCH(QString, fieldName);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);

        // A schema of its own: what a column holds is read once per schema.
        narrowEnv = std::make_unique<TestEnvironment>();
        TestEnvironment &local = *narrowEnv;
        freshSchema(*local.conexao, testSchemaName() + "_narrow" + QString::number(++narrowed));
        const Sql sql(*local.conexao);
        // An empty sql_mode turns off strict mode, so the server would truncate silently and only
        // the screen's own limits stand between the user and a cut value.
        sql.exec("set session sql_mode = ''");
        // A text type takes no index without a prefix length.
        sql.exec("alter table cadrotavenda drop index ix_cadrotavenda_descricao");
        sql.exec("alter table cadrotavenda modify " + columnDefinition);
        // route is the key of the row the screen will edit.
        const qint64 route = sql.insert(
            "insert into cadrotavenda (Descricao, obs) values ('ROTA', 'OBS')");

        screen = screenKind("TfrmCadRotas")->create(local.context());
        // Without delete-on-close, the screen stays alive for the checks until cleanup deletes it.
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen));
        // Drops any message from opening, so only the save's messages are compared.
        local.dialogs.clear();
        button(screen.data(), "btnAlterar")->click();
        auto *field = screen->findChild<QWidget *>(fieldName);
        QVERIFY(field);
        paste(field, pasted);
        QCOMPARE(typedText(field), shown);
        button(screen.data(), "btnSalvar")->click();

        // The first word of the definition is the column, e.g. "obs varchar(10)" gives obs.
        const QString column = columnDefinition.section(u' ', 0, 0);
        const QString stored = sql.scalar("select " + column
                                              + " from cadrotavenda where CodRotaVenda = ?",
                                          {route})
                                   .toString();
        if (refusal.isEmpty()) {
            QCOMPARE(local.dialogs.texts(), QStringList());
            QCOMPARE(stored, shown);
        } else {
            QCOMPARE(local.dialogs.texts(), QStringList{refusal});
            // Salvar still enabled means the screen is still editing after the refusal; cancelling
            // leaves edit mode so cleanup closes a browsing screen.
            QVERIFY(button(screen.data(), "btnSalvar")->isEnabled());
            QCOMPARE(typedText(field), shown);
            QCOMPARE(stored, QStringLiteral("OBS"));
            button(screen.data(), "btnCancelar")->click();
        }
    }

    void everyTextFieldStoresWhatItShowsOrSaysWhy_data()
    {
        QTest::addColumn<QString>("className");
        for (const char *name :
             {"TfrmCadClientes", "TfrmCadProdutos", "TfrmCadFunc", "TfrmCadRotas",
              "TfrmCadVeiculos", "TfrmCadUsuario", "TfrmCadBancos", "TfrmCadFornecedor",
              "TfrmPromocoes", "TfrmCadastroEmpresa", "TfrmMotaKits"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyTextFieldStoresWhatItShowsOrSaysWhy()
    {
        QFETCH(QString, className);
        // Null for an unknown class name, reported with that name.
        const ScreenKind *kind = screenKind(className);
        QVERIFY2(kind, qPrintable(className));
        screen = kind->create(env->context());
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        screen->resize(1400, 850);
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen));
        QVERIFY2(env->dialogs.messages.isEmpty(), qPrintable(env->dialogs.texts().join('\n')));

        QPushButton *editar = button(screen, "btnAlterar");
        QPushButton *salvar = button(screen, "btnSalvar");
        QPushButton *cancelar = button(screen, "btnCancelar");
        QVERIFY(editar && salvar && cancelar);

        const QList<FieldBinder *> binders = screen->findChildren<FieldBinder *>();
        QVERIFY(!binders.isEmpty());
        // Asks each binder on the screen for the text column of a field; an empty column means
        // that binder does not bind it.
        auto bindingOf = [&](QWidget *field) -> std::pair<FieldBinder *, QString> {
            for (FieldBinder *binder : binders) {
                const QString column = binder->textColumnOf(field);
                if (!column.isEmpty())
                    return {binder, column};
            }
            return {nullptr, {}};
        };

        // Fields are gathered while editing, because their enabled state is only meaningful then,
        // and only editable, enabled, bound ones are kept.
        editar->click();
        QVERIFY2(salvar->isEnabled(), qPrintable(env->dialogs.texts().join('\n')));
        QList<QWidget *> fields;
        for (QWidget *field : screen->findChildren<QWidget *>()) {
            auto *edit = qobject_cast<QLineEdit *>(field);
            auto *memo = qobject_cast<QPlainTextEdit *>(field);
            if ((edit && !edit->isReadOnly()) || (memo && !memo->isReadOnly())) {
                if (field->isEnabled() && bindingOf(field).first)
                    fields << field;
            }
        }
        cancelar->click();
        QVERIFY2(!fields.isEmpty(), "no text field to try");

        // Counts cases that were stored, so a screen that refuses everything still fails at the
        // end.
        int saved = 0;
        for (QWidget *field : std::as_const(fields)) {
            const auto [binder, column] = bindingOf(field);
            const LiveTable &table = binder->table();
            // The real column length drives the "longer than the column" case and the memo refusal
            // check.
            const qint64 length = facts(table.table(), column).length;
            QVERIFY2(length > 0, qPrintable(column));
            for (const FuzzCase &fuzz : fuzzCases()) {
                const QString where = QStringLiteral("%1 (%2.%3), %4")
                                          .arg(field->objectName(), table.table(), column,
                                               QLatin1String(fuzz.name));
                env->dialogs.clear();
                editar->click();
                QVERIFY2(salvar->isEnabled(),
                         qPrintable(where + ": " + env->dialogs.texts().join('\n')));
                const QVariant key = table.key();
                QVERIFY2(!key.isNull(), qPrintable(where));
                // Snapshots taken before pasting: a hash of every other row and the edited
                // column's current value.
                const QByteArray othersBefore = otherRows(table, key);
                const QVariant before = storedValue(table, column, key);

                paste(field, fuzz.text(length));
                const QString shown = typedText(field);
                salvar->click();

                // Salvar disabled after the click means the screen went back to browsing, so the
                // save happened. It must have been silent, must store exactly what was shown, and
                // what was shown must not be empty.
                if (!salvar->isEnabled()) {
                    QVERIFY2(env->dialogs.messages.isEmpty(),
                             qPrintable(where + ": saved with " + env->dialogs.texts().join('\n')));
                    QCOMPARE(storedValue(table, column, key).toString(), shown);
                    QVERIFY2(shown.size() > 0, qPrintable(where));
                    ++saved;
                } else {
                    // Refused: a sentence in Portuguese says why, and nothing was written.
                    QVERIFY2(!env->dialogs.messages.isEmpty(),
                             qPrintable(where + ": refused without a word"));
                    const QString said = env->dialogs.messages.constLast().text;
                    for (const QString &phrase : englishServerPhrases)
                        QVERIFY2(!said.contains(phrase, Qt::CaseInsensitive),
                                 qPrintable(where + ": " + said));
                    // A refused memo must name the field by its accessible name and give the
                    // column length, as in "aceita no máximo 10 caracteres".
                    if (qobject_cast<QPlainTextEdit *>(field))
                        QVERIFY2(said.contains(field->accessibleName())
                                     && said.contains(QString::number(length)),
                                 qPrintable(where + ": " + said));
                    // Cancelling returns to browsing and must leave the stored value as it was
                    // before the paste.
                    cancelar->click();
                    QVERIFY2(!salvar->isEnabled(), qPrintable(where));
                    QCOMPARE(storedValue(table, column, key), before);
                }
                // In both outcomes every other row must hash the same as before the paste.
                QVERIFY2(otherRows(table, key) == othersBefore,
                         qPrintable(where + ": another row changed"));
            }
        }
        QVERIFY2(saved > 0, "nothing was ever saved");
    }
};

// Runs the two initTestCase-level slots once and every data row of each test between init and
// cleanup.
QTEST_MAIN(TestFieldFuzz)
#include "tst_fieldfuzz.moc"
