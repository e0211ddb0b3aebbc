/*
 * Drives the employee registry screen TfrmCadFunc against a database reseeded for every test. init
 * stores JOAO with a birth date 3653 days back and ten more employees, one with no name and
 * several whose names hold a quote, a percent sign or an underscore, then shows the screen on its
 * Detalhes tab. Tests click, type and press function keys, then compare the listing model, the
 * form fields and the stored rows read back through stored and count. env->dialogs records every
 * message and answers questions from a queued list, env->launcher records programs started, and
 * ageText is also checked alone.
 */
#include "core/querygridmodel.h"
#include "core/sql.h"
#include "registries/frmcadfunc.h"
#include "registries/peopleregistrylogic.h"
#include "support/screendriver.h"
#include "support/testdatabase.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace kav;
using namespace kav::test;

class TestCadFunc : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> env;
    // Null once the screen is deleted, which functionKeysDriveTheToolbar waits for after Esc
    // closes it.
    QPointer<TfrmCadFunc> screen;
    qint64 joao = 0;  // the first row: the details open on it

    // Reads one column of the row named nome; the column name is pasted into the SQL and the name
    // is bound. The tests read a null result as no such row, as after a deletion.
    QVariant stored(const QString &nome, const QString &column)
    {
        return Sql(*env->conexao).scalar(
            QStringLiteral("select %1 from cadfunc where nome=?").arg(column), {nome});
    }
    // All eleven seeded rows, the unnamed one included, which the listing never shows.
    int count() { return Sql(*env->conexao).scalar("select count(*) from cadfunc").toInt(); }
    QStringList listedNames()
    {
        QStringList names;
        for (int r = 0; r < screen->qryFunc->rowCount(); ++r)
            names << screen->qryFunc->value(r, "nome").toString();
        return names;
    }
    // twice double-clicks the row; otherwise a single click on the centre of its column 1 cell,
    // Nome by the header titles, selects it without opening it.
    void clickRow(const QString &nome, bool twice)
    {
        // A negative row means the name is not in the current listing, and the helper stops there.
        const int row = screen->qryFunc->findRow("nome", nome);
        QVERIFY(row >= 0);
        if (twice) {
            doubleClickRow(screen->DBGrid1, row);
            return;
        }
        const QRect cell = screen->DBGrid1->visualRect(screen->qryFunc->index(row, 1));
        QTest::mouseClick(screen->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        const Sql sql(*env->conexao);
        // 3653 days over 365.25 is 10.001, just past ten years, so the age label shows 10.
        const QDate tenYearsAgo = QDate::currentDate().addDays(-3653);  // 10.001 years
        // JOAO is the only seeded employee with a birth date.
        joao = sql.insert("insert into cadfunc (nome, ativo, dtnascimento) values ('JOAO', 'S', ?)",
                          {tenYearsAgo});
        // The unnamed row is stored but never listed; the quote, percent and underscore names
        // check that the search text is matched literally.
        sql.exec("insert into cadfunc (nome, ativo) values ('JOSE', 'N'), ('MARIA JOANA', 'S'),"
                 "('ANTONIO', 'S'), ('JOANA', 'S'), (null, 'S'), ('D''AVILA', 'S'),"
                 "('100% SILVA', 'S'), ('1000 SOUZA', 'S'), ('A_B', 'S'), ('AXB', 'S')");
        screen = new TfrmCadFunc(env->context());
        screen->resize(1500, 850);
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen));
    }
    void cleanup()
    {
        delete screen.data();
        env.reset();
    }

    void opensWithEveryNamedEmployeeByName()
    {
        QCOMPARE(screen->windowTitle(), QStringLiteral("Cadastro de Representantes"));
        QCOMPARE(screen->rgTipo->checkedButton()->text(), QStringLiteral("Todos"));
        // Listed by name in ascending order, digits before letters, with the unnamed row left out.
        QCOMPARE(listedNames(), (QStringList{"100% SILVA", "1000 SOUZA", "A_B", "ANTONIO", "AXB",
                                             "D'AVILA", "JOANA", "JOAO", "JOSE", "MARIA JOANA"}));
        QStringList titles;
        for (int c = 0; c < 15; ++c)
            titles << screen->qryFunc->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(titles, (QStringList{"Código", "Nome", "Tel. Pessoal 1", "Tel. Pessoal 2",
                                      "Tel. Pessoal 3", "Tel. Rota 1", "Tel. Rota 2", "Endereço",
                                      "Bairro", "Cidade", "CNH", "CEP", "CPF", "RG", "ctps"}));
        // The model holds 28 columns, of which the first 15 headers are checked.
        QCOMPARE(screen->qryFunc->columnCount(), 28);
        // The screen opens on Detalhes with JOAO read-only until Alterar or Novo is clicked.
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        QCOMPARE(screen->edtNome->text(), QStringLiteral("JOAO"));
        QVERIFY(!screen->edtNome->isEnabled());
        QVERIFY(screen->btnNovo->isEnabled() && !screen->btnSalvar->isEnabled());
    }

    void searchListsNamesBeginningWithTheText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("listed");
        // rgTipo's button ids are these Tipo constants, so each row picks its radio button by
        // status.
        const int ativo = TfrmCadFunc::TipoAtivo;
        const int inativo = TfrmCadFunc::TipoInativo;
        const int todos = TfrmCadFunc::TipoTodos;
        // Lower-case text matches upper-case names, and only names beginning with it: MARIA JOANA
        // contains JO but is left out.
        QTest::newRow("JO active: not MARIA JOANA") << "jo" << ativo << QStringList{"JOANA", "JOAO"};
        QTest::newRow("JO inactive") << "JO" << inativo << QStringList{"JOSE"};
        QTest::newRow("JO any") << "JO" << todos << QStringList{"JOANA", "JOAO", "JOSE"};
        QTest::newRow("quote") << "D'A" << todos << QStringList{"D'AVILA"};
        // % and _ would be wildcards in a LIKE pattern; here 100% matches 100% SILVA but not 1000
        // SOUZA, and A_ matches A_B but not AXB.
        QTest::newRow("percent is literal") << "100%" << todos << QStringList{"100% SILVA"};
        QTest::newRow("underscore is literal") << "A_" << todos << QStringList{"A_B"};
        QTest::newRow("nothing") << "Z" << todos << QStringList{};
    }
    void searchListsNamesBeginningWithTheText()
    {
        QFETCH(QString, typed);
        QFETCH(int, tipo);
        QFETCH(QStringList, listed);
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        screen->rgTipo->button(tipo)->click();
        QTest::keyClicks(screen->edtBusca, typed);
        QCOMPARE(listedNames(), listed);
        // Searching never changes the stored rows.
        QCOMPARE(count(), 11);
    }

    // Only a change of the text runs the search again.
    void changingTipoAloneKeepsTheList()
    {
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        QTest::keyClicks(screen->edtBusca, QStringLiteral("JO"));
        // Switching to inactive leaves the three JO names of every status on screen; the next key,
        // making JOS, runs the search again.
        screen->rgTipo->button(TfrmCadFunc::TipoInativo)->click();
        QCOMPARE(listedNames(), (QStringList{"JOANA", "JOAO", "JOSE"}));
        QTest::keyClick(screen->edtBusca, Qt::Key_S);
        QCOMPARE(listedNames(), (QStringList{"JOSE"}));
    }

    void ageCountsDaysOver365_25_data()
    {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("age");
        // Age is whole days divided by 365.25, cut down: 30 calendar years with 7 leap days are
        // 10957 days, 29.998, so 29 on the birthday itself, while 10958 days give 30.0007.
        QTest::newRow("on the 30th birthday, 10957 days") << QDate(1993, 1, 10) << QDate(2023, 1, 10) << "29";
        QTest::newRow("a day later, 10958 days") << QDate(1993, 1, 10) << QDate(2023, 1, 11) << "30";
        // This span holds 8 leap days, 10958 days, so the birthday already reads 30.
        QTest::newRow("15/06/1994 to 15/06/2024") << QDate(1994, 6, 15) << QDate(2024, 6, 15) << "30";
        // One day short of ten years is 3651 days, 9.996, so 9.
        QTest::newRow("9.996 years") << QDate(2000, 3, 15) << QDate(2010, 3, 14) << "9";
        // An invalid birth date gives empty text.
        QTest::newRow("no birth date") << QDate() << QDate(2024, 1, 1) << "";
    }
    void ageCountsDaysOver365_25()
    {
        QFETCH(QDate, birth);
        QFETCH(QDate, today);
        QFETCH(QString, age);
        QCOMPARE(ageText(birth, today), age);
    }

    void ageFollowsTheBirthDateWithoutErrorsForNone()
    {
        QCOMPARE(screen->lblIdade->text(), QStringLiteral("10"));
        // An employee without a birth date shows no age and no error.
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        clickRow("ANTONIO", true);
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        QCOMPARE(screen->edtNome->text(), QStringLiteral("ANTONIO"));
        QCOMPARE(screen->lblIdade->text(), QString());
        QVERIFY(env->dialogs.messages.isEmpty());

        screen->btnAlterar->click();
        // Forty calendar years span 14609 or 14610 days against 40 × 365.25 = 14610, so two extra
        // days keep the result at 40 whatever the leap years.
        const QDate birth = QDate::currentDate().addYears(-40).addDays(-2);
        typeInto(screen->edtDtNascimento, birth.toString("ddMMyyyy"));
        // Tab leaves the field, which is when the age label is updated.
        QTest::keyClick(screen->edtDtNascimento, Qt::Key_Tab);
        QCOMPARE(screen->lblIdade->text(), QStringLiteral("40"));
        QVERIFY(env->dialogs.messages.isEmpty());
        screen->btnSalvar->click();
        QCOMPARE(stored("ANTONIO", "dtnascimento").toDate(), birth);
    }

    // A date that does not exist is reported on leaving the field and is never saved as empty.
    void impossibleBirthDateIsRefused()
    {
        screen->btnAlterar->click();
        // Typed without separators; 31 February does not exist.
        typeInto(screen->edtDtNascimento, QStringLiteral("31022000"));
        QTest::keyClick(screen->edtDtNascimento, Qt::Key_Tab);
        QCOMPARE(screen->lblIdade->text(), QString());
        QCOMPARE(env->dialogs.messages.size(), 1);
        QCOMPARE(env->dialogs.messages[0].title, QStringLiteral("Atenção"));
        QCOMPARE(env->dialogs.messages[0].text,
                 QStringLiteral("A data digitada em \"Data Nascimento\" não é válida: 31/02/2000"));
        screen->btnSalvar->click();
        // Salvar reports it again as a second message and writes nothing: JOAO's stored birth date
        // is still valid and the form stays in editing.
        QCOMPARE(env->dialogs.messages.size(), 2);
        QVERIFY(stored("JOAO", "dtnascimento").toDate().isValid());
        QVERIFY(screen->btnSalvar->isEnabled());
        QVERIFY(screen->edtNome->isEnabled());
    }

    void newEmployeeStoresEveryKindOfField()
    {
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        screen->btnNovo->click();
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        QVERIFY(screen->edtNome->isEnabled());
        // Sair is off while a new row is being typed.
        QVERIFY(!screen->btnSair->isEnabled());
        typeInto(screen->edtNome, QStringLiteral("carla dias"));
        typeInto(screen->edtApelido, QStringLiteral("carlinha"));
        typeInto(screen->edtEmail, QStringLiteral("Carla@Exemplo.COM"));
        // Digits only; the stored values carry the CEP, CPF and phone masks checked below.
        typeInto(screen->edtCep, QStringLiteral("12345678"));
        typeInto(screen->edtCpf, QStringLiteral("12345678901"));
        typeInto(screen->edtTel1, QStringLiteral("1123456789"));
        typeInto(screen->edtDtAdmissao, QStringLiteral("01022020"));
        // Brazilian format, dot for thousands and comma for decimals, stored as 1234.56.
        typeInto(screen->edtPremio, QStringLiteral("1.234,56"));
        typeInto(screen->edtNumDependente, QStringLiteral("3"));
        screen->mmoObs->setFocus();
        QTest::keyClicks(screen->mmoObs, QStringLiteral("sem restricoes"));
        screen->rgAtivo->button(TfrmCadFunc::Nao)->click();
        screen->rgComissionado->button(TfrmCadFunc::Sim)->click();
        screen->rgMotorista->button(TfrmCadFunc::Sim)->click();
        // Button 1 of rgSexo is stored as F and button 1 of rgTipoVendedor as E.
        screen->rgSexo->button(1)->click();
        screen->rgTipoVendedor->button(1)->click();
        // Button 12 stores 12.0, so this group's button id is the percentage itself.
        screen->rgPercComiss->button(12)->click();
        screen->dtVencimentoCnh->setDate(QDate(2027, 5, 31));
        screen->btnSalvar->click();
        QVERIFY(env->dialogs.messages.isEmpty());

        const auto row = Sql(*env->conexao).firstRow("select * from cadfunc where nome='CARLA DIAS'");
        QVERIFY(row);
        // Text fields are stored upper-cased, except the e-mail, lower-cased, and the observation,
        // kept as typed.
        QCOMPARE(row->value("Apelido").toString(), QStringLiteral("CARLINHA"));
        QCOMPARE(row->value("Email").toString(), QStringLiteral("carla@exemplo.com"));
        QCOMPARE(row->value("cep").toString(), QStringLiteral("12.345-678"));
        QCOMPARE(row->value("cpf").toString(), QStringLiteral("123.456.789-01"));
        QCOMPARE(row->value("tel1").toString(), QStringLiteral("(11)2345-6789"));
        // Untouched fields stay NULL, not empty text.
        QVERIFY(row->value("tel2").isNull());
        QCOMPARE(row->value("dtadmissao").toDate(), QDate(2020, 2, 1));
        QVERIFY(row->value("dtnascimento").isNull());
        QCOMPARE(row->value("Premio").toDouble(), 1234.56);
        QCOMPARE(row->value("NumDependente").toInt(), 3);
        QCOMPARE(row->value("obs").toString(), QStringLiteral("sem restricoes"));
        QCOMPARE(row->value("ativo").toString(), QStringLiteral("N"));
        QCOMPARE(row->value("recebecomissao").toString(), QStringLiteral("S"));
        QCOMPARE(row->value("Motorista").toString(), QStringLiteral("S"));
        QCOMPARE(row->value("sexo").toString(), QStringLiteral("F"));
        QCOMPARE(row->value("tipovendedor").toString(), QStringLiteral("E"));
        QCOMPARE(row->value("perccomiss").toDouble(), 12.0);
        QCOMPARE(row->value("dtvencimentocnh").toDate(), QDate(2027, 5, 31));
        // dtcadastro is set to the day of the save.
        QCOMPARE(row->value("dtcadastro").toDate(), QDate::currentDate());

        // The row just saved shows again, read back from the table.
        QVERIFY(!screen->edtNome->isEnabled());
        QCOMPARE(screen->lblCodigo->text(), row->value("codfunc").toString());
        // Read back, the dependants count shows with two digits.
        QCOMPARE(screen->edtNumDependente->text(), QStringLiteral("03"));
        QCOMPARE(screen->edtPremio->text(), QStringLiteral("1.234,56"));
        QVERIFY(screen->rgPercComiss->button(12)->isChecked());
        QCOMPARE(screen->lblIdade->text(), QString());
        // The list is not run again by a save.
        QVERIFY(!listedNames().contains("CARLA DIAS"));
    }

    void premioThatIsNotANumberStopsTheSave()
    {
        // Alterar on Detalhes edits JOAO, the row shown.
        screen->btnAlterar->click();
        typeInto(screen->edtNome, QStringLiteral("JOAO PEDRO"));
        typeInto(screen->edtPremio, QStringLiteral("dez"));
        screen->btnSalvar->click();
        QCOMPARE(env->dialogs.messages.size(), 1);
        QCOMPARE(env->dialogs.messages[0].title, QStringLiteral("Atenção"));
        QCOMPARE(env->dialogs.messages[0].text,
                 QStringLiteral("O valor digitado em \"Prêmio\" não é um número: dez"));
        // JOAO is still stored under the old name, so the rename in the same save was not written
        // either.
        QCOMPARE(stored("JOAO", "codfunc").toLongLong(), joao);
        QVERIFY(screen->btnSalvar->isEnabled() && screen->edtNome->isEnabled());
        // Once Prêmio parses, the same edit saves, the new name included.
        typeInto(screen->edtPremio, QStringLiteral("10,5"));
        screen->btnSalvar->click();
        QCOMPARE(stored("JOAO PEDRO", "Premio").toDouble(), 10.5);
    }

    void editarFromTheListEditsTheSelectedRow()
    {
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        // A single click selects JOSE without leaving the list; Alterar from the list then edits
        // the selected row.
        clickRow("JOSE", false);
        screen->btnAlterar->click();
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        QCOMPARE(screen->edtNome->text(), QStringLiteral("JOSE"));
        typeInto(screen->edtFuncao, QStringLiteral("motorista"));
        screen->btnSalvar->click();
        QCOMPARE(stored("JOSE", "funcao").toString(), QStringLiteral("MOTORISTA"));
    }

    // Every search refills the list; without a click, Editar edits the first employee listed,
    // the one the grid shows as current, never the one "Detalhes" happens to hold.
    void editarFromTheListWithoutAClickEditsTheFirstListed_data()
    {
        QTest::addColumn<QString>("clickedBefore");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("first");
        // With nothing typed, the first listed row, 100% SILVA, is the current one.
        QTest::newRow("as the screen opened") << "" << "" << "100% SILVA";
        QTest::newRow("after a search") << "" << "JO" << "JOANA";
        // A row clicked before the search is not the one edited after it.
        QTest::newRow("a click, then a search") << "MARIA JOANA" << "JO" << "JOANA";
        QTest::newRow("a search narrowed to one") << "MARIA JOANA" << "JOS" << "JOSE";
    }
    void editarFromTheListWithoutAClickEditsTheFirstListed()
    {
        QFETCH(QString, clickedBefore);
        QFETCH(QString, typed);
        QFETCH(QString, first);
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        if (!clickedBefore.isEmpty())
            clickRow(clickedBefore, false);
        // The focus must be in edtBusca for the typed keys to run the search.
        screen->edtBusca->setFocus();
        QTest::keyClicks(screen->edtBusca, typed);
        QCOMPARE(listedNames().value(0), first);
        // After any search exactly row 0 is selected, whatever was clicked before.
        const QModelIndexList selected = screen->DBGrid1->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), 0);
        // F2 is Alterar, pressed here from the search field.
        QTest::keyClick(screen->edtBusca, Qt::Key_F2);
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        QCOMPARE(screen->edtNome->text(), first);
        typeInto(screen->edtFuncao, QStringLiteral("conferente"));
        // F5 is Salvar.
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(env->dialogs.messages.isEmpty());
        QCOMPARE(stored(first, "funcao").toString(), QStringLiteral("CONFERENTE"));
        // No other employee got a function, so only the first listed row was edited.
        const QVariant none = Sql(*env->conexao).scalar(
            "select count(*) from cadfunc where funcao is not null and nome<>?", {first});
        QCOMPARE(none.toInt(), 0);
    }

    void editarWithAnEmptyListEditsNobody()
    {
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        screen->edtBusca->setFocus();
        // Z matches no name.
        QTest::keyClicks(screen->edtBusca, QStringLiteral("Z"));
        QCOMPARE(listedNames(), QStringList{});
        QTest::keyClick(screen->edtBusca, Qt::Key_F2);
        QCOMPARE(env->dialogs.messages.size(), 1);
        QCOMPARE(env->dialogs.messages[0].title, QStringLiteral("Atenção"));
        QCOMPARE(env->dialogs.messages[0].text,
                 QStringLiteral("Não há funcionário na lista para editar."));
        // After the warning the screen stays browsing on the listing tab with no row in edit.
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabListagem);
        QVERIFY(!screen->edtNome->isEnabled());
        QVERIFY(screen->btnNovo->isEnabled() && screen->btnAlterar->isEnabled());
        QVERIFY(!screen->btnSalvar->isEnabled() && !screen->btnCancelar->isEnabled());
        QVERIFY(!screen->table().isEditing());
        // Once the list has rows again, Editar works.
        QTest::keyClick(screen->edtBusca, Qt::Key_Backspace);
        QTest::keyClick(screen->edtBusca, Qt::Key_F2);
        QCOMPARE(env->dialogs.messages.size(), 1);
        QCOMPARE(screen->edtNome->text(), QStringLiteral("100% SILVA"));
        QVERIFY(screen->table().isEditing());
    }

    void editarFromTheDetailsEditsTheShownRow()
    {
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        clickRow("JOSE", false);
        screen->pgcPrincipal->setCurrentWidget(screen->tabDetalhes);
        // Clicking in the list does not change what Detalhes shows: it still holds JOAO.
        QCOMPARE(screen->edtNome->text(), QStringLiteral("JOAO"));
        screen->btnAlterar->click();
        QCOMPARE(screen->edtNome->text(), QStringLiteral("JOAO"));
        typeInto(screen->edtFuncao, QStringLiteral("vendedor"));
        screen->btnSalvar->click();
        QCOMPARE(stored("JOAO", "funcao").toString(), QStringLiteral("VENDEDOR"));
        // JOSE, selected in the list, stays untouched.
        QVERIFY(stored("JOSE", "funcao").isNull());
    }

    void doubleClickWhileEditingKeepsTheRow()
    {
        screen->btnAlterar->click();
        typeInto(screen->edtFuncao, QStringLiteral("gerente"));
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        // While editing, a double click in the list neither loads JOSE nor drops JOAO's unsaved
        // change, which is saved next.
        clickRow("JOSE", true);
        QCOMPARE(screen->edtNome->text(), QStringLiteral("JOAO"));
        screen->btnSalvar->click();
        QCOMPARE(stored("JOAO", "funcao").toString(), QStringLiteral("GERENTE"));
    }

    void excluirAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("No keeps the row and the editing") << int(Dialogs::No) << false;
        QTest::newRow("Yes deletes") << int(Dialogs::Yes) << true;
    }
    void excluirAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        screen->btnAlterar->click();
        // The single queued answer is what the deletion question receives.
        env->dialogs.answers = {Dialogs::Button(answer)};
        screen->btnExcluir->click();
        QCOMPARE(env->dialogs.messages.size(), 1);
        const RecordedMessage &question = env->dialogs.messages[0];
        QCOMPARE(question.title, QStringLiteral("Excluir funcionário?"));
        QCOMPARE(question.text, QStringLiteral("Deseja realmente excluir este funcionário?"));
        // Yes and No are offered with No as the default.
        QCOMPARE(question.icon, Dialogs::Icon::Question);
        QCOMPARE(question.buttons, Dialogs::Yes | Dialogs::No);
        QCOMPARE(question.defaultButton, Dialogs::No);
        // No leaves JOAO stored and in edit; Yes deletes it, drops it from the list and returns to
        // browsing with Novo on.
        QCOMPARE(stored("JOAO", "codfunc").isNull(), deleted);
        QCOMPARE(listedNames().contains("JOAO"), !deleted);
        QCOMPARE(screen->btnSalvar->isEnabled(), !deleted);
        QCOMPARE(screen->btnNovo->isEnabled(), deleted);
        QCOMPARE(screen->edtNome->isEnabled(), !deleted);
    }

    void functionKeysDriveTheToolbar()
    {
        // kcalc is listed as installed in the launcher so F3 has a calculator to start.
        env->launcher.installed = {QStringLiteral("kcalc")};
        // F1 is Novo: an empty, editable form.
        QTest::keyClick(screen, Qt::Key_F1);
        QVERIFY(screen->edtNome->isEnabled());
        QCOMPARE(screen->edtNome->text(), QString());
        // Esc is not offered while a row is being typed.
        QTest::keyClick(screen, Qt::Key_Escape);
        QVERIFY(screen);
        // F4 is Cancelar; the new row is dropped, so there are still 11.
        QTest::keyClick(screen, Qt::Key_F4);
        QVERIFY(!screen->edtNome->isEnabled());
        QCOMPARE(count(), 11);
        // F2 then F5 edit and save JOAO, the row shown.
        QTest::keyClick(screen, Qt::Key_F2);
        typeInto(screen->edtCidade, QStringLiteral("campinas"));
        QTest::keyClick(screen, Qt::Key_F5);
        QCOMPARE(stored("JOAO", "cidade").toString(), QStringLiteral("CAMPINAS"));
        // F3 while browsing: the calculator only.
        QTest::keyClick(screen, Qt::Key_F3);
        QCOMPARE(env->launcher.started.size(), 1);
        QVERIFY(env->dialogs.messages.isEmpty());
        // F3 while editing: the calculator, then the deletion question.
        QTest::keyClick(screen, Qt::Key_F2);
        QTest::keyClick(screen, Qt::Key_F3);
        QCOMPARE(env->launcher.started.size(), 2);
        QCOMPARE(env->dialogs.texts(), QStringList{"Deseja realmente excluir este funcionário?"});
        // F4 ends the editing so Esc now closes the screen; QTRY_VERIFY polls until the guarded
        // pointer is null, since the deletion can come after the key event returns.
        QTest::keyClick(screen, Qt::Key_F4);
        QTest::keyClick(screen, Qt::Key_Escape);
        QTRY_VERIFY(!screen);
    }

    void enterMovesLikeTab()
    {
        screen->btnAlterar->click();
        screen->edtNome->setFocus();
        // Return moves the focus to the next field as Tab does; from Apelido the next stop is
        // Endereço.
        QTest::keyClick(screen->edtNome, Qt::Key_Return);
        QVERIFY(screen->edtApelido->hasFocus());
        QTest::keyClick(screen->edtApelido, Qt::Key_Tab);
        QVERIFY(screen->edtEndereco->hasFocus());
    }
};

QTEST_MAIN(TestCadFunc)
#include "tst_cadfunc.moc"
