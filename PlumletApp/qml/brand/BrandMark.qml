import QtQuick
import Plumlet

// The brand picture, or the note symbol in the accent colour when it cannot be read.
Item {
    id: mark

    property real size: 40

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Image {
        anchors.fill: parent
        visible: BrandImage.source.toString() !== ""
        source: BrandImage.source
        sourceSize: Qt.size(mark.size * 2, mark.size * 2)
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }

    Symbol {
        anchors.fill: parent
        visible: BrandImage.source.toString() === ""
        name: "note.text"
        size: mark.size
        color: NoteColor.accent
    }
}
