#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Which list the window shows: the board or the history, and the history's filter and search.
class NavigationModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to NoteView")
    Q_PROPERTY(Tab tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(Filter filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(bool onBoard READ onBoard NOTIFY tabChanged)
    Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)
    Q_PROPERTY(QVariantList filters READ filters CONSTANT)
    Q_PROPERTY(QString titleKey READ titleKey NOTIFY tabChanged)
    // The history's search text; it narrows the list on top of the filter.
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)

public:
    enum class Tab { board, history };
    Q_ENUM(Tab)
    enum class Filter { all, pending, complete };
    Q_ENUM(Filter)

    static QString rawValue(Tab tab);
    static QString rawValue(Filter filter);

    using QObject::QObject;

    Tab tab() const { return m_tab; }
    bool onBoard() const { return m_tab == Tab::board; }
    // A tab button pressed, the current one included: tabChosen, then tabChanged if it is another.
    void setTab(Tab tab);
    Filter filter() const { return m_filter; }
    void setFilter(Filter filter);
    QVariantList tabs() const;
    QVariantList filters() const;
    QString titleKey() const;
    QString search() const { return m_search; }
    void setSearch(const QString &search);

signals:
    void tabChosen();
    void tabChanged();
    void filterChanged();
    void searchChanged();

private:
    Tab m_tab = Tab::board;
    Filter m_filter = Filter::all;
    QString m_search;
};
