pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Plumlet

// A small date-and-time field: the pieces in the display language's order, each a Tab stop;
// Up and Down step the focused piece, digits fill it and move on once it is full, a letter
// picks the day period, Left and Right move between pieces, and the stepper beside the
// field steps the piece that was focused last. Every piece keeps the width of its widest
// value, so the field and its stepper never shift.
FocusScope {
    id: field
    required property double value
    required property string languageTag
    property string accessibleName
    signal edited(double value)

    property int current: 0

    implicitWidth: frame.implicitWidth + stepper.implicitWidth + 6
    implicitHeight: 30

    DateTimeFieldModel {
        id: fieldModel
        value: field.value
        languageTag: field.languageTag
        onEdited: (seconds) => field.edited(seconds)
    }

    // Moving by arrow or pointer ends the digits typed into a piece; moving on because the
    // piece is full has ended them already.
    function focusPiece(index) {
        fieldModel.finishTyping()
        showPiece(index)
    }

    function showPiece(index) {
        field.current = Math.max(0, Math.min(index, pieces.count - 1))
        const piece = pieces.itemAt(field.current)
        if (piece && !piece.activeFocus)
            piece.forceActiveFocus()
    }

    FontMetrics {
        id: metrics
        font.pixelSize: 13
    }

    Rectangle {
        id: frame
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: row.implicitWidth + 14
        implicitHeight: 26
        radius: 6
        color: NoteColor.faded(NoteColor.surface, 0.58)
        border.width: 1
        border.color: field.activeFocus ? NoteColor.faded(NoteColor.accent, 0.65) : NoteColor.line

        Row {
            id: row
            anchors.centerIn: parent
            Repeater {
                id: pieces
                // Counted, not listed: a new value keeps the pieces (and the focused one) in place.
                model: fieldModel.segments.length
                delegate: Row {
                    id: piece
                    required property int index
                    readonly property var segment: fieldModel.segments[index]

                    readonly property string shown: fieldModel.typingIndex === index && fieldModel.typedYear !== ""
                                                    ? fieldModel.typedYear : segment.text
                    objectName: "datePiece-" + index

                    Accessible.role: Accessible.SpinBox
                    Accessible.name: field.accessibleName
                    Accessible.description: shown
                    activeFocusOnTab: true

                    Keys.onUpPressed: field.current = fieldModel.step(index, 1)
                    Keys.onDownPressed: field.current = fieldModel.step(index, -1)
                    Keys.onLeftPressed: field.focusPiece(index - 1)
                    Keys.onRightPressed: field.focusPiece(index + 1)
                    Keys.onPressed: (event) => {
                        // Only printable characters; Tab, Return and Escape go on to the window.
                        if (event.text.length !== 1 || event.text.charCodeAt(0) <= 32
                                || event.modifiers & (Qt.ControlModifier | Qt.AltModifier))
                            return
                        if (event.text >= "0" && event.text <= "9")
                            field.showPiece(fieldModel.typeDigit(index, Number(event.text)))
                        else
                            field.showPiece(fieldModel.typeText(index, event.text))
                        event.accepted = true
                    }
                    onActiveFocusChanged: {
                        if (activeFocus)
                            field.current = index
                        else if (fieldModel.typingIndex === index)
                            fieldModel.finishTyping()
                    }

                    Rectangle {
                        width: Math.max(label.implicitWidth,
                                        ...piece.segment.samples.map((sample) => metrics.advanceWidth(sample))) + 4
                        height: label.implicitHeight + 2
                        radius: 3
                        color: piece.activeFocus ? NoteColor.accent : "transparent"
                        Text {
                            id: label
                            anchors.centerIn: parent
                            text: piece.shown
                            font: metrics.font
                            color: piece.activeFocus ? NoteColor.surface : NoteColor.ink
                        }
                        TapHandler { onTapped: field.focusPiece(piece.index) }
                    }
                    Text {
                        text: piece.segment.separator
                        font.pixelSize: 13
                        color: NoteColor.secondary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }

    Column {
        id: stepper
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        Repeater {
            model: [1, -1]
            delegate: AbstractButton {
                id: arrow
                required property int modelData
                width: 16
                height: 13
                focusPolicy: Qt.NoFocus
                Accessible.name: field.accessibleName
                onClicked: fieldModel.step(field.current, modelData)
                contentItem: Item {
                    Symbol {
                        anchors.centerIn: parent
                        name: arrow.modelData > 0 ? "chevron.up" : "chevron.down"
                        size: 8
                        color: NoteColor.secondary
                    }
                }
                background: Rectangle {
                    radius: 3
                    color: arrow.pressed ? NoteColor.faded(NoteColor.ink, 0.1) : "transparent"
                }
            }
        }
    }
}
