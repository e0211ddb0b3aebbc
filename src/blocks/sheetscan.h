#pragma once

#include "blocks/scancodes.h"

#include <QString>
#include <optional>

namespace kav {

class ClientKitStore;
class ScanBox;

// A client sheet's bar code scanned on one block's screens. Each refusal is said on the box.

// The sheet the code names; a code that is not a sheet's is refused.
std::optional<scancodes::SheetCode> scannedSheet(ScanBox &box, const QString &code);

// The client kit of this block recorded with the scanned sheet. A code that is not a sheet's,
// a sheet no client received yet, and a sheet of another block are refused. Throws DbError.
std::optional<qint64> clientKitOfScannedSheet(const ClientKitStore &store, ScanBox &box,
                                              const QString &code, qint64 codbloco);

} // namespace kav
