#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <variant>
#include <vector>
#include <QVariantMap>

namespace kav {

// What the block settlement checks and computes without the database; what it reads and
// writes is BlockSettlementStore's.
namespace settlement {

// ---- Block list -----------------------------------------------------------------------------

// The text column the block list searches ("Filtrar Por").
enum class TextFilter { DescricaoBloco, Rota, Representante };
// The date column the block list bounds ("Filtrar por Data").
enum class DateFilter { Saida, Retorno };

// The first day the list shows when the screen opens: 120 days back.
QDate searchWindowStart(const QDate &today);

// A typed dd/mm/yyyy date, or nothing when it is blank or not a date.
std::optional<QDate> readDate(const QString &typed);

// ---- Expenses -------------------------------------------------------------------------------

struct Expense
{
    QString descricao;
    double valor = 0;
    QString documento;
};

enum class ExpenseProblem { NoDescription, NoValue, ValueNotANumber, NoDocument };

// The expense as it goes in, or the first thing wrong with what was typed. A missing document
// number is a question, not a refusal: allowBlankDocument says the user answered Yes.
std::variant<Expense, ExpenseProblem> readExpense(const QString &descricao, const QString &valor,
                                                  const QString &documento,
                                                  bool allowBlankDocument);

// ---- Entries --------------------------------------------------------------------------------

// "Depósito" is stored as D, "Em mãos" as M.
enum class EntryKind { Deposito, EmMaos };
QString entryKindLetter(EntryKind kind);

// The means of payment an entry is stored with: money received at once, or a cheque.
inline constexpr int kMoedaDinheiro = 1;
inline constexpr int kMoedaCheque = 2;

// The entry boxes as typed.
struct EntryInput
{
    EntryKind kind = EntryKind::Deposito;
    QString valor;
    QString documento;
    QString data;        // as the masked box gives it; blank when nothing was typed
    QString observacao;
    bool cheque = false;
    QString numcheque;
    QString numbanco;    // the chosen bank's number; blank when no bank is chosen
    QString titular;
    QString cliente;     // a client code
    QString vencimento;
};

// Where a cheque number may go: a text column keeps it as typed (leading zeros too); a
// numeric one takes digits only.
struct ChequeColumn
{
    bool isText = true;
    int maxLength = 15;
};

struct Entry
{
    EntryKind kind = EntryKind::Deposito;
    double valor = 0;
    QString documento;
    QDate data;
    QString observacao;
    bool cheque = false;
    QString numcheque;
    int numbanco = 0;
    QString titular;
    QVariant codcli;     // null when not given
    QDate vencimento;
};

// What is wrong, and the box it is in (its caption, as the message names it).
struct EntryProblem
{
    QString box;
    QString message;
};

std::variant<Entry, EntryProblem> readEntry(const EntryInput &input, const ChequeColumn &column);

// ---- Mileage --------------------------------------------------------------------------------

// Final minus initial odometer, for "Percorrido:"; nothing while the final reading is blank or
// either is not a number. A blank initial reading counts as 0.
std::optional<double> distanceDriven(const QString &initial, const QString &final);

} // namespace settlement
} // namespace kav

namespace kav::settlement {

// What the printed settlement sheet of a block shows, read in one go.
struct LoadedKitLine
{
    qint64 codkitbloco = 0;
    QString descricao;
    int qtd = 0;
    double vlrunitario = 0;
    double vltotal = 0;
};

struct ClientKitLine
{
    int numficha = 0;
    QString cliente;
    QString kit;
    double vlkit = 0;
    double vlvendido = 0;
    double vldevolucao = 0;
};

struct ExpenseLine
{
    QDate data;
    QString descricao;
    QString documento;
    double valor = 0;
};

struct EntryLine
{
    QString tipo;        // D or M
    bool cheque = false;
    QDate data;
    double valor = 0;
    QString numcheque;
    QString banco;       // the bank's name when its number names one, else the number
    QDate vencimento;
    QString historico;
};

struct BlockDetails
{
    qint64 codbloco = 0;
    QString descricao;
    QString rota;
    QString representante;
    QString veiculo;
    QDate dtsaida;
    QDate dtvolta;
    QVariant diastrabalhados;
    QVariant kmveiculoinicial;
    QVariant kmveiculofinal;
    std::vector<LoadedKitLine> kits;
    std::vector<ClientKitLine> clientKits;
    std::vector<ExpenseLine> expenses;
    std::vector<EntryLine> entries;
    // The block row's own figures, by column (vldepositado, vlemmaos, ...).
    QVariantMap valores;
};

// The sums the sheet prints under its lists.
struct DetailTotals
{
    double kits = 0;
    double clientKitValue = 0;
    double sold = 0;
    double returned = 0;
    double expenses = 0;
    double deposits = 0;
    double inHand = 0;
    double cheques = 0;
    double entries = 0;
};
DetailTotals detailTotals(const BlockDetails &details);

} // namespace kav::settlement
