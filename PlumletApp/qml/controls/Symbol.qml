import QtQuick
import Plumlet

// One of our symbol icons, drawn at its size and tinted.
Image {
    id: symbol

    required property string name
    property color color: NoteColor.ink
    property real size: 14

    width: size
    height: size
    sourceSize: Qt.size(Math.ceil(size * Screen.devicePixelRatio), Math.ceil(size * Screen.devicePixelRatio))
    source: "image://symbol/" + name + "/" + color.toString().substring(1)
    fillMode: Image.PreserveAspectFit
    smooth: true
    Accessible.ignored: true
}
