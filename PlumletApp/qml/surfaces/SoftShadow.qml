import QtQuick

// A soft drop shadow from a few widening translucent outlines: shader effects are not
// drawn by the software renderer.
Item {
    id: shadow

    property real radius: 0
    property real strength: 0.09
    property int spread: 3
    property real offsetY: 1

    Repeater {
        model: shadow.spread
        Rectangle {
            required property int index
            x: -(index + 1)
            y: shadow.offsetY - (index + 1)
            width: shadow.width + 2 * (index + 1)
            height: shadow.height + 2 * (index + 1)
            radius: shadow.radius + index + 1
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, shadow.strength * (shadow.spread - index) / (shadow.spread + 1))
        }
    }
}
