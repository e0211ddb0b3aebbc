/*
 * Drives the vehicle registration screen with a fresh test database for each test. init seeds
 * three employees and six vehicles, all insured from 2024-01-01 to 2024-12-31 with 1000 km. One
 * vehicle has representative 999, which matches no employee, and one has none; descriptions and
 * plates include a quote, a percent sign and an underscore. Helper methods read saved rows, list
 * what the grid model holds, open a vehicle from the grid, pick a calendar day and set both
 * insurance dates. Tests cover search filtering, the insurance-period check on save, on a calendar
 * pick and on leaving the date box, the pure checkInsurancePeriod function, saved fields,
 * representatives, mileage parsing, deletion and the function keys.
 */
#include "core/querygridmodel.h"
#include "core/sql.h"
#include "registries/frmcadveiculos.h"
#include "registries/peopleregistrylogic.h"
#include "support/screendriver.h"
#include "support/testdatabase.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace kav;
using namespace kav::test;

class TestCadVeiculos : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> env;
    QPointer<TfrmCadVeiculos> screen;
    // Employee keys from the inserts in init, compared later with saved codrepresentante values.
    qint64 ana = 0;
    qint64 bruno = 0;
    qint64 carlos = 0;
    // Message text expected whenever the start date lies after the end date, whether on save, on a
    // pick or on leaving the box.
    const QString startAfterEnd =
        QStringLiteral("A data de inicio é maior que a de término, por favor corriga!");

    // Looks a vehicle up by description, with the column name pasted into the SQL. A deleted
    // vehicle reads back as null.
    QVariant stored(const QString &descricao, const QString &column)
    {
        return Sql(*env->conexao).scalar(
            QStringLiteral("select %1 from cadveiculo where descricao=?").arg(column), {descricao});
    }
    // Counts every row in the table regardless of the screen's filter, so a search can be shown to
    // narrow only the list.
    int count() { return Sql(*env->conexao).scalar("select count(*) from cadveiculo").toInt(); }
    // Collects descriptions in the grid model's row order, which is the list the search has left.
    QStringList listedDescriptions()
    {
        QStringList names;
        for (int r = 0; r < screen->qryVeiculos->rowCount(); ++r)
            names << screen->qryVeiculos->value(r, "descricao").toString();
        return names;
    }
    // Opens a vehicle the way a user does, by double-clicking its grid row, and confirms that the
    // detail tab now shows it.
    void doubleClickVehicle(const QString &descricao)
    {
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        const int row = screen->qryVeiculos->findRow("descricao", descricao);
        QVERIFY(row >= 0);
        doubleClickRow(screen->DBGrid1, row);
        QCOMPARE(screen->edtDescricao->text(), descricao);
    }
    // Opens the picker's calendar and picks the day there, with the mouse or with Enter.
    void pickDay(QDateEdit *picker, const QDate &day, bool byMouse)
    {
        // Clicks 6 pixels in from the right edge, at half the height, where the popup arrow of the
        // date edit sits.
        const QPoint arrow(picker->width() - 6, picker->height() / 2);
        QTest::mouseClick(picker, Qt::LeftButton, {}, arrow);
        QCalendarWidget *calendar = picker->calendarWidget();
        // The popup opens through the event loop, so this waits for it instead of checking once.
        QTRY_VERIFY(calendar->isVisible());
        // The calendar's day grid is a QTableView child, which is found so its cells can be
        // located and clicked.
        auto *view = calendar->findChild<QTableView *>();
        QVERIFY(view);
        if (byMouse) {
            // Shows the target month before searching its cells by day number.
            calendar->setCurrentPage(day.year(), day.month());
            // Days 15 to 22 appear once on any page.
            QVERIFY(day.day() >= 15 && day.day() <= 22);
            QModelIndex cell;
            for (int r = 0; r < view->model()->rowCount(); ++r) {
                for (int c = 0; c < view->model()->columnCount(); ++c) {
                    const QModelIndex index = view->model()->index(r, c);
                    // The loop keeps the last cell whose text matches, which is why the check
                    // below limits the day to the range that appears only once.
                    if (index.data().toString() == QString::number(day.day()))
                        cell = index;
                }
            }
            QVERIFY(cell.isValid());
            const QPoint spot = view->visualRect(cell).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, spot);
        } else {
            // Moving through the calendar changes the date; Enter picks it.
            calendar->setSelectedDate(day);
            QTest::keyClick(view, Qt::Key_Return);
        }
        // A pick by either route must close the popup and leave exactly that date in the box.
        QTRY_VERIFY(!calendar->isVisible());
        QCOMPARE(picker->date(), day);
    }
    // An invalid date stands for "no date" and becomes the picker's minimum date, which the save
    // check reports as missing. The end date is set before the start date.
    void setPeriod(const QDate &start, const QDate &end)
    {
        screen->dtSeguroFim->setDate(end.isValid() ? end : screen->dtSeguroFim->minimumDate());
        screen->dtSeguroInicio->setDate(start.isValid() ? start
                                                        : screen->dtSeguroInicio->minimumDate());
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        const Sql sql(*env->conexao);
        ana = sql.insert("insert into cadfunc (nome) values ('ANA')");
        bruno = sql.insert("insert into cadfunc (nome) values ('BRUNO')");
        carlos = sql.insert("insert into cadfunc (nome) values ('CARLOS')");
        const QString insert = QStringLiteral(
            "insert into cadveiculo (descricao, placa, codrepresentante, dtseguroinicio, "
            "dtsegurofim, kilometragem) values (?, ?, ?, '2024-01-01', '2024-12-31', 1000)");
        // A null QVariant with an int type, so the bound parameter stores SQL NULL for the
        // representative.
        const QVariant none(QMetaType(QMetaType::Int));
        sql.exec(insert, {"FIAT UNO", "ABC1234", bruno});
        sql.exec(insert, {"VW GOL", "XABCY99", carlos});
        // 999 matches no employee, so the grid lists this vehicle with a null representative name.
        sql.exec(insert, {"FORD KA", "KKK0001", 999});
        // The percent sign and the underscore let the search tests show that these characters
        // match only themselves.
        sql.exec(insert, {"HONDA 100%", "H_1", none});
        sql.exec(insert, {"YAMAHA 1000", "HX12", ana});
        sql.exec(insert, {"D'AGUA", "DAG0001", ana});
        screen = new TfrmCadVeiculos(env->context());
        screen->resize(1400, 800);
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen));
    }
    void cleanup()
    {
        delete screen.data();
        env.reset();
    }

    // On opening, no search column is chosen (checkedId -1), every vehicle is listed in insertion
    // order, and the detail tab shows the first vehicle, read-only.
    void opensWithEveryVehicleListed()
    {
        QCOMPARE(screen->windowTitle(), QStringLiteral("Cadastro de Veículos"));
        QCOMPARE(screen->rgPesquisa->checkedId(), -1);
        QCOMPARE(listedDescriptions(), (QStringList{"FIAT UNO", "VW GOL", "FORD KA", "HONDA 100%",
                                                    "YAMAHA 1000", "D'AGUA"}));
        QStringList titles;
        for (int c = 0; c < screen->qryVeiculos->columnCount(); ++c)
            titles << screen->qryVeiculos->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // "Código" appears twice: once for the vehicle code and once for the representative code.
        QCOMPARE(titles, (QStringList{"Código", "Descrição", "Marca", "Modelo", "Placa", "Situação",
                                      "Combustível", "Tanque", "Ano", "Cor", "Chassi", "Código",
                                      "Representante", "kilometragem"}));
        const int ka = screen->qryVeiculos->findRow("descricao", "FORD KA");
        QCOMPARE(screen->qryVeiculos->value(ka, "codrepresentante").toInt(), 999);
        QVERIFY(screen->qryVeiculos->value(ka, "nome").isNull());
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        QVERIFY(!screen->edtDescricao->isEnabled());
        QCOMPARE(screen->edtDescricao->text(), QStringLiteral("FIAT UNO"));
        QCOMPARE(screen->cbxRepresentante->currentText(), QStringLiteral("BRUNO"));
    }

    // The text matches anywhere in the chosen column. For example, "ABC" by plate matches ABC1234
    // and XABCY99, and "RUN" by representative matches BRUNO.
    void searchFindsTheTextAnywhereInTheChosenColumn_data()
    {
        QTest::addColumn<int>("by");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        const int descricao = TfrmCadVeiculos::PorDescricao;
        const int placa = TfrmCadVeiculos::PorPlaca;
        const int representante = TfrmCadVeiculos::PorRepresentante;
        QTest::newRow("ABC by plate") << placa << "ABC" << QStringList{"FIAT UNO", "VW GOL"};
        QTest::newRow("no choice ignores the text") << -1 << "ABC"
            << QStringList{"FIAT UNO", "VW GOL", "FORD KA", "HONDA 100%", "YAMAHA 1000", "D'AGUA"};
        QTest::newRow("description, any case") << descricao << "uno" << QStringList{"FIAT UNO"};
        QTest::newRow("representative") << representante << "RUN" << QStringList{"FIAT UNO"};
        QTest::newRow("quote") << descricao << "D'A" << QStringList{"D'AGUA"};
        QTest::newRow("percent is literal") << descricao << "100%" << QStringList{"HONDA 100%"};
        QTest::newRow("underscore is literal") << placa << "H_" << QStringList{"HONDA 100%"};
        QTest::newRow("nothing") << placa << "ZZZ" << QStringList{};
    }
    void searchFindsTheTextAnywhereInTheChosenColumn()
    {
        QFETCH(int, by);
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        // -1 means no search option is clicked; the text is then typed with no column chosen.
        if (by >= 0)
            screen->rgPesquisa->button(by)->click();
        QTest::keyClicks(screen->edtBusca, typed);
        QCOMPARE(listedDescriptions(), listed);
        // Filtering never changes the table: all six rows remain.
        QCOMPARE(count(), 6);
    }

    // Choosing another column does not refilter by itself; the next edit does. Backspace leaves
    // "AB", and no description contains it.
    void changingTheChoiceAloneKeepsTheList()
    {
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        screen->rgPesquisa->button(TfrmCadVeiculos::PorPlaca)->click();
        QTest::keyClicks(screen->edtBusca, QStringLiteral("ABC"));
        screen->rgPesquisa->button(TfrmCadVeiculos::PorDescricao)->click();
        QCOMPARE(listedDescriptions(), (QStringList{"FIAT UNO", "VW GOL"}));
        QTest::keyClick(screen->edtBusca, Qt::Key_Backspace);
        QCOMPARE(listedDescriptions(), QStringList{});
    }

    // An empty message means the save must succeed and store both dates.
    void insurancePeriodIsCheckedOnSave_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("message");
        QTest::newRow("start after end")
            << QDate(2024, 5, 10) << QDate(2024, 5, 9)
            << "A data de inicio é maior que a de término, por favor corriga!";
        QTest::newRow("same day") << QDate(2024, 5, 10) << QDate(2024, 5, 10) << "";
        QTest::newRow("a year") << QDate(2024, 5, 10) << QDate(2025, 5, 9) << "";
        QTest::newRow("no end")
            << QDate(2024, 5, 10) << QDate() << "Informe a data \"Dt. Vencimento do Seguro\" antes de salvar.";
        QTest::newRow("no start")
            << QDate() << QDate(2024, 5, 10) << "Informe a data \"Data de Inicio do Seguro\" antes de salvar.";
    }
    void insurancePeriodIsCheckedOnSave()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, message);
        screen->btnNovo->click();
        typeInto(screen->edtDescricao, QStringLiteral("RENAULT"));
        setPeriod(start, end);
        // Clears earlier messages so that only those raised by the save are compared.
        env->dialogs.clear();
        screen->btnSalvar->click();
        if (message.isEmpty()) {
            QVERIFY(env->dialogs.messages.isEmpty());
            QCOMPARE(stored("RENAULT", "dtseguroinicio").toDate(), start);
            QCOMPARE(stored("RENAULT", "dtsegurofim").toDate(), end);
            // A successful save leaves editing, so Save is disabled and the grid lists the new
            // vehicle.
            QVERIFY(!screen->btnSalvar->isEnabled());
            QVERIFY(screen->qryVeiculos->findRow("descricao", "RENAULT") >= 0);
        } else {
            QCOMPARE(env->dialogs.texts(), QStringList{message});
            QCOMPARE(env->dialogs.messages[0].title, QStringLiteral("Atenção"));
            QCOMPARE(env->dialogs.messages[0].buttons, Dialogs::Ok);
            QCOMPARE(count(), 6);
            // A refused save stores nothing and keeps the record open for editing.
            QVERIFY(screen->btnSalvar->isEnabled() && screen->edtDescricao->isEnabled());
        }
    }

    void insurancePeriodCheckedWhenADayIsPicked_data()
    {
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("clicked") << true;
        QTest::newRow("Enter on the calendar") << false;
    }
    // The start is picked as 2025-02-17 while the saved end is still 2024-12-31. That is a start
    // after the end, so one message appears at once, and the picked date stays in the box.
    void insurancePeriodCheckedWhenADayIsPicked()
    {
        QFETCH(bool, byMouse);
        screen->btnAlterar->click();
        pickDay(screen->dtSeguroInicio, QDate(2025, 2, 17), byMouse);
        QCOMPARE(env->dialogs.texts(), QStringList{startAfterEnd});
        QCOMPARE(env->dialogs.messages[0].title, QStringLiteral("Atenção"));
        QCOMPARE(screen->dtSeguroInicio->date(), QDate(2025, 2, 17));
        // Leaving the box after the pick does not ask again about the same dates.
        screen->dtSeguroInicio->setFocus();
        QTest::keyClick(screen->dtSeguroInicio, Qt::Key_Return);
        QVERIFY(!screen->dtSeguroInicio->hasFocus());
        QCOMPARE(env->dialogs.messages.size(), 1);
        // With the end now at 2025-12-18 the period is valid, so no new message appears, and the
        // save stores both picked dates.
        pickDay(screen->dtSeguroFim, QDate(2025, 12, 18), byMouse);
        QCOMPARE(env->dialogs.messages.size(), 1);
        screen->btnSalvar->click();
        QCOMPARE(stored("FIAT UNO", "dtseguroinicio").toDate(), QDate(2025, 2, 17));
        QCOMPARE(stored("FIAT UNO", "dtsegurofim").toDate(), QDate(2025, 12, 18));
        // A new vehicle with only its start picked so far gets no message yet.
        screen->btnNovo->click();
        pickDay(screen->dtSeguroInicio, QDate(2025, 2, 17), byMouse);
        // The count stays at one: with no end date yet, picking the start raises no message.
        QCOMPARE(env->dialogs.messages.size(), 1);
    }

    // Stepping or typing a date goes through dates the user does not mean; only the date left
    // in the box when the user is done with it is checked, and only once.
    void insurancePeriodCheckedWhenTheBoxIsLeft_data()
    {
        // The start is 2024-06-04 and the end is 2024-06-10. For example, eight Down presses take
        // the day from 10 to 2, which is before the start, and three Up presses bring it back to
        // 5.
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<int>("messages");
        // The start is 04/06/2024 and the end 10/06/2024; the keys go to the end's day.
        QTestEventList typedNextMonth;  // the day typed first makes 01/06, before the start
        typedNextMonth.addKeyClicks(QStringLiteral("0107"));
        QTest::newRow("typed 01/07 through 01/06") << typedNextMonth << QDate(2024, 7, 1) << 0;
        QTestEventList typedFirst;
        typedFirst.addKeyClicks(QStringLiteral("01"));
        QTest::newRow("typed 01: before the start") << typedFirst << QDate(2024, 6, 1) << 1;
        QTestEventList downAndBack;
        for (int i = 0; i < 8; ++i)
            downAndBack.addKeyClick(Qt::Key_Down);
        for (int i = 0; i < 3; ++i)
            downAndBack.addKeyClick(Qt::Key_Up);
        QTest::newRow("arrows down past the start and back") << downAndBack << QDate(2024, 6, 5)
                                                              << 0;
        QTestEventList downPast;
        for (int i = 0; i < 8; ++i)
            downPast.addKeyClick(Qt::Key_Down);
        QTest::newRow("arrows down past the start") << downPast << QDate(2024, 6, 2) << 1;
        QTestEventList toTheStart;
        for (int i = 0; i < 6; ++i)
            toTheStart.addKeyClick(Qt::Key_Down);
        // Six Down presses from 10 reach day 4, the start itself. A period starting and ending on
        // the same day is valid, so no message is expected.
        QTest::newRow("arrows to the start's day") << toTheStart << QDate(2024, 6, 4) << 0;
    }
    void insurancePeriodCheckedWhenTheBoxIsLeft()
    {
        QFETCH(QTestEventList, keys);
        QFETCH(QDate, end);
        QFETCH(int, messages);
        screen->btnAlterar->click();
        setPeriod(QDate(2024, 6, 4), QDate(2024, 6, 10));
        QVERIFY(env->dialogs.messages.isEmpty());
        QDateEdit *picker = screen->dtSeguroFim;
        picker->setFocus();
        // Focus arrives through the event loop, so this waits for it.
        QTRY_VERIFY(picker->hasFocus());
        // All keys start on the day section, so the digits and arrows change the day first.
        picker->setSelectedSection(QDateTimeEdit::DaySection);
        keys.simulate(picker);
        // No message is raised while the keys are being pressed, even when an intermediate date
        // lies before the start.
        QVERIFY(env->dialogs.messages.isEmpty());
        // Tab walks the sections of the date; Enter moves on to the next field.
        QTest::keyClick(picker, Qt::Key_Return);
        QVERIFY(!picker->hasFocus());
        QCOMPARE(picker->date(), end);
        // The check runs once on leaving the box, against the final date only.
        QCOMPARE(env->dialogs.messages.size(), messages);
        if (messages > 0)
            QCOMPARE(env->dialogs.texts().first(), startAfterEnd);
        // Coming back and leaving again without a change asks nothing more.
        picker->setFocus();
        QTest::keyClick(picker, Qt::Key_Return);
        QCOMPARE(env->dialogs.messages.size(), messages);
    }

    // Checks the pure function without the screen. When both dates are missing, the missing end is
    // reported first.
    void checkLogic_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<int>("result");
        QTest::newRow("after") << QDate(2024, 5, 10) << QDate(2024, 5, 9) << int(InsurancePeriod::StartAfterEnd);
        QTest::newRow("same") << QDate(2024, 5, 10) << QDate(2024, 5, 10) << int(InsurancePeriod::Valid);
        QTest::newRow("both missing: the end first") << QDate() << QDate() << int(InsurancePeriod::MissingEnd);
        QTest::newRow("no start") << QDate() << QDate(2024, 5, 10) << int(InsurancePeriod::MissingStart);
    }
    void checkLogic()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(int, result);
        // Compared as int because the data column is declared int.
        QCOMPARE(int(checkInsurancePeriod(start, end)), result);
    }

    // VW GOL is shown first, so the representative combo already reads CARLOS when New is clicked.
    void newVehicleStoresItsFieldsAndTheRepresentantShown()
    {
        doubleClickVehicle("VW GOL");
        QCOMPARE(screen->cbxRepresentante->currentText(), QStringLiteral("CARLOS"));
        screen->btnNovo->click();
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        typeInto(screen->edtDescricao, QStringLiteral("fiat strada"));
        typeInto(screen->edtPlaca, QStringLiteral("qwe9a87"));
        typeInto(screen->edtAno, QStringLiteral("2021"));
        // Uses a dot for thousands and a comma for decimals; it is stored as 12345.6 and shown
        // back as "12.345,60".
        typeInto(screen->edtKilometragem, QStringLiteral("12.345,6"));
        typeInto(screen->edtCpfProprietario, QStringLiteral("12345678901"));
        screen->rgCombustivel->button(1)->click();
        screen->rgSituacao->button(2)->click();
        setPeriod(QDate(2024, 1, 1), QDate(2024, 12, 31));
        screen->dtVencimentoDoc->setDate(QDate(2025, 3, 31));
        screen->btnSalvar->click();
        QVERIFY(env->dialogs.messages.isEmpty());

        // firstRow gives an empty result when no row matches, which QVERIFY(row) rejects before
        // any value is read.
        const auto row = Sql(*env->conexao).firstRow("select * from cadveiculo where descricao='FIAT STRADA'");
        QVERIFY(row);
        // Description and plate are saved in upper case.
        QCOMPARE(row->value("placa").toString(), QStringLiteral("QWE9A87"));
        QCOMPARE(row->value("ano").toInt(), 2021);
        QCOMPARE(row->value("kilometragem").toDouble(), 12345.6);
        // Eleven typed digits are saved in the 000.000.000-00 layout.
        QCOMPARE(row->value("cpfproprietario").toString(), QStringLiteral("123.456.789-01"));
        // Fuel button 1 saves "Gás" and situation button 2 saves "Na Empresa".
        QCOMPARE(row->value("combustivel").toString(), QStringLiteral("Gás"));
        QCOMPARE(row->value("situacaotanque").toString(), QStringLiteral("Na Empresa"));
        QCOMPARE(row->value("dtvencimentodoc").toDate(), QDate(2025, 3, 31));
        // Untouched, "Representante:" gives the one it shows.
        QCOMPARE(row->value("codrepresentante").toLongLong(), carlos);
        QCOMPARE(screen->edtKilometragem->text(), QStringLiteral("12.345,60"));
        QVERIFY(screen->qryVeiculos->findRow("descricao", "FIAT STRADA") >= 0);
    }

    void representativePickedIsStored()
    {
        screen->btnAlterar->click();
        screen->cbxRepresentante->setCurrentIndex(screen->cbxRepresentante->findText("ANA"));
        screen->btnSalvar->click();
        QCOMPARE(stored("FIAT UNO", "codrepresentante").toLongLong(), ana);
        const int row = screen->qryVeiculos->findRow("descricao", "FIAT UNO");
        // The grid's name column reflects the new representative right after the save.
        QCOMPARE(screen->qryVeiculos->value(row, "nome").toString(), QStringLiteral("ANA"));
    }

    // Editing other fields never replaces a representative the list cannot show.
    void editingKeepsARepresentativeThatIsNotListed_data()
    {
        QTest::addColumn<QString>("vehicle");
        QTest::addColumn<QVariant>("code");
        QTest::newRow("deleted representative") << "FORD KA" << QVariant(999);
        QTest::newRow("no representative") << "HONDA 100%" << QVariant();
    }
    void editingKeepsARepresentativeThatIsNotListed()
    {
        QFETCH(QString, vehicle);
        QFETCH(QVariant, code);
        doubleClickVehicle(vehicle);
        screen->btnAlterar->click();
        QVERIFY(screen->cbxRepresentante->currentText().isEmpty());
        typeInto(screen->edtKilometragem, QStringLiteral("2000"));
        screen->btnSalvar->click();
        QCOMPARE(stored(vehicle, "kilometragem").toDouble(), 2000.0);
        // Checks nullness first, then the number only when a code is expected.
        QCOMPARE(stored(vehicle, "codrepresentante").isNull(), code.isNull());
        if (!code.isNull())
            QCOMPARE(stored(vehicle, "codrepresentante").toInt(), code.toInt());
    }

    void mileageThatIsNotANumberStopsTheSave()
    {
        screen->btnAlterar->click();
        typeInto(screen->edtKilometragem, QStringLiteral("muito"));
        screen->btnSalvar->click();
        // The message names the field's label and quotes the rejected text.
        QCOMPARE(env->dialogs.texts(),
                 QStringList{"O valor digitado em \"Kilometragem\" não é um número: muito"});
        // The stored mileage stays at the seeded 1000, and the record remains open for editing.
        QCOMPARE(stored("FIAT UNO", "kilometragem").toDouble(), 1000.0);
        QVERIFY(screen->btnSalvar->isEnabled());
    }

    // Excluir deletes at once with no confirmation dialog, removes the row from the grid, and
    // returns the screen to browsing.
    void excluirDeletesAtOnceAndTheListFollows()
    {
        doubleClickVehicle("VW GOL");
        screen->btnAlterar->click();
        screen->btnExcluir->click();
        QVERIFY(env->dialogs.messages.isEmpty());
        QVERIFY(stored("VW GOL", "codveiculo").isNull());
        QCOMPARE(screen->qryVeiculos->findRow("descricao", "VW GOL"), -1);
        QVERIFY(screen->btnNovo->isEnabled() && !screen->edtDescricao->isEnabled());
    }

    void functionKeysDriveTheToolbar()
    {
        // Registers kcalc with the environment's launcher, whose started list the test checks
        // later.
        env->launcher.installed = {QStringLiteral("kcalc")};
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        QTest::keyClick(screen, Qt::Key_F1);
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        QVERIFY(screen->edtDescricao->isEnabled());
        // Escape during an insert does not close the window.
        QTest::keyClick(screen, Qt::Key_Escape);
        QVERIFY(screen);
        QTest::keyClick(screen, Qt::Key_F4);
        QVERIFY(!screen->edtDescricao->isEnabled());
        QTest::keyClick(screen, Qt::Key_F2);
        typeInto(screen->edtCor, QStringLiteral("prata"));
        QTest::keyClick(screen, Qt::Key_F5);
        // F5 saves the edit, and the colour is stored in upper case.
        QCOMPARE(stored("FIAT UNO", "cor").toString(), QStringLiteral("PRATA"));
        QTest::keyClick(screen, Qt::Key_F3);
        // F3 is pressed twice. The launcher records two starts, and only the press made while
        // editing removes a row, taking the count from 6 to 5.
        QCOMPARE(count(), 6);
        QTest::keyClick(screen, Qt::Key_F2);
        QTest::keyClick(screen, Qt::Key_F3);
        QCOMPARE(env->launcher.started.size(), 2);
        QCOMPARE(count(), 5);
        QTest::keyClick(screen, Qt::Key_Escape);
        // Escape outside editing closes the window. The QPointer turns null once the window is
        // destroyed, which QTRY_VERIFY waits for.
        QTRY_VERIFY(!screen);
    }
};

// QTEST_MAIN builds the application and runs each slot; data slots feed their rows to the slot of
// the same name.
QTEST_MAIN(TestCadVeiculos)
#include "tst_cadveiculos.moc"
