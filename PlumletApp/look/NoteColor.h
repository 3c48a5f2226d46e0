/*
 * Exposes the palette to QML as read-only properties and to C++ as static lookups. No colour is
 * stored: each getter asks the appearance whether it is dark and looks the value up on every read.
 * One signal serves the whole set, so a switch between light and dark makes the bindings read
 * their colours again.
 */
#pragma once

#include "TodoPriority.h"
#include "platform/Appearance.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The note's palette. Every member has a light and a dark value; the QML properties
// resolve against the current appearance and change with it.
class NoteColor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor ink READ ink NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor line READ line NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor action READ action NOTIFY changed)
    Q_PROPERTY(QColor actionText READ actionText NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor veil READ veil NOTIFY changed)
    Q_PROPERTY(QColor coral READ coral NOTIFY changed)
    Q_PROPERTY(QColor low READ low NOTIFY changed)
    Q_PROPERTY(QColor normal READ normal NOTIFY changed)
    Q_PROPERTY(QColor high READ high NOTIFY changed)

public:
    // A new member needs a case in resolve(), or it comes out in ink's colours, and a property
    // with its getter before QML can use it.
    enum class Member { ink, secondary, line, accent, action, actionText, surface, veil, coral };

    // The appearance is an argument, so C++ code can ask for either variant without a NoteColor
    // object.
    static QColor resolve(Member member, bool dark);
    static QColor tint(TodoPriority priority, bool dark);

    explicit NoteColor(QObject *parent = nullptr);

    bool dark() const { return m_appearance.dark(); }
    QColor ink() const { return resolve(Member::ink, dark()); }
    QColor secondary() const { return resolve(Member::secondary, dark()); }
    QColor line() const { return resolve(Member::line, dark()); }
    QColor accent() const { return resolve(Member::accent, dark()); }
    QColor action() const { return resolve(Member::action, dark()); }
    QColor actionText() const { return resolve(Member::actionText, dark()); }
    QColor surface() const { return resolve(Member::surface, dark()); }
    QColor veil() const { return resolve(Member::veil, dark()); }
    QColor coral() const { return resolve(Member::coral, dark()); }
    // The three priority colours go through tint(), not resolve(); `high` is the same colour as
    // `coral`.
    QColor low() const { return tint(TodoPriority::low, dark()); }
    QColor normal() const { return tint(TodoPriority::normal, dark()); }
    QColor high() const { return tint(TodoPriority::high, dark()); }

    // QML tracks the properties a binding reads, not what a method reads inside. A binding that
    // calls this should read `dark` too, to be evaluated again when the appearance changes.
    Q_INVOKABLE QColor priorityTint(Todo::Priority priority) const { return tint(priority, dark()); }
    // The colour at the given opacity (QML's Qt.alpha arrives only in later Qt versions).
    Q_INVOKABLE static QColor faded(const QColor &color, qreal opacity);

signals:
    void changed();

private:
    // Held by value, so it exists before the constructor body connects to it and lives as long as
    // the palette.
    Appearance m_appearance;
};
