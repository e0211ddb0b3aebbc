#pragma once

#include <QCache>
#include <QFont>
#include <QStaticText>
#include <QStyledItemDelegate>

class QTableView;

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

    // Draws the grid lines itself, for a view whose own grid is turned off: the view draws them
    // pixel by pixel, a third of a list's painting, where two filled rectangles per cell cost
    // next to nothing. The lines land where the view puts them: each cell's right and bottom
    // edge, in the style's grid colour.
    static void drawGridOf(QTableView *view);

private:
    const QStaticText &laidOut(const QString &text, const QFont &font, int width) const;

    struct Entry
    {
        QStaticText text;
    };
    mutable QCache<QString, Entry> m_texts;
    mutable QFont m_font;
    bool m_drawsGrid = false;
};

} // namespace kav
