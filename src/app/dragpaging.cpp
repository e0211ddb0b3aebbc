#include "app/dragpaging.h"

#include "core/pagedquerymodel.h"

#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

namespace kav {

namespace {

// How long the thumb must rest before the rows under it are read.
constexpr int kRestMs = 60;

class DragPaging : public QObject
{
public:
    explicit DragPaging(QTableView *grid)
        : QObject(grid)
        , m_grid(grid)
    {
        setObjectName(QStringLiteral("dragPaging"));
        m_rest.setSingleShot(true);
        m_rest.setInterval(kRestMs);
        QScrollBar *bar = grid->verticalScrollBar();
        connect(bar, &QScrollBar::sliderPressed, this, [this] { hold(true); });
        connect(bar, &QScrollBar::sliderMoved, this, [this] { m_rest.start(); });
        connect(bar, &QScrollBar::sliderReleased, this, [this] {
            m_rest.stop();
            showRows();
        });
        connect(&m_rest, &QTimer::timeout, this, [this] {
            showRows();
            // Still held by the mouse: the next move passes over pages again.
            if (m_grid->verticalScrollBar()->isSliderDown())
                hold(true);
        });
    }

private:
    PagedQueryModel *paged() const { return qobject_cast<PagedQueryModel *>(m_grid->model()); }
    void hold(bool held)
    {
        if (PagedQueryModel *model = paged())
            model->holdReads(held);
    }
    // Reads and paints the rows in view now, while the list is let go.
    void showRows()
    {
        hold(false);
        m_grid->viewport()->repaint();
    }

    QTableView *m_grid;
    QTimer m_rest;
};

} // namespace

void readPagesWhereTheDragRests(QTableView *grid)
{
    if (!grid->findChild<QObject *>(QStringLiteral("dragPaging"), Qt::FindDirectChildrenOnly))
        new DragPaging(grid);
}

} // namespace kav
