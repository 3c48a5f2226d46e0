import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Plumlet

// The popover's content: the title with the value in the chosen language's percent
// format, a 5 % slider, and its two ends. Reduce Transparency pins it at 0.
ColumnLayout {
    id: panel

    required property NoteView view
    readonly property bool reduced: Desktop.reduceTransparency
    readonly property real shown: reduced ? 0 : view.windowState.backgroundTransparency

    spacing: 9

    RowLayout {
        Layout.fillWidth: true

        // Long titles wrap inside the panel instead of pushing the value out of it.
        ReadText {
            Layout.fillWidth: true
            text: qsTr("背景透明度")
            color: NoteColor.ink
            font.pixelSize: 13
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }

        ReadText {
            Layout.alignment: Qt.AlignTop
            // Reads the language to follow its change (see Wording).
            text: Wording.current ? Wording.percent(panel.shown) : ""
            color: NoteColor.secondary
            font.pixelSize: 13
        }
    }

    Slider {
        id: slider
        objectName: "transparencySlider"
        Layout.fillWidth: true
        from: 0
        to: 1
        stepSize: 0.05
        snapMode: Slider.SnapAlways
        // The panel's one control has the keys as it opens: the arrow keys step at once.
        focus: true
        value: panel.shown
        enabled: !panel.reduced
        Accessible.name: qsTr("背景透明度")
        Accessible.description: Wording.current ? Wording.percent(panel.shown) : ""
        onMoved: panel.view.windowState.backgroundTransparency = Math.round(value * 20) / 20

        background: Rectangle {
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: slider.availableWidth
            height: 4
            radius: 2
            color: NoteColor.faded(NoteColor.ink, 0.12)

            Rectangle {
                width: slider.visualPosition * parent.width
                height: parent.height
                radius: 2
                color: slider.enabled ? NoteColor.accent : NoteColor.faded(NoteColor.secondary, 0.5)
            }
        }

        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: 18
            height: 18
            radius: 9
            color: slider.pressed ? NoteColor.veil : NoteColor.surface
            border.width: 1
            border.color: NoteColor.faded(NoteColor.ink, 0.25)
        }
    }

    RowLayout {
        Layout.fillWidth: true

        ReadText {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: qsTr("不透明")
            color: NoteColor.secondary
            font.pixelSize: 11
            wrapMode: Text.Wrap
        }

        ReadText {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: qsTr("通透")
            color: NoteColor.secondary
            font.pixelSize: 11
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignRight
        }
    }

    ReadText {
        Layout.fillWidth: true
        visible: panel.reduced
        text: qsTr("已开启系统“减少透明度”")
        color: NoteColor.secondary
        font.pixelSize: 11
        wrapMode: Text.Wrap
    }
}
