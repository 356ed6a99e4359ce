pragma Singleton
import QtQuick

// Woofsy's colours and type, in one place: no layout names a colour of its
// own. Translucent shades are named after their colour and opacity in per
// cent (purple8 is the brand purple at 8 %), so a layout says how strong a
// wash is without repeating the colour.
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

    // Washes of the brand colours: pressed and selected rows, chips, glows.
    readonly property color purple6: "#0F4B2A8C"
    readonly property color purple8: "#144B2A8C"
    readonly property color purple10: "#1A4B2A8C"
    readonly property color purple12: "#1F4B2A8C"
    readonly property color purple15: "#264B2A8C"
    readonly property color purple18: "#2E4B2A8C"
    readonly property color purple20: "#334B2A8C"
    readonly property color purple40: "#664B2A8C"
    readonly property color pink8: "#14E0457B"
    readonly property color pink12: "#1FE0457B"
    readonly property color pink15: "#26E0457B"
    readonly property color pink20: "#33E0457B"
    readonly property color pink40: "#66E0457B"
    // Shadows and rules in the ink colour.
    readonly property color ink8: "#141C1530"
    readonly property color ink10: "#1A1C1530"
    readonly property color ink55: "#8C1C1530"
    readonly property color ink70: "#B31C1530"
    // Glass over pictures and dark screens.
    readonly property color white20: "#33FFFFFF"
    readonly property color white25: "#40FFFFFF"
    readonly property color white40: "#66FFFFFF"
    readonly property color white80: "#CCFFFFFF"
    readonly property color white90: "#E6FFFFFF"
    readonly property color white95: "#F2FFFFFF"
    // Shades that keep text readable on any picture, and dim what is behind
    // a presented screen.
    readonly property color black0: "#00000000"
    readonly property color black40: "#66000000"
    readonly property color black50: "#80000000"
    readonly property color black60: "#99000000"
    readonly property color black70: "#B3000000"

    // Surfaces.
    readonly property color sheet: "#F7F5FB"
    readonly property color groupedBackground: "#F4F2F8"
    readonly property color softFill: "#F3EFFA"
    readonly property color pressedFill: "#E9E5F2"
    readonly property color cameraBackground: "#0E0B16"
    // The onboarding's night sky, and the shade that rises from its bottom.
    readonly property color night: "#1B1030"
    readonly property color nightShade0: "#00160C2C"
    readonly property color nightShade60: "#99160C2C"
    readonly property color nightShade90: "#E6160C2C"

    // Controls and text.
    readonly property color faintText: "#B8B2C8"
    readonly property color switchOff: "#D9D4E3"
    readonly property color keyCap: "#F4F0FA"
    readonly property color keyCapBorder: "#E2DBEE"
    readonly property color destructive: "#D93025"
    readonly property color danger: "#D0353F"
    readonly property color danger13: "#22D0353F"
    readonly property color errorText: "#C2185B"
    // The file chooser's folder and picture icons.
    readonly property color folderBack: "#7A5CC4"
    readonly property color folderFront: "#9B82DA"
    readonly property color pictureIcon: "#FDE3EC"
    // The attention overlay's ramp, cold to hot.
    readonly property color heatBlue: "#0000FF"
    readonly property color heatCyan: "#00FFFF"
    readonly property color heatGreen: "#00FF00"
    readonly property color heatYellow: "#FFFF00"
    readonly property color heatRed: "#FF0000"
}
