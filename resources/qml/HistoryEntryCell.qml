import QtQuick

// One kept scan on a card: the thumbnail, the breed it is listed under (with
// "+1 dog" for a photo of several), when and from where, a pink note when
// the user corrected it, and a delete button. A tap on the card opens the
// result.
Item {
    id: row
    // Untyped: a var keeps the CellProxy alive while a reloading table tears
    // this layout down (the QML engine deletes a row no longer shown once no
    // layout holds it); a typed property would not hold it.
    required property var cell
    readonly property var view: cell.view
    readonly property var nameView: cell.outlet("nameLabel")
    readonly property var deleteView: cell.outlet("deleteButton")
    readonly property var correction: cell.outlet("correctionLabel")
    readonly property var otherDogs: cell.outlet("otherDogsLabel")
    implicitHeight: Math.max(96, texts.implicitHeight + 28)

    Item {
        id: card
        x: 16
        width: parent.width - 32
        height: parent.height
        CardBackground { anchors.fill: parent; radius: Theme.listCardRadius }
        Rectangle {
            anchors.fill: parent
            radius: Theme.listCardRadius
            color: row.view.selected || mouse.pressed ? Theme.purple8 : "transparent"
        }
        MouseArea {
            id: mouse
            anchors.fill: parent
            onClicked: row.cell.select()
        }

        Item {
            id: picture
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 68
            height: 68
            Rectangle { anchors.fill: parent; radius: Theme.groupRadius; color: Theme.softFill }
            WoofsyImage {
                anchors.fill: parent
                view: row.cell.outlet("thumbnailView")
                fillMode: Image.PreserveAspectCrop
            }
            // Rounds the picture's corners: a frame in the card's colour.
            Rectangle {
                anchors.fill: parent
                anchors.margins: -border.width
                radius: Theme.groupRadius + border.width
                color: "transparent"
                border.width: 8
                border.color: Theme.card
            }
        }

        Column {
            id: texts
            anchors.left: picture.right
            anchors.leftMargin: Theme.space14
            anchors.right: trash.left
            anchors.rightMargin: Theme.space8
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.space3
            // The name, and beside it (or under it, without the room) a
            // scan's other dogs.
            Flow {
                width: parent.width
                spacing: Theme.space8
                WoofsyLabel {
                    id: nameText
                    width: Math.min(implicitWidth, parent.width)
                    view: row.nameView
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.headline
                    font.bold: true
                    color: Theme.ink
                    wrapMode: Text.Wrap
                }
                Rectangle {
                    visible: !row.otherDogs.hidden
                    width: otherDogsText.implicitWidth + 16
                    height: otherDogsText.implicitHeight + 6
                    radius: height / 2
                    color: Theme.purple12
                    WoofsyLabel {
                        id: otherDogsText
                        anchors.centerIn: parent
                        view: row.otherDogs
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.caption
                        font.bold: true
                        color: Theme.purple
                    }
                }
            }
            WoofsyLabel {
                width: parent.width
                view: row.cell.outlet("dateLabel")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.footnote
                color: Theme.secondaryText
            }
            WoofsyLabel {
                width: parent.width
                view: row.cell.outlet("sourceLabel")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.footnote
                color: Theme.secondaryText
                elide: Text.ElideMiddle
            }
            WoofsyLabel {
                width: parent.width
                view: row.correction
                font.family: Theme.fontFamily
                font.pixelSize: Theme.caption
                font.bold: true
                color: Theme.pink
                wrapMode: Text.Wrap
            }
        }

        Rectangle {
            id: trash
            anchors.right: parent.right
            anchors.rightMargin: Theme.space10
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: width / 2
            color: trashMouse.pressed ? Theme.danger13 : "transparent"
            Icon {
                anchors.centerIn: parent
                width: 20
                height: 20
                name: "trash"
                color: Theme.faintText
                lineWidth: 2
            }
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Delete %1").arg(row.nameView.text !== undefined ? row.nameView.text : "")
            Accessible.onPressAction: row.deleteView.tap()
            activeFocusOnTab: true
            Keys.onSpacePressed: row.deleteView.tap()
            Keys.onReturnPressed: row.deleteView.tap()
            Keys.onEnterPressed: row.deleteView.tap()
            FocusRing {}
            MouseArea {
                id: trashMouse
                anchors.fill: parent
                onClicked: row.deleteView.tap()
            }
        }
    }
    Accessible.role: Accessible.Button
    Accessible.name: (row.nameView.text !== undefined ? row.nameView.text : "")
                     + (!row.otherDogs.hidden && row.otherDogs.text !== undefined ? ", " + row.otherDogs.text : "")
    Accessible.onPressAction: row.cell.select()
    activeFocusOnTab: true
    Keys.onSpacePressed: row.cell.select()
    Keys.onReturnPressed: row.cell.select()
    Keys.onEnterPressed: row.cell.select()
    FocusRing {}
}
