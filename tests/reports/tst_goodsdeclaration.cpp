/*
 * Tests the goods declaration helpers and the filling of the shipped XLSX template, reading
 * results back through an external Python process rather than through the code under test. dump
 * runs the embedded script, which returns each styled or valued cell and a hash of each zip
 * entry's stored bytes, so the dumps of the template and of the filled copy can be compared key by
 * key. declarationOf builds a declaration with fixed header fields and a chosen number of items.
 * cells turns it into the values xlsx::fillTemplate writes; fillTemplate returns an empty string
 * on success and a message otherwise.
 */
#include "core/xlsxfiller.h"
#include "reports/goodsdeclaration.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace kav;
using namespace kav::report::declaration;

namespace {

// Every cell of every sheet, and every package entry's stored bytes, as openpyxl and
// zipfile read them: {"cells": {"Sheet!A1": [value, number_format]}, "entries": {...}}.
const char *kDump = R"PY(
import json, sys, zipfile, hashlib, openpyxl
path = sys.argv[1]
wb = openpyxl.load_workbook(path)
cells = {}
for ws in wb.worksheets:
    for row in ws.iter_rows():
        for c in row:
            if c.value is not None or c.has_style:
                cells[ws.title + '!' + c.coordinate] = [c.value, c.number_format, c.font.b, c.border.left.style if c.border.left else None]
with zipfile.ZipFile(path) as z, open(path, 'rb') as raw:
    entries = {}
    for info in z.infolist():
        raw.seek(info.header_offset + 26)
        n, m = int.from_bytes(raw.read(2), 'little'), int.from_bytes(raw.read(2), 'little')
        raw.seek(info.header_offset + 30 + n + m)
        entries[info.filename] = [info.compress_type, hashlib.sha1(raw.read(info.compress_size)).hexdigest()]
print(json.dumps({'active': wb.active.title, 'cells': cells, 'entries': entries}))
)PY";

QJsonObject dump(const QString &xlsx)
{
    QProcess process;
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStringLiteral("python3");
    // The script reads each entry's local header, whose name and extra-field lengths sit at
    // offsets 26 and 28 with the data after byte 30 plus both, and hashes the compressed bytes as
    // stored, so recompressing an unchanged entry still counts as a change.
    process.start(python, {QStringLiteral("-c"), QString::fromUtf8(kDump), xlsx});
    // A timeout or a failing script aborts the whole test run through qFatal, printing the
    // script's error output.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("openpyxl could not read %s: %s", qPrintable(xlsx),
               process.readAllStandardError().constData());
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

QString shippedTemplate()
{
    // The source directory comes from an environment variable; if it is unset the path is just
    // /config/teste.xlsx.
    return qEnvironmentVariable("KAVELOR_SOURCE_DIR") + QStringLiteral("/config/teste.xlsx");
}

Declaration declarationOf(int items)
{
    Declaration d;
    d.qtkits = 12;
    // The route holds <, > and &, which must be escaped in the sheet's XML, and the
    // representative's name holds an apostrophe; the fill test expects all of them read back
    // unchanged.
    d.rota = QStringLiteral("Rota Serra <Sul> & Co");
    d.dtsaida = QDate(2026, 5, 4);
    d.hasRepresentative = true;
    d.representante = QStringLiteral("Joana D'Arc Lima");
    d.cpf = QStringLiteral("123.456.789-09");
    d.kit = QStringLiteral("KIT VERÃO 17");
    for (int i = 1; i <= items; ++i)
        d.items.push_back({QStringLiteral("Colar nº %1").arg(i), 10.0 * i + 0.15, double(i % 4 + 1)});
    return d;
}

} // namespace

