/*
 * Holds the chosen tab, filter and search text, and supplies the text keys and symbols that the
 * views show for them. Each setter stores the new value before it signals the change and ignores
 * an equal one, though setTab() reports the press in either case.
 */
#include "board/NavigationModel.h"

#include <QVariantMap>

QString NavigationModel::rawValue(Tab tab)
{
    return tab == Tab::board ? QStringLiteral("便签") : QStringLiteral("历史");
}

QString NavigationModel::rawValue(Filter filter)
{
    switch (filter) {
    case Filter::all:
        return QStringLiteral("全部");
    case Filter::pending:
        return QStringLiteral("待办");
    case Filter::complete:
        return QStringLiteral("已完成");
    }
    // Reached only by a value outside the enum, which reads as all.
    return QStringLiteral("全部");
}

void NavigationModel::setTab(Tab tab)
{
    // Sent before m_tab changes, so a listener still reads the old tab here.
    emit tabChosen();
    if (tab == m_tab)
        return;
    m_tab = tab;
    emit tabChanged();
}

void NavigationModel::setFilter(Filter filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    emit filterChanged();
}

QVariantList NavigationModel::tabs() const
{
    return {QVariantMap{{"value", QVariant::fromValue(Tab::board)}, {"key", rawValue(Tab::board)},
                        {"symbol", QStringLiteral("checklist")}},
            QVariantMap{{"value", QVariant::fromValue(Tab::history)}, {"key", rawValue(Tab::history)},
                        {"symbol", QStringLiteral("clock.arrow.circlepath")}}};
}

QVariantList NavigationModel::filters() const
{
    QVariantList filters;
    for (Filter filter : {Filter::all, Filter::pending, Filter::complete})
        filters.append(QVariantMap{{"value", QVariant::fromValue(filter)}, {"key", rawValue(filter)}});
    return filters;
}

QString NavigationModel::titleKey() const
{
    return m_tab == Tab::board ? QStringLiteral("待办事项") : QStringLiteral("历史记录");
}

void NavigationModel::setSearch(const QString &search)
{
    // The comparison is exact: adding one trailing space is a change and signals.
    if (search == m_search)
        return;
    m_search = search;
    emit searchChanged();
}
