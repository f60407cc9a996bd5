// SPDX-License-Identifier: MIT
// Draws the calculator's own 32 x 32 pictures and writes them as PNG files: the main window's
// icon (a pencil over a green pad, also at 48 x 48 for the desktop menu, and as the Windows icon
// file of the programs and the installer), the reference window's icon, the right-pointing arrow
// and the small dog. Run by hand after a change to a drawing:
//   kermacf_draw_icons <source root>
// The files are committed; the build does not run this program.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

using Drawing = std::function<void(QPainter&)>;

// Every drawing is made on a 32-unit square and scaled to the image size.
QImage Render(const Drawing& draw, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);
    draw(painter);
    return image;
}

void Pad(QPainter& p)
{
    // The pad: green sheets with a dark binding and a few ruled lines.
    p.setPen(QPen(QColor(20, 90, 40), 1.0));
    p.setBrush(QColor(70, 175, 90));
    p.drawRoundedRect(QRectF(3.5, 6.5, 21, 23), 2, 2);
    p.setBrush(QColor(30, 110, 55));
    p.drawRect(QRectF(3.5, 4.5, 21, 4));
    p.setPen(QPen(QColor(200, 240, 205), 1.0));
    for (double y = 13.5; y < 28; y += 4)
        p.drawLine(QPointF(6.5, y), QPointF(21.5, y));
    p.setPen(QPen(QColor(230, 230, 230), 1.2));
    for (double x = 7.5; x < 23; x += 4)
        p.drawLine(QPointF(x, 3), QPointF(x, 6));
}

void Pencil(QPainter& p)
{
    // A yellow pencil lying from the lower left to the upper right, over the pad.
    p.save();
    p.translate(17, 17);
    p.rotate(-45);
    const double half = 2.6;
    p.setPen(QPen(QColor(90, 60, 10), 0.8));
    p.setBrush(QColor(250, 200, 40));
    p.drawRect(QRectF(-10, -half, 17, 2 * half));
    p.setBrush(QColor(190, 190, 200));
    p.drawRect(QRectF(7, -half, 2.5, 2 * half));
    p.setBrush(QColor(240, 130, 150));
    p.drawRoundedRect(QRectF(9.5, -half, 3.5, 2 * half), 1, 1);
    p.setBrush(QColor(235, 200, 150));
    p.drawPolygon(QPolygonF({QPointF(-10, -half), QPointF(-16, 0), QPointF(-10, half)}));
    p.setBrush(QColor(40, 40, 40));
    p.drawPolygon(QPolygonF({QPointF(-14, -0.9), QPointF(-16, 0), QPointF(-14, 0.9)}));
    p.restore();
}

void MainIcon(QPainter& p)
{
    Pad(p);
    Pencil(p);
}

void ReferenceIcon(QPainter& p)
{
    // A sheet with a folded corner, holding a blue heading and the green and cyan rows of the
    // reference data window.
    QPainterPath sheet;
    sheet.moveTo(6.5, 2.5);
    sheet.lineTo(20.5, 2.5);
    sheet.lineTo(26.5, 8.5);
    sheet.lineTo(26.5, 29.5);
    sheet.lineTo(6.5, 29.5);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 110), 1.0));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setBrush(QColor(215, 215, 225));
    p.drawPolygon(QPolygonF({QPointF(20.5, 2.5), QPointF(20.5, 8.5), QPointF(26.5, 8.5)}));
    p.setPen(QPen(QColor(0, 0, 255), 1.6));
    p.drawLine(QPointF(9, 6.5), QPointF(17.5, 6.5));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 2; ++row) {
        p.setBrush(QColor(150, 225, 150));
        p.drawRect(QRectF(9, 10.5 + 3.5 * row, 10, 2.5));
        p.setBrush(QColor(235, 235, 235));
        p.drawRect(QRectF(19.5, 10.5 + 3.5 * row, 4.5, 2.5));
    }
    for (int row = 0; row < 3; ++row) {
        p.setBrush(QColor(130, 220, 230));
        p.drawRect(QRectF(9, 18.5 + 3.3 * row, 10, 2.4));
        p.setBrush(QColor(235, 235, 235));
        p.drawRect(QRectF(19.5, 18.5 + 3.3 * row, 4.5, 2.4));
    }
}

