import QtQuick

// A Label view: plain text (never markup), dissolving into new text.
Item {
    id: label
    property var view
    property alias font: text.font
    property alias color: text.color
    property alias horizontalAlignment: text.horizontalAlignment
    property alias wrapMode: text.wrapMode
    property alias lineHeight: text.lineHeight
    property alias elide: text.elide
    visible: view ? !view.hidden : true
    opacity: view && view.alpha !== undefined ? view.alpha : 1
    implicitHeight: text.implicitHeight
    implicitWidth: text.implicitWidth

    Text {
        id: ghost
        anchors.fill: parent
        opacity: 0
        textFormat: Text.PlainText
        font: text.font
        color: text.color
        horizontalAlignment: text.horizontalAlignment
        wrapMode: text.wrapMode
        lineHeight: text.lineHeight
        elide: text.elide
    }
    Text {
        id: text
        anchors.fill: parent
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text.text
        text: label.view && label.view.text !== undefined ? label.view.text : ""
    }
    CrossDissolve {
        view: label.view
        content: text
        ghost: ghost
        onCopyToGhost: ghost.text = text.text
    }
}
