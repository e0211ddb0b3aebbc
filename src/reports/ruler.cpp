#include "reports/ruler.h"

namespace kav {

QString linhatracejada()
{
    return QString(96, u'-');
}

} // namespace kav