class TestGoodsDeclaration : public QObject
{
    Q_OBJECT

private slots:
    void departureDateInPortuguese_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("written");
        // Day, Portuguese month abbreviation and year joined by hyphens; an invalid date gives an
        // empty string.
        QTest::newRow("may") << QDate(2026, 5, 4) << QStringLiteral("04-mai-2026");
        QTest::newRow("february") << QDate(2025, 2, 28) << QStringLiteral("28-fev-2025");
        QTest::newRow("december") << QDate(2024, 12, 31) << QStringLiteral("31-dez-2024");
        QTest::newRow("no date") << QDate() << QString();
    }
    void departureDateInPortuguese()
    {
        QFETCH(QDate, date);
        QFETCH(QString, written);
        QCOMPARE(departureDate(date), written);
    }

    void declaredValueIs70PercentToTheCent_data()
    {
        QTest::addColumn<double>("punit");
        QTest::addColumn<double>("declared");
        QTest::newRow("whole") << 100.0 << 70.0;
        QTest::newRow("cents") << 33.33 << 23.33;
        // 10.15 × 0.7 = 7.105, and the half cent rounds up to 7.11; 0.01 × 0.7 = 0.007 likewise
        // rounds up to 0.01.
        QTest::newRow("half a cent up") << 10.15 << 7.11;
        QTest::newRow("half a cent up, 20,15") << 20.15 << 14.11;
        QTest::newRow("below half") << 0.01 << 0.01;
        QTest::newRow("zero") << 0.0 << 0.0;
    }
    void declaredValueIs70PercentToTheCent()
    {
        QFETCH(double, punit);
        QFETCH(double, declared);
        QCOMPARE(declaredValue(punit), declared);
    }

    void referencesAreParsed_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // The letters give the column in base 26 with A = 1, so AB = 1 × 26 + 2 = 28; the digits
        // give the row, and any malformed reference, such as no letters, no digits, row 0 or
        // letters after digits, yields (0, 0).
        QTest::newRow("D3") << QStringLiteral("D3") << 3 << 4;
        QTest::newRow("H50") << QStringLiteral("H50") << 50 << 8;
        QTest::newRow("AB12") << QStringLiteral("AB12") << 12 << 28;
        QTest::newRow("no row") << QStringLiteral("AB") << 0 << 0;
        QTest::newRow("no column") << QStringLiteral("12") << 0 << 0;
        QTest::newRow("row 0") << QStringLiteral("A0") << 0 << 0;
        QTest::newRow("junk") << QStringLiteral("A1B") << 0 << 0;
    }
    void referencesAreParsed()
    {
        QFETCH(QString, reference);
        QFETCH(int, row);
        QFETCH(int, column);
        QCOMPARE(xlsx::parseReference(reference), std::make_pair(row, column));
    }

    // The shipped template filled and read back: each named cell, the item rows, and every
    // other cell, sheet and package entry as the template had it.
    void theTemplateIsFilledAndTheRestKept_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("representative");
        QTest::newRow("5 items") << 5 << true;
        // 45 items fill rows 11 to 55, running past the framed item rows of the template.
        QTest::newRow("45 items, past the framed rows") << 45 << true;
        QTest::newRow("no representative, no items") << 0 << false;
    }
    void theTemplateIsFilledAndTheRestKept()
    {
        QFETCH(int, items);
        QFETCH(bool, representative);
        QTemporaryDir dir;
        Declaration d = declarationOf(items);
        d.hasRepresentative = representative;
        const QString out = dir.filePath(QStringLiteral("declaracao.xlsx"));
        // A fixed day, so H50 can be checked as "2027", the year of the day of filling.
        const QDate today(2027, 1, 9);
        QCOMPARE(xlsx::fillTemplate(shippedTemplate(), out, cells(d, today)), QString());
        // A successful fill leaves no .part file next to the output.
        QVERIFY(!QFile::exists(out + QStringLiteral(".part")));

        const QJsonObject before = dump(shippedTemplate());
        const QJsonObject after = dump(out);
        QCOMPARE(after.value("active").toString(), before.value("active").toString());
        const QJsonObject was = before.value("cells").toObject();
        const QJsonObject is = after.value("cells").toObject();
        const QString sheet = before.value("active").toString() + u'!';
        // A cell absent from the dump gives an undefined value, which the emptiness checks accept.
        auto value = [&](const QString &cell) { return is.value(sheet + cell).toArray().at(0); };
        auto format = [&](const QString &cell) {
            return is.value(sheet + cell).toArray().at(1).toString();
        };

        QSet<QString> written{QStringLiteral("D3"), QStringLiteral("F3"), QStringLiteral("I3"),
                              QStringLiteral("H50")};
        QCOMPARE(value("D3").toDouble(), 12.0);
        QCOMPARE(value("F3").toString(), QStringLiteral("Rota Serra <Sul> & Co"));
        QCOMPARE(value("I3").toString(), QStringLiteral("04-mai-2026"));
        QCOMPARE(value("H50").toString(), QStringLiteral("2027"));
        if (representative) {
            written += {QStringLiteral("D5"), QStringLiteral("C7"), QStringLiteral("G7")};
            QCOMPARE(value("D5").toString(), QStringLiteral("Joana D'Arc Lima"));
            QCOMPARE(value("C7").toString(), QStringLiteral("123.456.789-09"));
            QCOMPARE(value("G7").toString(), QStringLiteral("KIT VERÃO 17"));
        } else {
            // Without a representative these cells must stay empty; the loop over the template's
            // cells then checks they match it.
            for (const char *cell : {"D5", "C7", "G7"})
                QVERIFY2(value(QLatin1String(cell)).isNull() ||
                             value(QLatin1String(cell)).isUndefined(), cell);
        }
        for (int i = 1; i <= items; ++i) {
            // Item i lands on row 10 + i, so item 1 fills A11 to E11.
            const QString r = QString::number(10 + i);
            const Item &item = d.items[size_t(i - 1)];
            QCOMPARE(value("A" + r).toString(), item.descricao);
            QCOMPARE(value("B" + r).toDouble(), item.punit);
            QCOMPARE(value("C" + r).toDouble(), item.qt);
            QCOMPARE(value("D" + r).toString(), item.descricao);
            // The declared value is 70% of the unit price to the cent, e.g. 10.15 gives 7.11 as in
            // declaredValue's half-cent row.
            QCOMPARE(value("E" + r).toDouble(), std::round(item.punit * 70) / 100);
            // Money shows as ##,##0.00, below the framed rows too.
            QCOMPARE(format("B" + r), QStringLiteral("#,##0.00"));
            QCOMPARE(format("E" + r), QStringLiteral("#,##0.00"));
            for (const char *column : {"A", "B", "C", "D", "E"})
                written += QLatin1String(column) + r;
        }
        // The row just after the last item stays empty, e.g. A16 for five items.
        const QJsonValue below = value(QStringLiteral("A%1").arg(11 + items));
        QVERIFY(below.isNull() || below.isUndefined());

        // Every template cell that was not written must dump identically: value, number format,
        // bold and left border.
        for (auto it = was.begin(); it != was.end(); ++it) {
            if (it.key().startsWith(sheet) && written.contains(it.key().mid(sheet.size())))
                continue;
            QVERIFY2(is.value(it.key()) == it.value(), qPrintable(it.key()));
        }
        // A cell that is new in the output must be one of the written cells on the active sheet.
        for (auto it = is.begin(); it != is.end(); ++it) {
            if (!was.contains(it.key()))
                QVERIFY2(it.key().startsWith(sheet) && written.contains(it.key().mid(sheet.size())),
                         qPrintable(it.key()));
        }
        const QJsonObject entriesWere = before.value("entries").toObject();
        const QJsonObject entriesAre = after.value("entries").toObject();
        QCOMPARE(entriesAre.keys(), entriesWere.keys());
        int changed = 0;
        for (const QString &name : entriesWere.keys())
            changed += entriesAre.value(name) != entriesWere.value(name);
        QCOMPARE(changed, 1);   // the active sheet's XML alone
        // Sheet1.xml is taken to be the active sheet's part, the single entry expected to differ.
        QCOMPARE(entriesAre.value("xl/worksheets/sheet1.xml") ==
                     entriesWere.value("xl/worksheets/sheet1.xml"),
                 false);
    }

    void aTemplateThatCannotBeUsedWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("não pôde ser aberto");
        QTest::newRow("not a zip") << QByteArray("\xD0\xCF\x11\xE0 old binary workbook")
                                   << QStringLiteral("não pôde ser aberto");
    }
    void aTemplateThatCannotBeUsedWritesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("teste.xlsx"));
        // Empty content writes no file, which makes the "missing" case.
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const QString out = dir.filePath(QStringLiteral("saida.xlsx"));
        const QString problem = xlsx::fillTemplate(path, out, cells(declarationOf(2), QDate(2026, 1, 1)));
        QVERIFY2(problem.contains(message), qPrintable(problem));
        // A failed fill leaves neither the output nor a partial file.
        QVERIFY(!QFile::exists(out));
        QVERIFY(!QFile::exists(out + QStringLiteral(".part")));
    }
};

QTEST_MAIN(TestGoodsDeclaration)
#include "tst_goodsdeclaration.moc"
