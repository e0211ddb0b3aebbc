#pragma once

#include <QColor>
#include <QIcon>
#include <QMap>
#include <QWidget>

class QTabBar;
class QStackedWidget;
class QToolButton;
class QHBoxLayout;

namespace kav {

// The ribbon of the main window: tabs over groups of large buttons with pictures.
class Ribbon : public QWidget
{
    Q_OBJECT
public:
    explicit Ribbon(QWidget *parent = nullptr);

    // Adds a large button to a group of a tab, both created on first use, in call order.
    QToolButton *addButton(const QString &tab, const QString &group, const QString &caption,
                           const QIcon &icon);
    QToolButton *button(const QString &caption) const { return m_buttons.value(caption); }
    QTabBar *tabBar() const { return m_tabs; }
    QStringList tabCaptions() const;

    // A picture for a large button: a coloured tile with a white symbol.
    static QIcon tileIcon(QChar symbol, const QColor &color);

private:
    struct Page
    {
        QWidget *widget;
        QHBoxLayout *layout;
        QMap<QString, QHBoxLayout *> groups;
    };
    Page &page(const QString &tab);

    QTabBar *m_tabs;
    QStackedWidget *m_pages;
    QMap<QString, Page> m_pageByTab;
    QMap<QString, QToolButton *> m_buttons;
};

} // namespace kav
