import QtQuick

// The plain table row: its text, an optional detail text and accessory; a
// tap selects it (highlighted while selected).
Rectangle {
    id: row
    // Untyped: a var keeps the CellProxy alive while a reloading table tears
    // this layout down (the QML engine deletes a row no longer shown once no
    // layout holds it); a typed property would not hold it.
    required property var cell
    readonly property var view: cell.view
    readonly property var textLabel: cell.outlet("textLabel")
    readonly property var detailLabel: cell.outlet("detailTextLabel")
    implicitHeight: Math.max(48, texts.implicitHeight + 22)
    color: view.selected ? Theme.purple10 : "transparent"
    radius: Theme.groupRadius

    Column {
        id: texts
        anchors.left: parent.left
        anchors.leftMargin: Theme.space16
        anchors.right: accessory.left
        anchors.rightMargin: Theme.space8
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.space2
        WoofsyLabel {
            width: parent.width
            view: row.textLabel
            font.family: Theme.fontFamily
            font.pixelSize: Theme.body
            color: Theme.ink
            wrapMode: Text.Wrap
        }
        WoofsyLabel {
            width: parent.width
            visible: row.detailLabel.text !== undefined && row.detailLabel.text !== ""
            view: row.detailLabel
            font.family: Theme.fontFamily
            font.pixelSize: Theme.footnote
            color: Theme.secondaryText
            wrapMode: Text.Wrap
        }
    }
    Text {
        id: accessory
        anchors.right: parent.right
        anchors.rightMargin: Theme.space16
        anchors.verticalCenter: parent.verticalCenter
        text: row.view.accessoryType === "disclosureIndicator" ? "›" : row.view.accessoryType === "checkmark" ? "✓" : ""
        font.family: Theme.fontFamily
        font.pixelSize: Theme.chevron
        color: row.view.accessoryType === "checkmark" ? Theme.purple : Theme.faintText
    }
    MouseArea {
        anchors.fill: parent
        enabled: row.view.selectionStyle !== "none"
        onClicked: row.cell.select()
    }
    Accessible.role: Accessible.Button
    Accessible.name: row.cell.outlet("textLabel").text !== undefined ? row.cell.outlet("textLabel").text : ""
    Accessible.onPressAction: if (row.view.selectionStyle !== "none") row.cell.select()
    activeFocusOnTab: true
    Keys.onSpacePressed: if (row.view.selectionStyle !== "none") row.cell.select()
    Keys.onReturnPressed: if (row.view.selectionStyle !== "none") row.cell.select()
    Keys.onEnterPressed: if (row.view.selectionStyle !== "none") row.cell.select()
    FocusRing {}
}
