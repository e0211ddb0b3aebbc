// What the benchmarks share: medians, and the baseline client that sends statements as text
// through the MariaDB C client library.
#pragma once

#include "core/conexao.h"
#include "core/dialogs.h"
#include "core/programlauncher.h"
#include "core/settings.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTextStream>
#include <QVariant>
#include <QVariantList>
#include <QtGlobal>

#include <algorithm>
#include <mysql.h>
#include <vector>

namespace kav::bench {

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// A dialogs service that answers every question with its default and prints the message, so a
// screen measured by a benchmark never waits for a person.
class QuietDialogs : public Dialogs
{
public:
    Button message(const QString &title, const QString &text, Icon, Buttons, Button def) override
    {
        QTextStream(stdout) << "  [mensagem] " << title << ": " << text << "\n";
        return def == NoButton ? Ok : def;
    }
    std::optional<QString> inputText(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
};

// A launcher that starts nothing.
class NoLauncher : public ProgramLauncher
{
public:
    bool startDetached(const QString &, const QStringList &) override { return false; }
    bool openWithDesktop(const QString &) override { return false; }
    bool openWebPage(const QUrl &) override { return false; }
    bool isInstalled(const QString &) const override { return false; }
};

// The program's own connection to the bench schema, through the private server's socket.
struct BenchConnection
{
    BenchConnection(const QString &socket, const QString &schema)
        : installation(installationFor(socket))
        , conexao(installation)
    {
        ConnectionSettings settings = installation.builtInConnection();
        settings.schema = schema;
        conexao.setSettings(settings);
    }
    InstallationSettings installation;
    TConexao conexao;

private:
    static InstallationSettings installationFor(const QString &socket)
    {
        InstallationSettings installation;
        installation.user = QStringLiteral("root");
        installation.socket = socket;
        return installation;
    }
};

// The baseline: statements as text through the C library, every row stored and read.
class CClient
{
public:
    CClient(const QString &socket, const QString &schema)
    {
        m_mysql = mysql_init(nullptr);
        if (!mysql_real_connect(m_mysql, "localhost", "root", nullptr,
                                schema.toUtf8().constData(), 0, socket.toUtf8().constData(), 0))
            qFatal("C client cannot connect: %s", mysql_error(m_mysql));
        mysql_set_character_set(m_mysql, "utf8mb4");
    }
    ~CClient() { mysql_close(m_mysql); }
    CClient(const CClient &) = delete;
    CClient &operator=(const CClient &) = delete;

    // Replaces each ? with the escaped value, as a program without bound values would; a null
    // value goes in as NULL and a date as its ISO text.
    QByteArray inline_(const QString &statement, const QVariantList &values)
    {
        QByteArray text;
        qsizetype next = 0;
        for (const QChar c : statement) {
            if (c == u'?' && next < values.size()) {
                const QVariant &value = values.at(next++);
                if (value.isNull()) {
                    text += "NULL";
                    continue;
                }
                const QByteArray raw = value.typeId() == QMetaType::QDate
                                           ? value.toDate().toString(Qt::ISODate).toUtf8()
                                           : value.toString().toUtf8();
                QByteArray escaped(raw.size() * 2 + 1, '\0');
                const unsigned long n = mysql_real_escape_string(m_mysql, escaped.data(),
                                                                 raw.constData(), raw.size());
                escaped.resize(qsizetype(n));
                text += '\'' + escaped + '\'';
            } else {
                text += QString(c).toUtf8();
            }
        }
        return text;
    }

    // Runs a statement and reads every row it returns; the number of rows read.
    qint64 run(const QByteArray &statement)
    {
        if (mysql_real_query(m_mysql, statement.constData(), statement.size()) != 0)
            qFatal("C client: %s in %s", mysql_error(m_mysql), statement.constData());
        MYSQL_RES *result = mysql_store_result(m_mysql);
        qint64 rows = 0;
        if (result) {
            const unsigned fields = mysql_num_fields(result);
            volatile size_t bytes = 0;
            while (MYSQL_ROW row = mysql_fetch_row(result)) {
                const unsigned long *lengths = mysql_fetch_lengths(result);
                for (unsigned i = 0; i < fields; ++i)
                    bytes = bytes + (row[i] ? lengths[i] : 0);
                ++rows;
            }
            mysql_free_result(result);
        }
        return rows;
    }

    // The key the server gave the row the last insert added.
    qint64 lastInsertId() { return qint64(mysql_insert_id(m_mysql)); }
    // The rows the last insert, update or delete touched.
    qint64 affectedRows() { return qint64(mysql_affected_rows(m_mysql)); }

private:
    MYSQL *m_mysql;
};

} // namespace kav::bench
