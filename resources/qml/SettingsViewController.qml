import QtQuick

// Settings: the rows arrive with the settings work.
Rectangle {
    id: screen
    required property var controller
    color: "#F4F2F8"
}
