import QtQuick

// A breed on a card: its initial on a coloured disc, the name, where it
// comes from, and its size as a pill. A tap chooses it.
Item {
    id: row
    // Untyped: a var keeps the CellProxy alive while a reloading table tears
    // this layout down (the QML engine deletes a row no longer shown once no
    // layout holds it); a typed property would not hold it.
    required property var cell
    readonly property var view: cell.view
    readonly property var nameView: cell.outlet("nameLabel")
    readonly property var sizeView: cell.outlet("sizeLabel")
    readonly property string name: nameView.text !== undefined ? nameView.text : ""
    implicitHeight: Math.max(76, texts.implicitHeight + 26)

    Item {
        x: 16
        width: parent.width - 32
        height: parent.height
        CardBackground { anchors.fill: parent; radius: Theme.listCardRadius }
        Rectangle {
            anchors.fill: parent
            radius: Theme.listCardRadius
            color: row.view.selected || mouse.pressed ? Theme.purple8 : "transparent"
        }

        Rectangle {
            id: disc
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 46
            height: 46
            radius: width / 2
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.purple }
                GradientStop { position: 1; color: Theme.pink }
            }
            Text {
                anchors.centerIn: parent
                text: row.view.symbol !== undefined && row.view.symbol !== "" ? row.view.symbol
                      : row.name.length > 0 ? row.name.charAt(0) : ""
                font.family: Theme.fontFamily
                font.pixelSize: Theme.emblem
                font.bold: true
                color: "white"
            }
        }
        Column {
            id: texts
            anchors.left: disc.right
            anchors.leftMargin: Theme.space14
            anchors.right: sizePill.left
            anchors.rightMargin: Theme.space10
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.space3
            WoofsyLabel {
                width: parent.width
                view: row.nameView
                font.family: Theme.fontFamily
                font.pixelSize: Theme.headline
                font.bold: true
                color: Theme.ink
                wrapMode: Text.Wrap
            }
            WoofsyLabel {
                width: parent.width
                view: row.cell.outlet("originLabel")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.footnote
                color: Theme.secondaryText
                wrapMode: Text.Wrap
            }
        }
        Rectangle {
            id: sizePill
            anchors.right: parent.right
            anchors.rightMargin: Theme.space14
            anchors.verticalCenter: parent.verticalCenter
            visible: row.sizeView.text !== undefined && row.sizeView.text !== ""
            width: visible ? sizeText.implicitWidth + 20 : 0
            height: 26
            radius: height / 2
            color: Theme.softFill
            WoofsyLabel {
                id: sizeText
                anchors.centerIn: parent
                view: row.sizeView
                font.family: Theme.fontFamily
                font.pixelSize: Theme.caption
                font.bold: true
                color: Theme.purple
            }
        }
        MouseArea {
            id: mouse
            anchors.fill: parent
            onClicked: row.cell.select()
        }
    }
    Accessible.role: Accessible.Button
    Accessible.name: row.name
    Accessible.onPressAction: row.cell.select()
    activeFocusOnTab: true
    Keys.onSpacePressed: row.cell.select()
    Keys.onReturnPressed: row.cell.select()
    Keys.onEnterPressed: row.cell.select()
    FocusRing {}
}
