import QtQuick
import QtQuick.Controls.Basic
import Plumlet

// The frame around a board row that makes it movable: the drag handle at the trailing edge,
// the drop target with its insertion mark, and the move actions. The row itself goes inside.
// When the row cannot move (history, a board of one task) the frame shows the bare row.
Item {
    id: frame
    property bool reorderable: true
    required property string taskId
    required property string taskText
    required property TaskDragState dragState
    property bool canMoveUp
    property bool canMoveDown
    // The list stops scrolling while this is true, so the handle keeps the drag.
    readonly property bool handlePressed: handleArea.pressed
    default property alias content: slot.data

    signal moveUp()
    signal moveDown()
    // A right click at this point of the row: the list opens its row menu there.
    signal menuRequested(point position)
    // Where a drag is over this row (y in the row), and when it leaves: the list scrolls
    // while the pointer is near its edges.
    signal dragMoved(real y)
    signal dragLeft()

    // Where the handle was grabbed, in the row: the preview keeps that offset to the pointer.
    property point grabbedAt

    implicitHeight: Math.max(slot.implicitHeight, frame.reorderable ? handle.height : 0)

    // Placed by hand rather than by a layout: rows are laid out again on every scroll step.
    Item {
        id: slot
        width: frame.width - (frame.reorderable ? handle.width + 4 : 0)
        height: frame.height
        implicitHeight: children.length > 0 ? children[0].implicitHeight : 0
    }

    Item {
        id: handle
        visible: frame.reorderable
        objectName: "reorder-" + frame.taskId
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 32

        Accessible.role: Accessible.Button
        Accessible.name: Wording.format(qsTr("调整顺序：%@"), frame.taskText)
        Accessible.description: qsTr("拖动调整顺序")
        Accessible.onScrollUpAction: if (frame.canMoveUp) frame.moveUp()
        Accessible.onScrollDownAction: if (frame.canMoveDown) frame.moveDown()

        Symbol {
            anchors.centerIn: parent
            name: "line.3.horizontal"
            size: 12
            color: NoteColor.secondary
        }

        MouseArea {
            id: handleArea
            anchors.fill: parent
            preventStealing: true
            cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
            hoverEnabled: true
            drag.target: dragItem
            drag.threshold: 4
            onPressed: (mouse) => {
                frame.grabbedAt = mapToItem(frame, mouse.x, mouse.y)
                // The preview is made when a drag may start, not for every row shown.
                preview.active = true
                preview.item.grabToImage((result) => dragItem.Drag.imageSource = result.url)
            }
            onReleased: {
                dragItem.x = 0
                dragItem.y = 0
            }
            // The platform drag runs its own loop until the drop; started from here, not
            // bound to the gesture, so its end cannot feed back into its start.
            drag.onActiveChanged: {
                if (!drag.active)
                    return
                frame.dragState.start(frame.taskId)
                dragItem.Drag.mimeData = { [frame.dragState.mimeType]: frame.dragState.payload(frame.taskId) }
                // The attached drag only starts once it is active; startDrag() then runs
                // the platform's drag until the drop.
                dragItem.Drag.active = true
                dragItem.Drag.startDrag()
                dragItem.Drag.active = false
                dragItem.x = 0
                dragItem.y = 0
            }
            ToolTip.visible: containsMouse && !pressed
            ToolTip.delay: 700
            ToolTip.text: qsTr("拖动调整顺序")
        }

        Item {
            id: dragItem
            width: 1
            height: 1
            Drag.dragType: Drag.None
            Drag.supportedActions: Qt.MoveAction
            Drag.proposedAction: Qt.MoveAction
            // The preview stands where the row's trailing end was, under the same point.
            Drag.hotSpot.x: Math.max(0, Math.min(preview.width, preview.width - (frame.width - frame.grabbedAt.x)))
            Drag.hotSpot.y: Math.max(0, Math.min(preview.height, frame.grabbedAt.y - (frame.height - preview.height) / 2))
        }
    }

    // The picture under the pointer while dragging: the task's text on one line on a capsule.
    Loader {
        id: preview
        active: false
        x: -10000
        sourceComponent: Rectangle {
            visible: false
            width: Math.min(previewText.implicitWidth, 260) + 18
            height: previewText.implicitHeight + 10
            radius: height / 2
            color: NoteColor.faded(NoteColor.surface, 0.92)
            border.width: 0.5
            border.color: NoteColor.line
            Text {
                id: previewText
                anchors.centerIn: parent
                width: Math.min(implicitWidth, 260)
                text: frame.taskText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13
                color: NoteColor.ink
            }
        }
    }

    DropArea {
        anchors.fill: parent
        enabled: frame.reorderable
        onEntered: (drag) => {
            drag.accepted = frame.dragState.validate(drag.formats)
            if (drag.accepted) {
                frame.dragState.update(frame.taskId, drag.y, frame.height)
                frame.dragMoved(drag.y)
            }
        }
        onPositionChanged: (drag) => {
            frame.dragState.update(frame.taskId, drag.y, frame.height)
            frame.dragMoved(drag.y)
        }
        onExited: {
            frame.dragState.exit(frame.taskId)
            frame.dragLeft()
        }
        onDropped: (drop) => {
            frame.dragLeft()
            const mime = frame.dragState.mimeType
            const data = drop.formats.indexOf(mime) >= 0 ? drop.getDataAsArrayBuffer(mime) : new ArrayBuffer(0)
            if (frame.dragState.drop(frame.taskId, drop.y, frame.height, drop.formats, data))
                drop.accept(Qt.MoveAction)
            else
                drop.accepted = false
        }
    }

    Rectangle {
        objectName: "insertionMark"
        visible: frame.dragState.active && frame.dragState.target === frame.taskId
        width: frame.width
        height: 3
        radius: 1.5
        y: frame.dragState.after ? frame.height - height : 0
        color: NoteColor.accent
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => frame.menuRequested(eventPoint.position)
    }
}
