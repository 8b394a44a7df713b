// Renders an icon drawn for one pixel size from its SVG into a PNG of that
// size, for the fixed-size folders of the hicolor theme:
//
//   apqr_icon_png <size> <drawing.svg> <icon.png>
//
// Fails when the drawing is not size × size pixels, or when one of its edges
// misses the pixel grid: drawn three times as large, every pixel must become
// a 3 × 3 block of its own colour, which a blurred edge never does.
//
// For Windows, which has no SVG renderer of Qt's, two more: the scalable
// drawing at a size it was not drawn for, and the PNGs packed into the .ico
// that the executable carries:
//
//   apqr_icon_png --scaled <size> <drawing.svg> <icon.png>
//   apqr_icon_png --ico <icon.ico> <icon.png>...
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QtEndian>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kCheckScale = 3;

QImage render(const QString& path, int scale, int size) {
    QImageReader reader(path);
    reader.setScaledSize({size * scale, size * scale});
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// The first pixel whose block in the larger rendering has another colour,
// or an invalid point when the drawing keeps to the grid.
QPoint firstBlurredPixel(const QImage& image, const QImage& larger) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            for (int dy = 0; dy < kCheckScale; ++dy)
                for (int dx = 0; dx < kCheckScale; ++dx)
                    if (larger.pixel(x * kCheckScale + dx, y * kCheckScale + dy) !=
                        image.pixel(x, y))
                        return {x, y};
    return {-1, -1};
}

bool fail(const char* what, const QString& path) {
    std::fprintf(stderr, "apqr_icon_png: %s %s\n", what, qUtf8Printable(path));
    return false;
}

template <typename T>
void append(QByteArray& out, T value) {
    const T little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

// An .ico whose images are the PNG files as they are, which Windows reads
// from Vista on at every size. An entry's width and height are one byte
// each, 0 standing for 256.
bool writeIco(const QString& ico, const QStringList& pngs) {
    constexpr int kHeader = 6;
    constexpr int kEntry = 16;
    constexpr int kLargest = 256;
    QByteArray head;
    QByteArray images;
    append<quint16>(head, 0);
    append<quint16>(head, 1);  // an icon, not a cursor
    append<quint16>(head, static_cast<quint16>(pngs.size()));
    for (const QString& png : pngs) {
        QFile file(png);
        if (!file.open(QIODevice::ReadOnly)) return fail("cannot read", png);
        const QByteArray data = file.readAll();
        const QImage image = QImage::fromData(data, "PNG");
        if (image.isNull() || image.width() != image.height() || image.width() > kLargest) {
            return fail("is no square PNG of at most 256 pixels:", png);
        }
        head.append(static_cast<char>(image.width() & 0xff));
        head.append(static_cast<char>(image.height() & 0xff));
        head.append(2, '\0');       // no palette, reserved
        append<quint16>(head, 1);   // colour planes
        append<quint16>(head, 32);  // bits per pixel
        append<quint32>(head, static_cast<quint32>(data.size()));
        append<quint32>(head, static_cast<quint32>(kHeader + kEntry * pngs.size() + images.size()));
        images += data;
    }
    QFile out(ico);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(head + images) != head.size() + images.size()) {
        return fail("cannot write", ico);
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    const QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 3 && arguments[1] == QLatin1String("--ico")) {
        return writeIco(arguments[2], arguments.mid(3)) ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    const bool scaled = arguments.size() == 5 && arguments[1] == QLatin1String("--scaled");
    if (scaled) arguments.removeAt(1);
    bool isNumber = false;
    const int size = arguments.size() == 4 ? arguments[1].toInt(&isNumber) : 0;
    if (!isNumber || size <= 0) {
        std::fputs(
            "usage: apqr_icon_png [--scaled] <size> <drawing.svg> <icon.png>\n"
            "       apqr_icon_png --ico <icon.ico> <icon.png>...\n",
            stderr);
        return EXIT_FAILURE;
    }
    const QString& svg = arguments[2];
    const QString& png = arguments[3];

    if (!QImageReader(svg).canRead()) {
        std::fprintf(stderr, "apqr_icon_png: cannot read %s (is Qt's SVG image plugin there?)\n",
                     qUtf8Printable(svg));
        return EXIT_FAILURE;
    }
    if (!scaled && QImageReader(svg).size() != QSize(size, size)) {
        std::fprintf(stderr, "apqr_icon_png: %s is not drawn for %d x %d pixels\n",
                     qUtf8Printable(svg), size, size);
        return EXIT_FAILURE;
    }
    const QImage image = render(svg, 1, size);
    if (const QPoint blurred =
            scaled ? QPoint(-1, -1) : firstBlurredPixel(image, render(svg, kCheckScale, size));
        blurred.x() >= 0) {
        std::fprintf(stderr, "apqr_icon_png: %s: an edge misses the pixel grid at (%d, %d)\n",
                     qUtf8Printable(svg), blurred.x(), blurred.y());
        return EXIT_FAILURE;
    }
    if (!image.save(png, "PNG")) {
        std::fprintf(stderr, "apqr_icon_png: cannot write %s\n", qUtf8Printable(png));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
