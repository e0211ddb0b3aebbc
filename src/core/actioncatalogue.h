#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace kav {

// One entry of the main window's catalogue of numbered actions. The catalogue is the
// vocabulary of the profile permissions: a few of its actions have a flag column in cadperfil.
struct CatalogueAction
{
    QString name;      // identifier, unique in the catalogue ("CadCliente")
    QString category;  // "Cadastros", "Operações", "Relatorios", "Analises", ...
    QString caption;   // number, " - " and text, kept exactly as users know it
};

// Every action, in catalogue order.
const std::vector<CatalogueAction> &actionCatalogue();

// The action of that name, or nullptr when the catalogue has none.
const CatalogueAction *findCatalogueAction(const QString &actionName);

// The cadperfil column that grants the action, or nothing when no column guards it (also for a
// name the catalogue does not know). The result is one of a fixed set of column names.
std::optional<QString> permissionColumn(const QString &actionName);

} // namespace kav
