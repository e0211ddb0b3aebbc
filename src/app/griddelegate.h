#pragma once

#include <QCache>
#include <QFont>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace kav {

// Paints the read-only grids. The style's own item painting lays each cell's text out three
// times (to size it, to elide it, to draw it); a list that changes with every keystroke spends
// most of its time there. This fills a selected cell as the style does and draws the text from a
// cache of laid-out texts, so a cell's text is shaped at most once while it stays shown.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GridDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    const QStaticText &laidOut(const QString &text, const QFont &font, int width) const;

    struct Entry
    {
        QStaticText text;
    };
    mutable QCache<QString, Entry> m_texts;
    mutable QFont m_font;
};

} // namespace kav
