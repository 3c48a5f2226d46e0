import QtQuick
import Plumlet

// The small bold heading above each of the editor's sections.
ReadText {
    font.pixelSize: 12
    font.weight: Font.DemiBold
    color: NoteColor.ink
}
