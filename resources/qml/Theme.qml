pragma Singleton
import QtQuick

// Woofsy's colours, type sizes, spacings and corner radii, in one place: no
// layout names a colour, a font size or a gap of its own. Translucent shades
// are named after their colour and opacity in per cent (purple8 is the brand
// purple at 8 %), so a layout says how strong a wash is without repeating the
// colour; spacings likewise after their size in pixels.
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

    // Type sizes in pixels, smallest first, each named after the text that
    // uses it. A new text takes the size of the role it plays; a new size
    // joins the scale only for a role none of these fits.
    // Tiny capitals over a fact.
    readonly property int caption2: 11
    // Section headers and footers, size badges, small notes.
    readonly property int caption: 12
    // Second lines: dates, sources, notes; small headings in a card.
    readonly property int footnote: 13
    // Chips, links and small buttons.
    readonly property int subheadline: 14
    // Running text and values in a card.
    readonly property int callout: 15
    // Row titles and what is typed into a field.
    readonly property int body: 16
    // Buttons, navigation titles, the name heading a row.
    readonly property int headline: 17
    // The line under a result's name, the AI button's caption.
    readonly property int subtitle: 18
    // A card's title.
    readonly property int title3: 20
    // An empty screen's title, a question put to the user.
    readonly property int title2: 22
    // A breed's name over its page.
    readonly property int title1: 28
    // The first words a new user reads.
    readonly property int largeTitle: 30
    // The breed a scan found.
    readonly property int display: 32
    // Symbols set in the font: a row's › that opens another screen (larger in
    // the file chooser's taller rows), the chooser's ‹ back, the feedback
    // heart and a breed card's emblem.
    readonly property int chevron: 22
    readonly property int chevronLarge: 24
    readonly property int backChevron: 28
    readonly property int heart: 30
    readonly property int emblem: 20

    // Spacings, margins and paddings, in pixels. space16 is a screen's side
    // margin, space3 the gap between the lines of one entry. Pick the step
    // nearest what the eye wants; a negative margin (a larger hit area, a
    // frame round a picture) is the step's negative.
    readonly property int space2: 2
    readonly property int space3: 3
    readonly property int space4: 4
    readonly property int space5: 5
    readonly property int space6: 6
    readonly property int space8: 8
    readonly property int space10: 10
    readonly property int space12: 12
    readonly property int space14: 14
    readonly property int space16: 16
    readonly property int space18: 18
    readonly property int space20: 20
    readonly property int space24: 24
    readonly property int space28: 28

    // Corner radii by what they round. A circle or a pill takes half its own
    // height instead.
    readonly property int dialogRadius: 24
    readonly property int pictureRadius: 22
    // A result's cards.
    readonly property int cardRadius: 20
    // Cards in a list, the share sheet's cards.
    readonly property int listCardRadius: 18
    // Alerts and panels that sit on a screen.
    readonly property int panelRadius: 16
    // A presented sheet.
    readonly property int sheetRadius: 14
    // Grouped rows, the search field, tiles in a card, a history entry's picture.
    readonly property int groupRadius: 14
    // The file chooser's location and name fields.
    readonly property int fieldRadius: 12
    // The share sheet's small picture of what is shared.
    readonly property int thumbnailRadius: 10
    // A settings row's icon badge.
    readonly property int iconRadius: 9
    readonly property int keyCapRadius: 7
    // The box round a dog the camera found.
    readonly property int finderRadius: 32
}
