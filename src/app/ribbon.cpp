/*
 * Lays out a ribbon as a tab bar over a stacked widget, with one page per tab caption. page()
 * creates a page on first use and adds the tab and the stacked page together, so tab index and
 * page index stay equal and currentChanged can switch pages directly. addButton finds or creates
 * the group frame on that page, puts it before the page's trailing stretch, and records the button
 * by caption for button(). tileIcon draws pictures and uses no ribbon state.
 */
#include "app/ribbon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

Ribbon::Ribbon(QWidget *parent)
    : QWidget(parent)
    , m_tabs(new QTabBar(this))
    , m_pages(new QStackedWidget(this))
{
    // The object names here and on pages and groups are what the style sheet's # selectors match.
    setObjectName(QStringLiteral("Ribbon"));
    // A plain QWidget paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // Set on the ribbon, these rules cascade to the tab bar, pages, group frames, captions and
    // tool buttons created later.
    setStyleSheet(QStringLiteral(
        "#Ribbon { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #dbe7f6,"
        " stop:1 #c3d6ee); border-bottom: 1px solid #8fadd6; }"
        "#RibbonPage { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f8fd,"
        " stop:1 #dce8f7); border: 1px solid #a8c1e3; }"
        "QTabBar::tab { padding: 4px 18px; color: #15428b; background: transparent;"
        " border: 1px solid transparent; border-bottom: none; }"
        "QTabBar::tab:selected { background: #f4f8fd; border-color: #a8c1e3;"
        " border-top-left-radius: 3px; border-top-right-radius: 3px; font-weight: bold; }"
        "QTabBar::tab:hover:!selected { background: #e8f0fb; }"
        "QToolButton { border: 1px solid transparent; border-radius: 3px; padding: 2px;"
        " color: #15428b; }"
        "QToolButton:hover { background: #fde9a9; border-color: #e5c365; }"
        "QToolButton:pressed { background: #fbd26b; }"
        "QLabel#RibbonGroupCaption { color: #3e6aaa; }"
        "QFrame#RibbonGroup { border-right: 1px solid #b7cbe8; }"));
    // Tabs keep their text width and draw no base line under the bar.
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    // Neither the tabs nor the buttons take focus, so the keyboard stays with the open screen.
    m_tabs->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_pages);
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
}

// Captions come in tab order, which is the order tabs were first used.
QStringList Ribbon::tabCaptions() const
{
    QStringList captions;
    for (int i = 0; i < m_tabs->count(); ++i)
        captions << m_tabs->tabText(i);
    return captions;
}

Ribbon::Page &Ribbon::page(const QString &tab)
{
    // Tabs are found by exact caption, so captions differing only in case make two tabs.
    auto it = m_pageByTab.find(tab);
    if (it != m_pageByTab.end())
        return *it;
    auto *widget = new QWidget;
    widget->setObjectName(QStringLiteral("RibbonPage"));
    widget->setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(4, 4, 4, 2);
    layout->setSpacing(0);
    // The stretch stays last; groups are inserted before it so they pack to the left.
    layout->addStretch();
    m_pages->addWidget(widget);
    m_tabs->addTab(tab);
    return *m_pageByTab.insert(tab, Page{widget, layout, {}});
}

QToolButton *Ribbon::addButton(const QString &tab, const QString &group, const QString &caption,
                               const QIcon &icon)
{
    Page &p = page(tab);
    // An unknown group yields null here, which triggers its creation.
    QHBoxLayout *buttons = p.groups.value(group);
    if (!buttons) {
        auto *frame = new QFrame(p.widget);
        frame->setObjectName(QStringLiteral("RibbonGroup"));
        auto *column = new QVBoxLayout(frame);
        column->setContentsMargins(6, 0, 6, 0);
        column->setSpacing(2);
        buttons = new QHBoxLayout;
        buttons->setSpacing(2);
        column->addLayout(buttons);
        auto *label = new QLabel(group, frame);
        label->setObjectName(QStringLiteral("RibbonGroupCaption"));
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        // count() - 1 is the stretch's index: with one group already, count is 2 and the new frame
        // goes to index 1, after that group and before the stretch.
        p.layout->insertWidget(p.layout->count() - 1, frame);
        p.groups.insert(group, buttons);
    }
    // Gets its parent from the group's layout, which sits in the frame.
    auto *button = new QToolButton;
    button->setText(caption);
    button->setToolTip(caption);
    button->setIcon(icon);
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumWidth(72);
    button->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(button);
    // Keyed by caption alone: a repeated caption, even on another tab, makes button() return the
    // later one, while both stay on screen.
    m_buttons.insert(caption, button);
    return button;
}

// A 64-pixel pixmap holds a 58-pixel tile inset by 3 with corners of radius 12, shaded from a
// lighter to a darker shade of the colour and outlined darker still.
QIcon Ribbon::tileIcon(QChar symbol, const QColor &color)
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, 64);
    gradient.setColorAt(0, color.lighter(135));
    gradient.setColorAt(1, color.darker(115));
    QPainterPath tile;
    tile.addRoundedRect(QRectF(3, 3, 58, 58), 12, 12);
    painter.fillPath(tile, gradient);
    painter.setPen(QPen(color.darker(150), 2));
    painter.drawPath(tile);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(36);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // A text box 62 pixels high centres the symbol one pixel above the tile's centre.
    painter.drawText(QRect(0, 0, 64, 62), Qt::AlignCenter, QString(symbol));
    return QIcon(pixmap);
}

} // namespace kav
