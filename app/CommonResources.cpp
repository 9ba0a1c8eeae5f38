/*
 * Draws the small icons that the windows share, so no image files are loaded. Each image is
 * described by a Glyph, that is a shape, a colour and an optional letter; draw paints one, and
 * drawAll turns a list of them into icons in the same order. The constructor fills the six public
 * lists this way. Users pick an image by its index, so the order of the glyphs is part of the
 * contract.
 */
#include "app/CommonResources.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace orvo {

namespace {

constexpr QRgb kCheckBoxFrame = 0x555555;

// CheckBox and CheckedBox share one drawing branch; the others have one each.
enum class Shape {
    Folder,
    Cylinder,
    Box,
    Round,
    Page,
    Check,
    Cross,
    Arrow,
    Dot,
    Diamond,
    CheckBox,
    CheckedBox,
    Column
};

// The letter is a borrowed pointer, here to string literals. Null or "" means no letter.
struct Glyph {
    Shape shape;
    QRgb colour;
    const char* letter;
};

// Paints the shape first and the letter over it, on a 16 by 16 pixmap. QPixmap needs a
// QGuiApplication to exist, so this must not run before it is created.
QIcon draw(const Glyph& glyph)
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined content, so it must be cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // QColor ignores the alpha part of a QRgb and makes the colour opaque, which is why the
    // constants can be written as plain 0xRRGGBB.
    const QColor colour(glyph.colour);
    // The outline is the fill colour with its brightness divided by 1.6. A white glyph therefore
    // still shows a grey edge of about 159 per channel.
    painter.setPen(QPen(colour.darker(160), 1));
    painter.setBrush(colour);
    switch (glyph.shape) {
    case Shape::Folder: {
        QPainterPath path;
        // A pen one pixel wide centred on 1.5 covers just pixel 1, so edges at half coordinates
        // stay sharp under antialiasing.
        path.moveTo(1.5, 4.5);
        path.lineTo(6.5, 4.5);
        path.lineTo(7.5, 3.0);
        path.lineTo(14.5, 3.0);
        path.lineTo(14.5, 13.5);
        path.lineTo(1.5, 13.5);
        path.closeSubpath();
        painter.drawPath(path);
        break;
    }
    case Shape::Cylinder:
        painter.drawRect(QRectF(2.5, 4.0, 11.0, 8.5));
        painter.drawEllipse(QRectF(2.5, 1.5, 11.0, 5.0));
        painter.drawEllipse(QRectF(2.5, 10.0, 11.0, 5.0));
        // Hides the upper arc of the bottom ellipse, which begins at 10 while this rectangle
        // reaches down to 12. It also paints over the lower part of the lid, so the lid is drawn
        // again afterwards, in a lighter tone.
        painter.drawRect(QRectF(3.0, 4.5, 10.0, 7.5));
        painter.setBrush(colour.lighter(130));
        painter.drawEllipse(QRectF(2.5, 1.5, 11.0, 5.0));
        break;
    case Shape::Box:
        painter.drawRoundedRect(QRectF(1.5, 1.5, 13.0, 13.0), 2.0, 2.0);
        break;
    case Shape::Round:
        painter.drawEllipse(QRectF(1.5, 1.5, 13.0, 13.0));
        break;
    case Shape::Page: {
        QPainterPath path;
        path.moveTo(3.5, 1.5);
        path.lineTo(10.5, 1.5);
        path.lineTo(13.5, 4.5);
        path.lineTo(13.5, 14.5);
        path.lineTo(3.5, 14.5);
        path.closeSubpath();
        painter.drawPath(path);
        break;
    }
    case Shape::Check:
        // A polyline has no fill, so the pen takes the glyph's own colour instead of the darker
        // outline.
        painter.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
        break;
    case Shape::Cross:
        painter.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(4, 4), QPointF(12, 12));
        painter.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case Shape::Arrow:
        painter.drawPolygon(QPolygonF({QPointF(2, 6), QPointF(9, 6), QPointF(9, 2.5), QPointF(14.5, 8),
                                       QPointF(9, 13.5), QPointF(9, 10), QPointF(2, 10)}));
        break;
    case Shape::Dot:
        painter.drawEllipse(QRectF(4.5, 4.5, 7.0, 7.0));
        break;
    case Shape::Diamond:
        painter.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(14.5, 8), QPointF(8, 14.5), QPointF(1.5, 8)}));
        break;
    case Shape::CheckBox:
    case Shape::CheckedBox:
        // Frame and fill are fixed; the glyph's colour appears in the tick alone. An unticked box
        // thus looks the same whatever colour it is given.
        painter.setPen(QPen(QColor(kCheckBoxFrame), 1));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(2.5, 2.5, 11.0, 11.0));
        if (glyph.shape == Shape::CheckedBox) {
            painter.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5)}));
        }
        break;
    case Shape::Column:
        // A grid of three columns with the middle one filled.
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(1.5, 2.5, 13.0, 11.0));
        // The pen is still the dark outline, so the filled column and the header line at 5.5 get
        // the same edge colour as the frame.
        painter.setBrush(colour);
        painter.drawRect(QRectF(5.8, 2.5, 4.4, 11.0));
        painter.drawLine(QPointF(1.5, 5.5), QPointF(14.5, 5.5));
        break;
    }
    if (glyph.letter != nullptr && *glyph.letter != '\0') {
        QFont font(QStringLiteral("DejaVu Sans"));
        // A size in pixels keeps the letter fitted to the 16-pixel image whatever the screen's
        // resolution.
        font.setPixelSize(8);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // The rectangle runs from 3 to 15, which centres the letter at 9, one pixel below the
        // middle of the image.
        painter.drawText(QRectF(0, 3, 16, 12), Qt::AlignCenter, QString::fromLatin1(glyph.letter));
    }
    // Ended explicitly because the painter's destructor would run only after the icon had been
    // made from the pixmap.
    painter.end();
    return QIcon(pixmap);
}

