import QtQuick
import Plumlet

// One of our symbol icons, drawn at its size and tinted.
Item {
    id: symbol

    required property string name
    property color color: NoteColor.ink
    property real size: 14

    // An Image's implicit size is read-only; the frame carries the size instead.
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Image {
        anchors.fill: parent
        sourceSize: Qt.size(Math.ceil(symbol.size * Screen.devicePixelRatio), Math.ceil(symbol.size * Screen.devicePixelRatio))
        source: "image://symbol/" + symbol.name + "/" + symbol.color.toString().substring(1)
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
}