void Arrow(QPainter& p)
{
    // A broad arrow pointing to the right, at mid-height.
    const QPolygonF shape({QPointF(3, 12), QPointF(17, 12), QPointF(17, 5), QPointF(29, 16),
                           QPointF(17, 27), QPointF(17, 20), QPointF(3, 20)});
    p.setPen(QPen(QColor(140, 40, 10), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient fill(0, 5, 0, 27);
    fill.setColorAt(0, QColor(255, 160, 70));
    fill.setColorAt(1, QColor(225, 80, 20));
    p.setBrush(fill);
    p.drawPolygon(shape);
}

void Dog(QPainter& p)
{
    // A small brown dog sitting, facing right, with a drooping ear and a raised tail.
    const QColor fur(185, 120, 60);
    const QColor dark(110, 65, 30);
    p.setPen(QPen(dark, 0.9));
    p.setBrush(fur);
    // tail
    QPainterPath tail;
    tail.moveTo(8, 20);
    tail.cubicTo(3, 18, 3, 12, 5, 10);
    tail.cubicTo(6, 13, 7, 16, 10, 17.5);
    p.drawPath(tail);
    // body and haunch
    p.drawEllipse(QRectF(6.5, 14.5, 14, 13));
    // front legs and paws
    p.drawRoundedRect(QRectF(16, 19, 3.2, 9.5), 1.4, 1.4);
    p.drawRoundedRect(QRectF(19.2, 19, 3.2, 9.5), 1.4, 1.4);
    p.setBrush(QColor(240, 225, 200));
    p.drawEllipse(QRectF(15.6, 27, 4, 2.3));
    p.drawEllipse(QRectF(18.8, 27, 4, 2.3));
    p.drawEllipse(QRectF(6, 26.3, 6, 3));
    // head
    p.setBrush(fur);
    p.drawEllipse(QRectF(15, 5, 12, 11));
    // muzzle
    p.setBrush(QColor(240, 225, 200));
    p.drawEllipse(QRectF(22, 10, 7.5, 5.5));
    // ear
    p.setBrush(dark);
    QPainterPath ear;
    ear.moveTo(17, 6.5);
    ear.cubicTo(13, 7, 13, 13, 15.5, 14.5);
    ear.cubicTo(17.5, 13, 19, 9, 19.5, 7);
    p.drawPath(ear);
    // eye, nose, mouth
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20));
    p.drawEllipse(QRectF(22, 8, 2, 2.2));
    p.drawEllipse(QRectF(27.6, 10.4, 2.4, 2));
    p.setPen(QPen(QColor(20, 20, 20), 0.7));
    p.drawLine(QPointF(28.5, 12.4), QPointF(27, 14));
    // tongue
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 90, 110));
    p.drawEllipse(QRectF(25.3, 13.6, 1.8, 2.4));
    // collar
    p.setBrush(QColor(200, 30, 40));
    p.drawRoundedRect(QRectF(17, 14.8, 7, 2), 1, 1);
}

bool Write(const QImage& image, const QString& path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
    return false;
}

void PutLittleEndian(QByteArray& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xffU));
}

// One picture of an icon file as Windows draws it at small sizes: a 32-bit bottom-up bitmap
// with its alpha channel, followed by the 1-bit mask (set where the picture is transparent).
QByteArray IconBitmap(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int side = image.width();
    const int maskRow = (side + 31) / 32 * 4;
    QByteArray bytes;
    PutLittleEndian(bytes, 40, 4);       // size of the header
    PutLittleEndian(bytes, side, 4);     // width
    PutLittleEndian(bytes, 2 * side, 4); // height of the colours and the mask
    PutLittleEndian(bytes, 1, 2);        // planes
    PutLittleEndian(bytes, 32, 2);       // bits per pixel
    PutLittleEndian(bytes, 0, 4);        // uncompressed
    PutLittleEndian(bytes, side * (side * 4 + maskRow), 4);
    bytes.append(16, '\0'); // resolution, palette: none
    for (int y = side - 1; y >= 0; --y)
        for (int x = 0; x < side; ++x)
            PutLittleEndian(bytes, image.pixel(x, y), 4); // B, G, R, A in that order
    for (int y = side - 1; y >= 0; --y) {
        QByteArray row(maskRow, '\0');
        for (int x = 0; x < side; ++x)
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        bytes.append(row);
    }
    return bytes;
}

// A Windows icon file with the drawing at the sizes Explorer, the taskbar and the Start menu
// ask for; the 256-pixel picture as PNG, as Windows stores large icons.
bool WriteIconFile(const Drawing& draw, const QString& path)
{
    const std::initializer_list<int> sides{16, 24, 32, 48, 256};
    QByteArray directory;
    QByteArray pictures;
    PutLittleEndian(directory, 0, 2);
    PutLittleEndian(directory, 1, 2); // an icon, not a cursor
    PutLittleEndian(directory, static_cast<std::uint32_t>(sides.size()), 2);
    const auto first = static_cast<std::uint32_t>(6 + 16 * sides.size());
    for (const int side : sides) {
        QByteArray picture;
        if (side < 256) {
            picture = IconBitmap(Render(draw, side));
        } else {
            QBuffer buffer(&picture);
            buffer.open(QIODevice::WriteOnly);
            Render(draw, side).save(&buffer, "PNG");
        }
        directory.append(static_cast<char>(side % 256)); // 0 stands for 256
        directory.append(static_cast<char>(side % 256));
        PutLittleEndian(directory, 0, 2); // no palette
        PutLittleEndian(directory, 1, 2);
        PutLittleEndian(directory, 32, 2);
        PutLittleEndian(directory, static_cast<std::uint32_t>(picture.size()), 4);
        PutLittleEndian(directory, first + static_cast<std::uint32_t>(pictures.size()), 4);
        pictures.append(picture);
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(directory + pictures) > 0 && file.flush())
        return true;
    std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Painting on a QImage needs no application object and no display.
    if (argc != 2) {
        std::fprintf(stderr, "usage: kermacf_draw_icons <source root>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString icons = root + QStringLiteral("/src/ui/icons/");
    const QString theme = root + QStringLiteral("/packaging/icons/hicolor/");
    bool ok = Write(Render(MainIcon, 32), icons + QStringLiteral("form1.png"));
    ok = Write(Render(ReferenceIcon, 32), icons + QStringLiteral("form4.png")) && ok;
    ok = Write(Render(Arrow, 32), icons + QStringLiteral("arrow.png")) && ok;
    ok = Write(Render(Dog, 32), icons + QStringLiteral("dog.png")) && ok;
    ok = Write(Render(MainIcon, 32), theme + QStringLiteral("32x32/apps/kermacf.png")) && ok;
    ok = Write(Render(MainIcon, 48), theme + QStringLiteral("48x48/apps/kermacf.png")) && ok;
    ok = WriteIconFile(MainIcon, root + QStringLiteral("/packaging/windows/kermacf.ico")) && ok;
    return ok ? 0 : 1;
}
