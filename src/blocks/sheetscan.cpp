/*
 * Turns a scanned sheet code into the sheet, or into this block's client kit holding it, and tells
 * the scan box why a code is refused. clientKitOfScannedSheet runs scannedSheet first, then asks
 * the store.
 */
#include "blocks/sheetscan.h"

#include "app/scanbox.h"
#include "stores/clientkitstore.h"

namespace kav {

std::optional<scancodes::SheetCode> scannedSheet(ScanBox &box, const QString &code)
{
    const auto sheet = scancodes::parseSheetCode(code);
    if (!sheet)
        box.refuse(QStringLiteral("O código \"%1\" não é de uma ficha.").arg(code));
    return sheet;
}

std::optional<qint64> clientKitOfScannedSheet(const ClientKitStore &store, ScanBox &box,
                                              const QString &code, qint64 codbloco)
{
    const auto sheet = scannedSheet(box, code);
    if (!sheet)
        return std::nullopt;
    // Messages show the padded form, K000123-0041, even when k123-41 was scanned.
    const QString printed = scancodes::sheetCode(sheet->codkitbloco, sheet->numficha);
    const auto holder = store.clientKitOfSheet(sheet->codkitbloco, sheet->numficha);
    if (!holder) {
        box.refuse(QStringLiteral("A ficha %1 ainda não foi entregue a nenhum cliente.")
                       .arg(printed));
        return std::nullopt;
    }
    // A sheet handed out in another block is refused, and the message names that block.
    if (holder->codbloco != codbloco) {
        box.refuse(QStringLiteral("A ficha %1 é do bloco %2, não deste.")
                       .arg(printed)
                       .arg(holder->codbloco));
        return std::nullopt;
    }
    // The confirmation comes only once every refusal above is passed.
    box.confirm(QStringLiteral("Ficha %1.").arg(printed));
    return holder->codclientekit;
}

} // namespace kav
