import QtQuick

// A settings row: the icon in a tinted square, the title and its
// explanation, then the switch or a disclosure mark. A tap selects the row
// (highlighted while selected).
Rectangle {
    id: row
    // Untyped: a var keeps the CellProxy alive while a reloading table tears
    // this layout down (the QML engine deletes a row no longer shown once no
    // layout holds it); a typed property would not hold it.
    required property var cell
    readonly property var view: cell.view
    readonly property bool hasSwitch: view.hasAccessoryView === true
    implicitHeight: Math.max(60, texts.implicitHeight + 24)
    color: view.selected ? Theme.purple10 : "transparent"
    radius: Theme.groupRadius
    Behavior on color { ColorAnimation { duration: 250 } }

    MouseArea {
        anchors.fill: parent
        enabled: row.view.selectionStyle !== "none"
        onClicked: row.cell.select()
    }
    readonly property string title: row.cell.outlet("textLabel").text !== undefined ? row.cell.outlet("textLabel").text : ""
    Accessible.role: row.hasSwitch ? Accessible.ListItem : Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: if (row.view.selectionStyle !== "none") row.cell.select()
    activeFocusOnTab: true
    Keys.onSpacePressed: if (row.view.selectionStyle !== "none") row.cell.select()
    Keys.onReturnPressed: if (row.view.selectionStyle !== "none") row.cell.select()
    Keys.onEnterPressed: if (row.view.selectionStyle !== "none") row.cell.select()
    FocusRing {}
    Rectangle {
        id: badge
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 34
        height: 34
        radius: Theme.iconRadius
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.purple }
            GradientStop { position: 1; color: Theme.pink }
        }
        Icon {
            anchors.centerIn: parent
            width: 20
            height: 20
            name: row.view.iconName !== undefined ? row.view.iconName : ""
        }
    }
    Column {
        id: texts
        anchors.left: badge.right
        anchors.leftMargin: Theme.space14
        anchors.right: row.hasSwitch ? toggle.left : disclosure.left
        anchors.rightMargin: Theme.space10
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.space3
        WoofsyLabel {
            width: parent.width
            view: row.cell.outlet("textLabel")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.body
            color: Theme.ink
            wrapMode: Text.Wrap
        }
        WoofsyLabel {
            width: parent.width
            readonly property var detail: row.cell.outlet("detailTextLabel")
            visible: detail.text !== undefined && detail.text !== ""
            view: detail
            font.family: Theme.fontFamily
            font.pixelSize: Theme.footnote
            color: Theme.secondaryText
            wrapMode: Text.Wrap
        }
    }
    WoofsySwitch {
        id: toggle
        visible: row.hasSwitch
        anchors.right: parent.right
        anchors.rightMargin: Theme.space14
        anchors.verticalCenter: parent.verticalCenter
        view: row.hasSwitch ? row.cell.outlet("accessoryView") : null
        accessibleName: row.title
    }
    Text {
        id: disclosure
        visible: !row.hasSwitch
        anchors.right: parent.right
        anchors.rightMargin: Theme.space16
        anchors.verticalCenter: parent.verticalCenter
        text: row.view.accessoryType === "disclosureIndicator" ? "›" : ""
        font.family: Theme.fontFamily
        font.pixelSize: Theme.chevron
        color: Theme.faintText
    }
}
