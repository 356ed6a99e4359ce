pragma ComponentBehavior: Bound
import QtQuick

// A generated breed profile on a card: six titled sections of the model's
// text (always plain text, never markup or links) and a button for a new
// version.
Item {
    id: row
    // Untyped: a var keeps the CellProxy alive while a reloading table tears
    // this layout down (the QML engine deletes a row no longer shown once no
    // layout holds it); a typed property would not hold it.
    required property var cell
    implicitHeight: column.implicitHeight + 48
    visible: !cell.outlet("containerView").hidden

    CardBackground { anchors.fill: parent }
    Column {
        id: column
        x: 20
        y: 26
        width: row.width - 40
        spacing: Theme.space18

        Row {
            spacing: Theme.space10
            bottomPadding: Theme.space2
            Sparkles {
                width: 22
                height: 22
                color: Theme.pink
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("AI Breed Profile")
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.title3
                font.bold: true
                color: Theme.ink
            }
        }
        Rectangle {  // a purple-to-pink rule under the heading
            width: parent.width
            height: 3
            radius: height / 2
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: Theme.purple }
                GradientStop { position: 1.0; color: Theme.pink }
            }
        }

        Repeater {
            model: [
                { title: qsTr("Overview"), stack: "descriptionStackView", label: "descriptionLabel" },
                { title: qsTr("Home & Owner"), stack: "homeAndOwnerStackView", label: "homeAndOwnerLabel" },
                { title: qsTr("Diet"), stack: "dietStackView", label: "dietLabel" },
                { title: qsTr("Health"), stack: "healthStackView", label: "healthLabel" },
                { title: qsTr("Exercise"), stack: "exerciseStackView", label: "exerciseLabel" },
                { title: qsTr("Fun Fact"), stack: "detailStackView", label: "funnyDetailLabel" }
            ]
            delegate: Column {
                id: part
                required property var modelData
                readonly property var stack: row.cell.outlet(modelData.stack)
                width: column.width
                spacing: stack.spacing !== undefined ? stack.spacing + Theme.space2 : Theme.space6
                visible: !stack.hidden
                SectionTitle { text: part.modelData.title }
                WoofsyLabel {
                    width: parent.width
                    view: row.cell.outlet(part.modelData.label)
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.callout
                    color: Theme.ink
                    wrapMode: Text.Wrap
                    lineHeight: 1.2
                }
            }
        }

        Rectangle {
            id: again
            readonly property var view: row.cell.outlet("generateAgainButton")
            width: parent.width
            height: 48
            radius: height / 2
            color: mouse.pressed ? Theme.purple12 : "transparent"
            border.width: 2
            border.color: Theme.purple
            visible: !view.hidden
            Accessible.role: Accessible.Button
            Accessible.name: view.title !== undefined ? view.title : ""
            Accessible.onPressAction: view.tap()
            activeFocusOnTab: true
            Keys.onSpacePressed: view.tap()
            Keys.onReturnPressed: view.tap()
            Keys.onEnterPressed: view.tap()
            FocusRing {}
            Row {
                anchors.centerIn: parent
                spacing: Theme.space8
                Sparkles {
                    width: 18
                    height: 18
                    color: Theme.purple
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: again.view.title !== undefined ? again.view.title : ""
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.body
                    font.bold: true
                    color: Theme.purple
                }
            }
            MouseArea {
                id: mouse
                anchors.fill: parent
                onClicked: parent.view.tap()
            }
        }
    }
}
