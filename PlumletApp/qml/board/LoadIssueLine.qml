import QtQuick
import Plumlet

// Why the data file could not be used; shown on both tabs while the store refuses changes.
ReadText {
    leftPadding: 22
    rightPadding: 22
    topPadding: 8
    color: NoteColor.coral
    font.pixelSize: 11
    wrapMode: Text.Wrap
}
