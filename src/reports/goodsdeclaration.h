#pragma once

// The goods declaration ("Declaração de Mercadoria") of a block's loaded kit: what it says and
// the cells of the spreadsheet template it goes into.

#include "core/xlsxfiller.h"

#include <QDate>
#include <QString>
#include <vector>

namespace kav::report::declaration {

struct Item
{
    QString descricao;
    double punit = 0;
    double qt = 0;
};

struct Declaration
{
    int qtkits = 0;
    QString rota;
    QDate dtsaida;
    bool hasRepresentative = false;
    QString representante;
    QString cpf;
    QString kit;   // the loaded kit's description
    std::vector<Item> items;
};

inline constexpr int kFirstItemRow = 11;

// The template's name, looked for beside the program and then in the data directory.
QString templateFileName();
// The old binary template a firm may still have.
QString oldTemplateFileName();

// "dd-MMM-yyyy" with the month's short Portuguese name: 05-mai-2026.
QString departureDate(const QDate &date);
// The declared value of an item: 70 % of its unit price, to the cent.
double declaredValue(double punit);

// The cells written, "today" giving the year.
std::vector<xlsx::Cell> cells(const Declaration &declaration, const QDate &today);

} // namespace kav::report::declaration
