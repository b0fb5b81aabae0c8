// tovrin_render_icon: renders the application icon (an SVG file) as square PNG files for the
// desktop's hicolor icon theme, one per size:
//
//   tovrin_render_icon <icon.svg> <out-folder> <name> <size>...
//
// writes <out-folder>/<size>x<size>/apps/<name>.png. Run by the build; one thread.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

namespace {

bool renderPng(QSvgRenderer& renderer, int size, const QString& path) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  renderer.render(&painter, QRectF(0, 0, size, size));
  painter.end();
  return QDir().mkpath(QFileInfo(path).path()) && image.save(path, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (argc < 5) {
    std::fprintf(stderr, "usage: tovrin_render_icon <icon.svg> <out-folder> <name> <size>...\n");
    return EXIT_FAILURE;
  }
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  if (!renderer.isValid()) {
    std::fprintf(stderr, "tovrin_render_icon: %s is no valid SVG\n", argv[1]);
    return EXIT_FAILURE;
  }
  const QString folder = QString::fromLocal8Bit(argv[2]);
  const QString name = QString::fromLocal8Bit(argv[3]);
  for (int i = 4; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    const QString path = QStringLiteral("%1/%2x%2/apps/%3.png").arg(folder).arg(size).arg(name);
    if (size <= 0 || !renderPng(renderer, size, path)) {
      std::fprintf(stderr, "tovrin_render_icon: cannot write %s\n", qPrintable(path));
      return EXIT_FAILURE;
    }
  }
  return EXIT_SUCCESS;
}