// Keeps the order of the glyphs, so the position in the braces becomes the image's index.
std::vector<QIcon> drawAll(std::initializer_list<Glyph> glyphs)
{
    std::vector<QIcon> icons;
    icons.reserve(glyphs.size());
    for (const Glyph& glyph : glyphs)
        icons.push_back(draw(glyph));
    return icons;
}

constexpr QRgb kFolder = 0xE8B64C;
constexpr QRgb kDatabase = 0x4A78B5;
constexpr QRgb kSchema = 0x6C8E3E;
constexpr QRgb kTable = 0x3C7DC4;
constexpr QRgb kCode = 0x8A5AB0;
constexpr QRgb kLink = 0x2E9C9C;
constexpr QRgb kIndex = 0xC0643A;
constexpr QRgb kGrey = 0x7A7A7A;
constexpr QRgb kGreen = 0x2E9E4A;
constexpr QRgb kRed = 0xC8372D;
constexpr QRgb kAmber = 0xE0A020;
constexpr QRgb kBlue = 0x3A6FC0;

} // namespace

// Inserting or removing a glyph shifts the index of all that follow it in its list. As an example
// of a computed index, a ticked value of delta state 2 uses 2 x 2 + 1 = 5 in ilDeltaChecks, the
// red checked box.
CommonResources::CommonResources()
{
    // The navigator kind codes: 0 and 1 folders, 2 database, 6 schema, 7 to 21 the object kinds; 22 a column;
    // the constraint kinds of the grids: 23 NOT NULL, 24 CHECK, 25 key, 26 foreign key; then the parts of the
    // differences tree: 27 comment, 28 a text part, 29 grants, 30 a LOB segment.
    ilDbObjects = drawAll({
        {Shape::Folder, kFolder, ""},   {Shape::Folder, kFolder, ""}, {Shape::Cylinder, kDatabase, ""},
        {Shape::Box, kGrey, "U"},       {Shape::Box, kGrey, "R"},     {Shape::Box, kGrey, "P"},
        {Shape::Round, kSchema, "S"},   {Shape::Folder, kLink, "D"},  {Shape::Box, kCode, "L"},
        {Shape::Arrow, kLink, ""},      {Shape::Diamond, kLink, "S"}, {Shape::Box, kSchema, "#"},
        {Shape::Box, kTable, "C"},      {Shape::Box, kTable, "T"},    {Shape::Box, kTable, "V"},
        {Shape::Box, kTable, "M"},      {Shape::Page, kCode, "F"},    {Shape::Page, kCode, "P"},
        {Shape::Page, kCode, "K"},      {Shape::Page, kCode, "Y"},    {Shape::Diamond, kAmber, "!"},
        {Shape::Diamond, kIndex, "I"},  {Shape::Column, kTable, ""},  {Shape::Box, kIndex, "N"},
        {Shape::Box, kIndex, "C"},      {Shape::Round, kAmber, "K"},  {Shape::Box, kLink, "F"},
        {Shape::Page, kAmber, "\""},    {Shape::Page, kGrey, "T"},    {Shape::Box, kGreen, "G"},
        {Shape::Cylinder, kIndex, "L"},
    });
    // The seven plain grey boxes hold places; without them the last two cylinders would move from
    // 23 and 24 to 16 and 17.
    ilButtons = drawAll({
        {Shape::Cylinder, kGreen, "+"},
        {Shape::Cylinder, kRed, "x"},
        {Shape::Folder, kFolder, ""},
        {Shape::Page, kBlue, ""},
        {Shape::Arrow, kBlue, ""},
        {Shape::Page, kGrey, "?"},
        {Shape::Round, kBlue, "i"},
        {Shape::Box, kGrey, "O"},
        {Shape::Page, kCode, "D"},
        {Shape::Arrow, kGreen, ""},
        {Shape::Cross, kRed, ""},
        {Shape::Check, kGreen, ""},
        {Shape::Arrow, kAmber, ""},
        {Shape::Box, kGrey, "+"},
        {Shape::Box, kGrey, "-"},
        {Shape::Page, kAmber, "P"},
        // 16 to 22 are not used; 23 and 24 are the working and the reference database.
        {Shape::Box, kGrey, ""},
        {Shape::Box, kGrey, ""},
        {Shape::Box, kGrey, ""},
        {Shape::Box, kGrey, ""},
        {Shape::Box, kGrey, ""},
        {Shape::Box, kGrey, ""},
        {Shape::Box, kGrey, ""},
        {Shape::Cylinder, kBlue, "W"},
        {Shape::Cylinder, kAmber, "R"},
    });
    // The grids' "false" and "true" marks and the current-row marker.
    ilSpecial = drawAll({{Shape::Box, 0xFFFFFF, ""}, {Shape::Check, kGreen, ""}, {Shape::Arrow, kBlue, ""}});
    // The differences tree's states by index: 0 unused, 1 equivalent, 2 extra, 3 absent, 4 different, 5 a
    // comparison without differences; the grids show a delta state with the image of the state plus one.
    ilDeltaState = drawAll({
        {Shape::Dot, 0xFFFFFF, ""},
        {Shape::Round, kGrey, "="},
        {Shape::Round, kGreen, "+"},
        {Shape::Round, kRed, "-"},
        {Shape::Round, kBlue, "*"},
        {Shape::Check, kGreen, ""},
    });
    // A boolean value by delta state: 2 x state unticked, 2 x state + 1 ticked, for the states 0 to 3.
    ilDeltaChecks = drawAll({
        {Shape::Box, 0xFFFFFF, ""},
        {Shape::Check, kGreen, ""},
        {Shape::CheckBox, kGreen, ""},
        {Shape::CheckedBox, kGreen, ""},
        {Shape::CheckBox, kRed, ""},
        {Shape::CheckedBox, kRed, ""},
        {Shape::CheckBox, kBlue, ""},
        {Shape::CheckedBox, kBlue, ""},
    });
    // The compare wizard's tree: 1 an unchecked box, 2 a checked one.
    ilCompareTree = drawAll({
        {Shape::Box, 0xFFFFFF, ""},
        {Shape::CheckBox, kGreen, ""},
        {Shape::CheckedBox, kGreen, ""},
        {Shape::Cross, kRed, ""},
    });
}

} // namespace orvo
