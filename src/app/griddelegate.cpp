#include "app/griddelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTableView>

namespace kav {

namespace {
// Enough for a few screens of cells of several grids.
constexpr int cachedTexts = 4000;
}

GridDelegate::GridDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_texts(cachedTexts)
{
}

const QStaticText &GridDelegate::laidOut(const QString &text, const QFont &font, int width) const
{
    if (font != m_font) {
        m_texts.clear();
        m_font = font;
    }
    QString key = text;
    key += QChar(0x1f);
    key += QString::number(width);
    if (Entry *entry = m_texts.object(key))
        return entry->text;
    auto *entry = new Entry;
    entry->text.setTextFormat(Qt::PlainText);
    entry->text.setPerformanceHint(QStaticText::AggressiveCaching);
    entry->text.setText(text);
    entry->text.prepare(QTransform(), font);
    // Most cells fit; only the ones that do not are measured again to be cut.
    if (entry->text.size().width() > width) {
        entry->text.setText(QFontMetrics(font).elidedText(text, Qt::ElideRight, width));
        entry->text.prepare(QTransform(), font);
    }
    m_texts.insert(key, entry);
    return m_texts.object(key)->text;
}

void GridDelegate::drawGridOf(QTableView *view)
{
    auto *delegate = qobject_cast<GridDelegate *>(view->itemDelegate());
    if (!delegate)
        return;
    delegate->m_drawsGrid = true;
    view->setShowGrid(false);
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    // The grids' models give a display text and an alignment, nothing else; asking for just
    // those two spares a dozen lookups per cell.
    QStyleOptionViewItem opt = option;
    if (m_drawsGrid) {
        // What the view would leave for the cell with its grid on, and the lines beside it.
        const QRect cell = opt.rect;
        const int hint = (opt.widget ? opt.widget->style() : QApplication::style())
                             ->styleHint(QStyle::SH_Table_GridLineColor, &opt, opt.widget);
        const QColor line = QColor::fromRgba(static_cast<QRgb>(hint));
        painter->fillRect(QRect(cell.right(), cell.top(), 1, cell.height()), line);
        painter->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), line);
        opt.rect = cell.adjusted(0, 0, -1, -1);
    }
    const QVariant value = index.data(Qt::DisplayRole);
    if (value.isValid())
        opt.text = displayText(value, opt.locale);
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    if (alignment.isValid())
        opt.displayAlignment = Qt::Alignment(alignment.toInt());
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                            : QPalette::Inactive;
    const bool selected = opt.state & QStyle::State_Selected;

    // The view has filled alternate rows already; the selection is filled here, as the style
    // would.
    if (selected)
        painter->fillRect(opt.rect, opt.palette.brush(group, QPalette::Highlight));

    // The same margins the style leaves around item text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area = opt.rect.adjusted(margin, 0, -margin, 0);
    if (!opt.text.isEmpty() && area.width() > 0) {
        const QStaticText &laid = laidOut(opt.text, opt.font, area.width());
        const QSizeF size = laid.size();
        qreal x = area.left();
        if (opt.displayAlignment & Qt::AlignRight)
            x = area.right() + 1 - size.width();
        else if (opt.displayAlignment & Qt::AlignHCenter)
            x = area.left() + (area.width() - size.width()) / 2;
        const qreal y = area.top() + (area.height() - size.height()) / 2;
        // The laid-out text is cut to the cell's width already, so no clipping is needed; the
        // view goes on painting with this painter, so its pen and font are given back.
        const QPen pen = painter->pen();
        const QFont font = painter->font();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText
                                                          : QPalette::Text));
        painter->drawStaticText(QPointF(x, y), laid);
        painter->setPen(pen);
        painter->setFont(font);
    }

    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.rect = opt.rect;
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = opt.palette.color(group, selected ? QPalette::Highlight
                                                                  : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

} // namespace kav
