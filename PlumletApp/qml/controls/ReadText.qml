import QtQuick

// A text that assistive technologies read as well as eyes do: in the accessibility tree as
// static text named by what it shows. Texts inside a button are read through the button.
Text {
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
