import QtQuick

// A small coloured heading over a block of text in a card.
Text {
    textFormat: Text.PlainText
    Accessible.role: Accessible.Heading
    Accessible.name: text
    font.family: Theme.fontFamily
    font.pixelSize: Theme.footnote
    font.bold: true
    font.letterSpacing: 0.5
    color: Theme.purple
}
