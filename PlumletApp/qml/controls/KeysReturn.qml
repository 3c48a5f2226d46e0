import QtQuick

// Set on a popup (as target): notes which control has the keyboard as the popup opens and
// hands the keyboard back there when it closes, if that control can still take it. Left to
// itself, a popup chosen from a menu leaves the keys nowhere when it closes.
Connections {
    property Item returnTo: null

    function onAboutToShow() {
        returnTo = target.parent ? target.parent.Window.activeFocusItem : null
    }

    function onClosed() {
        if (returnTo && returnTo.visible && returnTo.enabled)
            returnTo.forceActiveFocus()
        returnTo = null
    }
}
