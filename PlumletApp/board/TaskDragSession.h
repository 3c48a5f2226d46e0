#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <optional>

// The drag of one board row in progress: which task is dragged and where it would land.
struct TaskDragSession {
    QUuid source;
    std::optional<QUuid> target;
    bool after = false;

    // The drag data type; other applications never offer it, so a drag carrying it is ours.
    static QString mimeType();

    // The dragged task's id as upper-case canonical UUID text in UTF-8, nothing else.
    static QByteArray payload(const QUuid &id);

    // Reads a payload back: invalid UTF-8 is replaced, not rejected; anything but a
    // 36-character hyphenated UUID is no id at all.
    static std::optional<QUuid> idFromPayload(const QByteArray &data);

    friend bool operator==(const TaskDragSession &, const TaskDragSession &) = default;
};
