#include "registries/clientlogic.h"

#include <QUrlQuery>

namespace kav {

QString formatDaysOverdue(int days)
{
    if (days <= 0)
        return {};
    return days == 1 ? QStringLiteral("1 dia") : QStringLiteral("%1 dias").arg(days);
}

bool ClientAddress::isUsable() const
{
    return !endereco.trimmed().isEmpty() && !cidade.trimmed().isEmpty();
}

QString ClientAddress::text() const
{
    QStringList parts;
    for (const QString &part : {endereco, numero, bairro, cidade, uf}) {
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    }
    return parts.join(QStringLiteral(", "));
}

QUrl mapSearchUrl(const ClientAddress &address)
{
    // Encoded beforehand: a bare "+" would reach the map site as a blank, and "&", "#" or ";"
    // would cut the query short.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("query"),
                       QString::fromLatin1(QUrl::toPercentEncoding(address.text())));
    QUrl url(QStringLiteral("https://www.openstreetmap.org/search"));
    url.setQuery(query);
    return url;
}

} // namespace kav
