// tovrin_app_icon: writes the application icon, assets/branding/app_icon.svg, as the welcome
// scene's last frame inside its logo square, so that the icon laid over the finished scene
// (and flown into the title bar) is the very picture the scene ends in. Run by hand after
// changing the scene's painting, then look at the result and commit it:
//
//   build/tools/app_icon/tovrin_app_icon assets/branding/app_icon.svg
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>
#include <cstdlib>

#include "widgets/keeper_welcome/keeper_scene_painter.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: tovrin_app_icon <output.svg>\n");
    return EXIT_FAILURE;
  }
  // The logo square on the scene's 100 x 100 canvas; the icon is drawn 10 times larger so the
  // file's numbers stay readable.
  const QRectF logo(27, 18.8422, 46, 46);
  constexpr double kScale = 10;
  QSvgGenerator generator;
  generator.setFileName(QString::fromLocal8Bit(argv[1]));
  generator.setTitle(QStringLiteral("Tovrin"));
  generator.setSize((logo.size() * kScale).toSize());
  generator.setViewBox(QRectF(QPointF(0, 0), logo.size() * kScale));
  QPainter painter;
  if (!painter.begin(&generator)) {
    std::fprintf(stderr, "could not write %s\n", argv[1]);
    return EXIT_FAILURE;
  }
  painter.scale(kScale, kScale);
  painter.translate(-logo.topLeft());
  tovrin::app::KeeperScenePainter(tovrin::app::KeeperScenePainter::kEndMs).paint(painter, QRectF(0, 0, 100, 100));
  return painter.end() ? EXIT_SUCCESS : EXIT_FAILURE;
}
