/*
 * Holds the shared helpers for loading demonstration data, plus the entry point that loads it.
 * insertRow builds each insert from column name and value pairs; the check-digit functions make
 * well-formed CPF, CNPJ and EAN-13 numbers from plain counters; pick gives repeatable choices.
 * loadDemoData runs the loaders inside one transaction, in the order people, catalog and then
 * blocks, because each step takes the results of the steps before it.
 */
#include "db/demodata.h"

#include "core/conexao.h"
#include "core/sql.h"
#include "db/demodata_parts.h"

#include <QDateTime>
#include <QStringList>

namespace kav {

namespace demo {

// Only the table and column names are placed into the statement text, so they must be literals.
// Each value is bound through one ? placeholder, and the key the server returns for the new row is
// passed back.
qint64 insertRow(const Context &context, const char *table, std::initializer_list<Column> columns)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (const Column &column : columns) {
        names << QString::fromLatin1(column.first);
        marks << QStringLiteral("?");
        values << column.second;
    }
    return context.sql.insert(QStringLiteral("insert into %1 (%2) values (%3)")
                                  .arg(QString::fromLatin1(table), names.join(QStringLiteral(", ")),
                                       marks.join(QStringLiteral(", "))),
                              values);
}

QVariant text(const char *utf8)
{
    // A null pointer gives a null QVariant, which is stored as SQL NULL.
    return utf8 ? QVariant(QString::fromUtf8(utf8)) : QVariant();
}

namespace {

// Digits of a number, most significant first, padded with zeros to the width.
std::vector<int> digitsOf(qint64 number, int width)
{
    // Only the lowest width digits are kept: digitsOf(123, 5) gives {0, 0, 1, 2, 3}, and any
    // higher digits are dropped.
    std::vector<int> digits(std::size_t(width), 0);
    for (int i = width - 1; i >= 0; --i) {
        digits[std::size_t(i)] = int(number % 10);
        number /= 10;
    }
    return digits;
}

// The modulo-11 check digit shared by CPF and CNPJ, given the weight of each digit.
int modulo11(const std::vector<int> &digits, const std::vector<int> &weights)
{
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i)
        sum += digits[i] * weights[i];
    const int rest = sum % 11;
    // A remainder of 0 or 1 gives 0, otherwise 11 minus the remainder, so a sum of 101 (remainder
    // 2) gives 9.
    return rest < 2 ? 0 : 11 - rest;
}

QString joined(const std::vector<int> &digits)
{
    QString out;
    for (const int d : digits)
        out += QChar(u'0' + d);
    return out;
}

} // namespace

QString cpfFromBase(qint64 nineDigits)
{
    std::vector<int> d = digitsOf(nineDigits, 9);
    // The second check digit covers the first one too. Base 1 gives a first digit of 9 (sum 2) and
    // a second digit of 1 (sum 3 + 18 = 21), which makes "000.000.001-91".
    d.push_back(modulo11(d, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    d.push_back(modulo11(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    const QString s = joined(d);
    return QStringLiteral("%1.%2.%3-%4").arg(s.mid(0, 3), s.mid(3, 3), s.mid(6, 3), s.mid(9, 2));
}

QString cnpjFromBase(qint64 twelveDigits)
{
    std::vector<int> d = digitsOf(twelveDigits, 12);
    d.push_back(modulo11(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    d.push_back(modulo11(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    const QString s = joined(d);
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(s.mid(0, 2), s.mid(2, 3), s.mid(5, 3), s.mid(8, 4), s.mid(12, 2));
}

QString ean13FromBase(qint64 twelveDigits)
{
    std::vector<int> d = digitsOf(twelveDigits, 12);
    int sum = 0;
    for (std::size_t i = 0; i < d.size(); ++i)
        sum += d[i] * (i % 2 == 0 ? 1 : 3);
    // The outer % 10 turns a sum that is already a multiple of 10 into 0, not 10; a sum of 27
    // gives 3.
    d.push_back((10 - sum % 10) % 10);
    return joined(d);
}

int pick(int position, int salt, int count)
{
    // A multiplicative hash: spreads neighbouring positions without any hidden state.
    const quint32 mixed = quint32(position + 1) * 2654435761u ^ quint32(salt + 1) * 40503u;
    // The result falls in 0 to count − 1, and the same arguments always give the same index. count
    // must be positive.
    return int((mixed >> 7) % quint32(count));
}

Cents Kit::value() const
{
    Cents sum = 0;
    for (const KitLine &line : lines)
        sum += line.total();
    return sum;
}

int Kit::pieces() const
{
    int sum = 0;
    for (const KitLine &line : lines)
        sum += line.quantity;
    return sum;
}

} // namespace demo

void loadDemoData(TConexao &conexao)
{
    const Sql sql(conexao);
    const QString marker = QStringLiteral("demo_data");
    const auto present = [&] {
        return sql.scalar(QStringLiteral("select count(*) from kavelor_meta where chave = ?"),
                          {marker})
                   .toInt()
               > 0;
    };
    if (present())
        return;

    Transaction transaction(conexao);
    // Checked again inside the transaction, and the marker written first: a second load
    // running at the same time then waits on the marker's key and fails instead of doubling.
    if (present())
        return;
    sql.exec(QStringLiteral("insert into kavelor_meta (chave, valor) values (?, ?)"),
             {marker, QDateTime::currentDateTime().toString(Qt::ISODate)});

    demo::Context context{sql, QDate::currentDate(), {}, {}};
    if (const auto user = sql.firstRow(
            QStringLiteral("select codusur, login from cadusuario order by codusur limit 1"))) {
        // When cadusuario is empty, the user code and login stay null.
        context.userCode = user->value(0);
        context.userLogin = user->value(1);
    }

    const demo::People people = demo::loadPeople(context);
    const demo::Catalog catalog = demo::loadCatalog(context, people);
    demo::loadBlocks(context, people, catalog);
    // If anything above throws, the Transaction destructor rolls back everything, the marker
    // included, so a later call can try again.
    transaction.commit();
}

} // namespace kav
