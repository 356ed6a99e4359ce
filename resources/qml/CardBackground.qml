import QtQuick

// The white card a result row sits on, with a soft shadow.
Item {
    property real radius: Theme.cardRadius
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 3
        anchors.bottomMargin: -3
        radius: parent.radius
        color: Theme.ink8
    }
    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: Theme.card
    }
}
