#pragma once

// The pieces of the demonstration set, shared by the files that build it. Nothing outside
// src/db/demodata*.cpp includes this header.

#include <QDate>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>
#include <vector>

namespace kav {
class Sql;
}

namespace kav::demo {

// Money is kept in whole centavos while the set is built, so every total agrees to the cent
// with the rows it sums; it becomes a double only when it is bound.
using Cents = qint64;
inline double money(Cents value)
{
    return double(value) / 100.0;
}

// What every builder needs: the statements, the day the set is built around, and the user
// whose code and login go into the user stamps (null when nobody is registered yet).
struct Context
{
    const Sql &sql;
    QDate today;
    QVariant userCode;
    QVariant userLogin;

    QDate day(int offset) const { return today.addDays(offset); }
    // The login cut to a stamp column's width, or null.
    QVariant login(int width) const
    {
        return userLogin.isNull() ? QVariant() : QVariant(userLogin.toString().left(width));
    }
};

using Column = std::pair<const char *, QVariant>;
// Inserts one row, every value bound, and returns the key the server gave it. Table and column
// names come from the code of the builders only.
qint64 insertRow(const Context &context, const char *table, std::initializer_list<Column> columns);
// Text from the UTF-8 literals of the data tables; null for a null pointer.
QVariant text(const char *utf8);

// Brazilian documents and codes with correct check digits, in the masks the screens store.
QString cpfFromBase(qint64 nineDigits);       // 000.000.000-00
QString cnpjFromBase(qint64 twelveDigits);    // 00.000.000/0000-00
QString ean13FromBase(qint64 twelveDigits);   // 13 digits

// Deterministic variety: the same position gives the same pick on every run.
int pick(int position, int salt, int count);

struct Representative
{
    qint64 code = 0;
    double commission = 0;
};

struct Route
{
    qint64 code = 0;
    int representative = 0;        // index into People::representatives
    std::vector<qint64> clients;   // in the order a trip visits them
};

struct Vehicle
{
    qint64 code = 0;
    double kilometres = 0;         // odometer as registered
};

struct Bank
{
    qint64 code = 0;
    QString number;                // numbanco, as registered ("001")
};

struct People
{
    std::vector<Representative> representatives;
    std::vector<Route> routes;
    std::vector<Vehicle> vehicles;
    std::vector<Bank> banks;       // banks only, not the cash box
    std::vector<qint64> suppliers;
};

struct KitLine
{
    qint64 product = 0;
    Cents unitValue = 0;           // itenskit.punit
    int quantity = 0;              // itenskit.qt
    Cents total() const { return unitValue * quantity; }
};

struct Kit
{
    qint64 code = 0;
    QString description;
    QDate made;
    std::vector<KitLine> lines;
    Cents value() const;           // kits.vltotal: the sum of the line totals
    int pieces() const;            // kits.qtitens: the sum of the quantities
};

struct Catalog
{
    std::vector<Kit> kits;
    std::vector<qint64> promotions; // the closed one first, then the open one
};

People loadPeople(const Context &context);
Catalog loadCatalog(const Context &context, const People &people);
void loadBlocks(const Context &context, const People &people, const Catalog &catalog);

} // namespace kav::demo
