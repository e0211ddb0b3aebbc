#pragma once

#include <QString>

namespace kav {

// The report ruler: a line of 96 hyphens, the width of the printed listings.
QString linhatracejada();

} // namespace kav
