pragma Singleton
import QtQuick

// Woofsy's colours and type, in one place.
QtObject {
    readonly property color purple: "#4B2A8C"
    readonly property color pink: "#E0457B"
    readonly property color ink: "#1C1530"
    readonly property color cream: "#FFF8EE"
    readonly property color card: "#FFFFFF"
    readonly property color secondaryText: "#6B6480"
    readonly property color separator: "#E6E1EF"
    // The empty part of a bar that shows a share of a whole.
    readonly property color barTrack: "#EEEAF4"
    readonly property string fontFamily: "DejaVu Sans"
}
